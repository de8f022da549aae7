/*
 * Declares a screen whose widget arrives later than the screen itself, so QML must follow
 * widgetChanged instead of reading the property once.
 */
#pragma once
#include "Screen.h"

#include <QtQml/qqmlregistration.h>

class PFCWidget;

// The tracker screen: hosts the progress widget, which it creates a little after itself.
class TrackerView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/items/PFCWidget.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(PFCWidget* widget READ widget NOTIFY widgetChanged FINAL)
public:
    static constexpr int WIDGET_DELAY_MS = 400;
    static constexpr int HINT_DELAY_MS = 1000;

    using Screen::Screen;
    QString look() const override { return QStringLiteral("TrackerView"); }
    void created() override;
    void activated() override;
    bool keepAlive() const override { return true; }

    PFCWidget* widget() const { return m_widget; }

signals:
    void widgetChanged();

private:
    // Null until the delayed call in created() makes it. The screen is its QObject parent and
    // deletes it.
    PFCWidget* m_widget = nullptr;
};
