/*
 * Reduces the enabled, pressed and hovered flags to one state name and picks the fill and label
 * colours from it, so stateChanged alone makes bindings read state and colours again. Pointer
 * calls set the flags, and a release that ends a press runs clickFunction.
 */
#include "MyButton.h"

#include "SkinSettings.h"

MyButton::MyButton(QObject* parent) : QObject(parent), m_boundColor(int(SkinSettings::MAIN_COLOR)) {}

QString MyButton::state() const {
    // The order is the priority: a disabled button under the pointer reads as disabled, a pressed
    // one as down.
    if (!m_enabled) return QStringLiteral("disabled");
    if (m_down) return QStringLiteral("down");
    if (m_over) return QStringLiteral("over");
    return QStringLiteral("up");
}

void MyButton::setLabel(const QString& v) {
    if (m_label == v) return;
    m_label = v;
    emit labelChanged();
}

void MyButton::setEnabled(bool v) {
    if (m_enabled == v) return;
    m_enabled = v;
    // A press begun before disabling gives no click after enabling again.
    if (!v) m_down = false;
    emit stateChanged();
}

void MyButton::setBoundColor(int c) {
    if (m_boundColor == c) return;
    m_boundColor = c;
    emit stateChanged();
}

int MyButton::borderColor() const {
    return boundColor();
}
int MyButton::fillColor() const {
    return state() == QLatin1String("up") ? WHITE : boundColor();
}
int MyButton::labelColor() const {
    return state() == QLatin1String("up") ? boundColor() : WHITE;
}

void MyButton::layout(double styleCornerRadius) {
    if (styleCornerRadius == m_cornerRadius) return;
    m_cornerRadius = styleCornerRadius;
    emit cornerRadiusChanged();
}

void MyButton::pointerEntered() {
    m_over = true;
    emit stateChanged();
}

void MyButton::pointerExited() {
    m_over = false;
    // Leaving cancels the press, so coming back and releasing is no click.
    m_down = false;
    emit stateChanged();
}

void MyButton::pointerPressed() {
    if (!m_enabled) return;
    m_down = true;
    emit stateChanged();
}

void MyButton::pointerReleased() {
    // Taken before m_down is cleared below.
    const bool click = m_down && m_enabled;
    m_down = false;
    emit stateChanged();
    if (click && clickFunction) clickFunction();
}
