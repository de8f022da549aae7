#include "WaterView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <limits>

WaterView::WaterView() : m_myWater(new NumericStepper(this)), m_addButton(new ButtonMD(this)) {
    m_myWater->setMinimum(50);
    m_myWater->setMaximum(1000);
    m_myWater->setSnapInterval(50);
    m_myWater->setValue(250);
    m_myWater->setMaxChars(4);
    m_myWater->setText(QStringLiteral("Порция, мл"));
    m_addButton->setText(QStringLiteral("Выпить"));
    m_addButton->clickFunction = [this](std::optional<QString>) { addHandler(); };
}

int WaterView::norm() const {
    return Settings::maxDrunk();
}

QString WaterView::creditedText(int ml) {
    return QStringLiteral("Засчитано ") + QString::number(ml) + QStringLiteral(" мл.: дневная норма выпита");
}

void WaterView::created() {
    Header* header = Norvel::Instance()->header();
    header->setBack();
    header->setText(TITLE);
    readToday();
    Platform::scheduler().after(BACK_RESET_DELAY, [] { Norvel::backCounter = 0; });
}

void WaterView::readToday() {
    m_day = TextUtil::today();
    const auto today = Norvel::Instance()->gameModel()->findWaterTaskByDate(m_day.key, m_day.year);
    m_drunk = today ? today->drunk : 0;
    // Only this screen's copy: a norm lowered since the record was made leaves the record as it is.
    if (m_drunk > Settings::maxDrunk()) m_drunk = Settings::maxDrunk();
    emit drunkChanged();
}

void WaterView::addHandler() {
    // Left open past midnight, the screen's total is yesterday's: a new day starts from its own.
    if (const TextUtil::Day now = TextUtil::today(); now.key != m_day.key || now.year != m_day.year)
        readToday();
    // What the field shows is what is credited: a typed portion out of range shows its bound first.
    m_myWater->commit();
    const int norm = Settings::maxDrunk();
    const int portion = Shared::cutToInt(m_myWater->value());
    if (portion <= 0) {
        Message::toast(NO_PORTION);
        return;
    }
    if (m_drunk < norm) {
        const TextUtil::Day today = m_day;
        const int before = m_drunk;
        // The day's record and its entry land together: a credit without its entry could never be
        // taken back.
        const Shared::Transaction change;
        m_drunk = int(qMin<qint64>(qint64(m_drunk) + portion, norm));
        emit drunkChanged();
        WaterTaskVO task(portion, m_drunk, norm, today.key);
        task.year = today.year;
        Norvel::Instance()->gameModel()->updateWaterTaskByDate(task);
        const QString drank =
            QStringLiteral("Вы выпили ") + QString::number(portion) + QStringLiteral(" мл.");
        Message::toast(drank);
        const int credited = m_drunk - before;
        // The norm capped the portion: once the toast of what was drunk has shown, a second one names
        // what counted, unless another message has taken its place meanwhile.
        if (credited < portion)
            Platform::scheduler().after(Message::SHORT_MS, [drank, credited] {
                if (Norvel::Instance()->toastMessage() == drank) Message::toast(creditedText(credited), true);
            });
        // The entry names what was credited (the norm caps it), so deleting it takes back just that.
        // It carries no nutrition, so the totals stay.
        Shared::DiaryChange entry;
        entry.at = std::numeric_limits<qsizetype>::max();
        entry.inserted.append(Diary::waterEntry(credited, today.key, today.year));
        Shared::PFCTaskSO(entry);
    } else {
        Message::toast(QStringLiteral("Вы уже выпили свою дневную норму"));
    }
    Settings::needUpdateWater = true;
}
