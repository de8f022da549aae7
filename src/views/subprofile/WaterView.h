#pragma once
#include "utils/TextUtil.h"
#include "views/Screen.h"

#include <QtQml/qqmlregistration.h>

class NumericStepper;
class ButtonMD;

// "Добавьте выпитое": records a portion of water drunk today, up to the daily water norm.
class WaterView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    Q_MOC_INCLUDE("views/ui/NumericStepper.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(NumericStepper* myWater READ myWater CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* addButton READ addButton CONSTANT FINAL)
    Q_PROPERTY(int drunk READ drunk NOTIFY drunkChanged FINAL)
    Q_PROPERTY(int norm READ norm NOTIFY drunkChanged FINAL)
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
