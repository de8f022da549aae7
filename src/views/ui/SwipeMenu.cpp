#include "SwipeMenu.h"

#include "Norvel.h"
#include "views/Navigator.h"

void SwipeMenu::init() {}

void SwipeMenu::showMenu() {
    m_open = true;
    Norvel::Instance()->navigator()->setInteractive(false);
    emit openChanged();
}

void SwipeMenu::hideMenu() {
    m_open = false;
    Norvel::Instance()->navigator()->setInteractive(true);
    emit openChanged();
}

void SwipeMenu::gestureSwipeHandler(double offset) {
    if (offset > 0 && !m_open)
        showMenu();
    else if (offset < 0 && m_open)
        hideMenu();
}
