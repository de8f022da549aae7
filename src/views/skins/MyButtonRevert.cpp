/*
 * Swaps the base skin's fill and label: the fill is coloured only when up, the label in the other
 * states.
 */
#include "MyButtonRevert.h"

#include "SkinSettings.h"

MyButtonRevert::MyButtonRevert(QObject* parent)
    : MyButton(parent), m_myColor(int(SkinSettings::MAIN_COLOR)) {}

void MyButtonRevert::setMyColor(int c) {
    if (m_myColor == c) return;
    m_myColor = c;
    emit stateChanged();
}

int MyButtonRevert::borderColor() const {
    const QString s = state();
    // Down keeps the coloured border, which outlines its white fill.
    return s == QLatin1String("over") || s == QLatin1String("disabled") ? WHITE : m_myColor;
}

int MyButtonRevert::fillColor() const {
    return state() == QLatin1String("up") ? m_myColor : WHITE;
}
int MyButtonRevert::labelColor() const {
    return state() == QLatin1String("up") ? WHITE : m_myColor;
}
