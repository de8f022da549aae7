/*
 * Switches the bar between menu and back mode and restores the earlier title on return.
 */
#include "Header.h"

#include "Norvel.h"
#include "Settings.h"
#include "views/Navigator.h"
#include "views/ui/SwipeMenu.h"

void Header::setText(const QString& t) {
    if (m_text == t) return;
    m_text = t;
    emit textChanged();
}

void Header::setBack() {
    m_isBack = true;
    m_icon = backIcon;
    // Takes the title before the sub-screen sets its own, so setBack() has to be called before
    // setText(), as WaterView::created() does.
    m_prevText = m_text;
    emit iconChanged();
}

void Header::clickBackHandler() {
    if (!m_isBack) {
        Norvel::Instance()->menu()->showMenu();
        return;
    }
    Norvel::Instance()->navigator()->pop();
    m_isBack = false;
    m_icon = menuIcon;
    emit iconChanged();
    setText(m_prevText);
}

void Header::setIconAlpha(double a) {
    if (m_iconAlpha == a) return;
    m_iconAlpha = a;
    emit iconAlphaChanged();
}

void Header::pressIcon() {
    setIconAlpha(Settings::BUTTON_SELECT_ALPHA);
}
void Header::leaveIcon() {
    setIconAlpha(LEAVE_ALPHA);
}
