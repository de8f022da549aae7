#include "EditProductView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/Diary.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <cmath>

EditProductView::EditProductView(ProductVO entry, int index, QObject* parent)
    : Screen(parent), m_entry(std::move(entry)), m_index(index), m_nameProduct(m_entry.name),
      m_procutConfig(!Diary::isWaterEntry(m_entry) && !Diary::isCoffeeEntry(m_entry)),
      m_weight(NumericStepper::make(this, QStringLiteral("Вес, г"), 0, 5000, 10, 5,
                                    TextUtil::hundredths(m_entry.weight))),
      m_myKKal(NumericStepper::make(this, QStringLiteral("Калории, ккал"), 0, 20000, 1, 6,
                                    TextUtil::hundredths(m_entry.kkal))),
      m_myFat(NumericStepper::make(this, QStringLiteral("Жиры, г"), 0, 5000, 0.1, 6,
                                   TextUtil::hundredths(m_entry.fat))),
      m_myCarb(NumericStepper::make(this, QStringLiteral("Углеводы, г"), 0, 5000, 0.1, 6,
                                    TextUtil::hundredths(m_entry.carbone))),
      m_myProt(NumericStepper::make(this, QStringLiteral("Белки, г"), 0, 5000, 0.1, 6,
                                    TextUtil::hundredths(m_entry.protaine))),
      m_saveButton(new ButtonMD(this)) {
    m_weight->updateFunction = [this](std::optional<QString>) { changeWeightHandler(); };
    m_saveButton->setText(QStringLiteral("Сохранить"));
    m_saveButton->clickFunction = [this](std::optional<QString>) { addProductHandler(); };
}

void EditProductView::created() {
    Header* h = Norvel::Instance()->header();
    h->setBack();
    h->setText(TITLE);
}

void EditProductView::setNameProduct(const QString& v) {
    if (m_nameProduct == v) return;
    m_nameProduct = v;
    emit nameProductChanged();
}

QString EditProductView::dateText() const {
    return TextUtil::isToday(m_entry.date, m_entry.year) ? QStringLiteral("Сегодня")
                                                         : TextUtil::DDMM2DDMName(m_entry.date);
}

void EditProductView::changeWeightHandler() {
    const double w0 = m_entry.weight;
    // An entry stored without a weight (calorie-only, or made with 0 g) has no per-gram values to
    // scale: its values stay as they are for the user to type.
    if (w0 == 0 || !std::isfinite(w0)) return;
    // Scaled values carry float noise (191.39999999999998); the fields hold them as the screens show
    // them, and saving stores what is shown.
    const double k = m_weight->value() / w0;
    m_myKKal->setValue(TextUtil::hundredths(m_entry.kkal * k));
    m_myFat->setValue(TextUtil::hundredths(m_entry.fat * k));
    m_myCarb->setValue(TextUtil::hundredths(m_entry.carbone * k));
    m_myProt->setValue(TextUtil::hundredths(m_entry.protaine * k));
}

void EditProductView::addProductHandler() {
    // A weight typed and not yet committed scales the values first, so the entry never pairs one
    // weight with another weight's calories.
    for (NumericStepper* s : {m_weight, m_myKKal, m_myFat, m_myCarb, m_myProt})
        s->commit();
    Message::toast(UPDATED, true);
    const bool wasWater = Diary::isWaterEntry(m_entry);
    const Shared::Transaction change; // the old entry out and the new one in, or neither
    if (!Diary::remove(m_entry, m_index)) {
        // Gone from the diary meanwhile (deleted elsewhere): nothing to replace, nothing to add twice.
        close();
        return;
    }
    ProductVO e = m_entry;
    e.name = m_nameProduct;
    if (m_procutConfig) {
        e.weight = m_weight->value();
        e.kkal = m_myKKal->value();
        e.fat = m_myFat->value();
        e.carbone = m_myCarb->value();
        e.protaine = m_myProt->value();
    }
    Diary::add(e);
    // The removal credited the old amount back to the day's water record; the edited name says how
    // much was drunk now, so the record follows it and agrees with the diary again.
    if (wasWater && Diary::isWaterEntry(e)) {
        const double amount = Diary::waterAmount(e);
        if (std::isfinite(amount) && amount > 0) Diary::changeWater(e.date, e.year, amount);
    }
    Settings::needUpdateKkal = true;
    m_entry = e;
    m_index = -1;
    close();
}

void EditProductView::deleteProduct() {
    Diary::remove(m_entry, m_index);
    close();
}

void EditProductView::close() {
    Header* h = Norvel::Instance()->header();
    // Closed the way the header's back button closes a sub-screen: pop, restore title and menu button.
    if (h->isBack())
        h->clickBackHandler();
    else
        Norvel::Instance()->navigator()->pop();
}
