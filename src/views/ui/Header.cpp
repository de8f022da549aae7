#include "Header.h"

#include "Norvel.h"
#include "views/Navigator.h"
#include "views/ui/SwipeMenu.h"

void Header::setText(const QString& t) {
    if (m_text == t) return;
    m_text = t;
    emit textChanged();
}

void Header::setBack() {
    m_isBack = true;
    m_prevText = m_text;
    emit iconChanged();
}

void Header::clickBackHandler() {
    if (m_isBack) {
        Norvel::Instance()->navigator()->pop();
        m_isBack = false;
        emit iconChanged();
        setText(m_prevText);
    } else {
        Norvel::Instance()->menu()->showMenu();
    }
}
