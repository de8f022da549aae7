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

QObject* WaterView::myWaterObject() const {
    return m_myWater;
}
QObject* WaterView::addButtonObject() const {
    return m_addButton;
}
int WaterView::norm() const {
    return Settings::maxDrunk();
}

void WaterView::created() {
    Header* header = Norvel::Instance()->header();
    header->setBack();
    header->setText(TITLE);
    const auto today = Norvel::Instance()->gameModel()->findWaterTaskByDate(TextUtil::date());
    m_drunk = today ? today->drunk : 0;
    // Only this screen's copy: a norm lowered since the record was made leaves the record as it is.
    if (m_drunk > Settings::maxDrunk()) m_drunk = Settings::maxDrunk();
    emit drunkChanged();
    Platform::scheduler().after(BACK_RESET_DELAY, [] { Norvel::backCounter = 0; });
}

void WaterView::addHandler() {
    const int norm = Settings::maxDrunk();
    const int portion = Shared::cutToInt(m_myWater->value());
    if (portion <= 0) {
        Message::toast(NO_PORTION);
        return;
    }
    if (m_drunk < norm) {
        const QString today = TextUtil::date();
        const int before = m_drunk;
        m_drunk = int(qMin<qint64>(qint64(m_drunk) + portion, norm));
        emit drunkChanged();
        Norvel::Instance()->gameModel()->updateWaterTaskByDate(WaterTaskVO(portion, m_drunk, norm, today));
        Message::toast(QStringLiteral("Вы выпили ") + QString::number(portion) + QStringLiteral(" мл."));
        // The entry names what was credited (the norm caps it), so deleting it takes back just that.
        // It carries no nutrition, so the totals stay.
        PFCTaskVO diary = Shared::PFCTaskSO();
        diary.products.append(Diary::waterEntry(m_drunk - before, today));
        Shared::PFCTaskSO(diary);
    } else {
        Message::toast(QStringLiteral("Вы уже выпили свою дневную норму"));
    }
    Settings::needUpdateWater = true;
}
