#pragma once
#include "utils/TextUtil.h"
#include "views/Screen.h"

class NumericStepper;
class ButtonMD;

// "Добавьте выпитое": records a portion of water drunk today, up to the daily water norm.
class WaterView : public Screen {
    Q_OBJECT
    Q_PROPERTY(QObject* myWater READ myWaterObject CONSTANT)
    Q_PROPERTY(QObject* addButton READ addButtonObject CONSTANT)
    Q_PROPERTY(int drunk READ drunk NOTIFY drunkChanged)
    Q_PROPERTY(int norm READ norm NOTIFY drunkChanged)
public:
    static inline const QString TITLE = QStringLiteral("Добавьте выпитое");
    static constexpr int BACK_RESET_DELAY = 500;
    static inline const QString NO_PORTION = QStringLiteral("Укажите порцию больше нуля");
    // Follows "Вы выпили …" when the norm let only part of the portion count.
    static QString creditedText(int ml);

    WaterView();
    QString look() const override { return QStringLiteral("WaterView"); }
    bool isSubScreen() const override { return true; }
    void created() override;

    // The add button's action, once its press animation has ended.
    void addHandler();

    NumericStepper* myWater() const { return m_myWater; }
    ButtonMD* addButton() const { return m_addButton; }
    QObject* myWaterObject() const;
    QObject* addButtonObject() const;
    // Today's total as this screen knows it, never above the norm.
    int drunk() const { return m_drunk; }
    int norm() const;

signals:
    void drunkChanged();

private:
    NumericStepper* m_myWater;
    ButtonMD* m_addButton;
    int m_drunk = 0;
    TextUtil::Day m_day; // the day m_drunk is the total of
    void readToday();
};
