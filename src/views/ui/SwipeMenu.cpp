/*
 * Keeps the menu's entries and the position of its sliding panel, where -m_menuWidth is hidden and
 * 0 is fully shown. A right swipe on a closed menu takes one pointer-following step and then opens
 * it; a left swipe on an open one hides it. Opening and hiding also switch the navigator's input
 * off and on. Geometry stays at zero until init has run.
 */
#include "SwipeMenu.h"

#include "Norvel.h"
#include "Settings.h"
#include "platform/Platform.h"
#include "views/Navigator.h"
#include "views/ObjectList.h"
#include "views/ui/MenuItem.h"

#include <QPointer>

SwipeMenu::SwipeMenu(QObject* parent) : QObject(parent) {
    auto add = [this](const QString& id, const char* text, const QString& icon) {
        // The captions are UTF-8 literals, hence fromUtf8. The order of the add calls becomes the
        // menu order.
        auto* item = new MenuItem(this, id, QString::fromUtf8(text), icon);
        m_entries << item;
        return item;
    };
    menu1 = add(Settings::TASK_VIEW, "Трекер питания", trackerIcon);
    menu2 = add(Settings::RATION_VIEW, "Мой рацион", myRationIcon);
    menu3 = add(Settings::STAT_VIEW, "Статистика", statIcon);
    menu4 = add(Settings::CREATE_NEW_VIEW, "Новый продукт", addNewIcon);
    menu5 = add(Settings::PROFILE_VIEW, "Профайл", profileIcon);
    menu6 = add(Settings::PRO_VIEW, "Диета", dietIcon);
    menu7 = add(Settings::NEWS_VIEW, "Лента", newsIcon);
    menu8 = add(Settings::FAV_VIEW, "Избранное", favoritesIcon);
    menu9 = add(Settings::SETTINGS_VIEW, "Настройки", settingsIcon);
}

QVariantList SwipeMenu::itemObjects() const {
    return objectList(m_entries);
}

// Returns null when no entry has this id, so callers must check.
MenuItem* SwipeMenu::entry(const QString& idTab) const {
    for (MenuItem* item : m_entries)
        if (item->idTab() == idTab) return item;
    return nullptr;
}

void SwipeMenu::init() {
    const double w = m_width > 0 ? m_width : Settings::defaultWidth();
    // With a width of 400 the panel is 320 wide and valueTrue is -400.
    m_menuWidth = int(0.8 * w);
    m_valueTrue = -int(w);
    if (!m_open) m_panelX = -m_menuWidth; // placed before the look sees the new width
    emit geometryChanged();
    emit panelChanged();
}

void SwipeMenu::setSize(double w, double) {
    // Sizes of zero or less are dropped, which leaves the default width in use. A size that comes
    // before init is only stored, as m_menuWidth is still 0.
    if (w <= 0 || w == m_width) return;
    m_width = w;
    // A desktop window can change size; the panel keeps its share of it.
    if (m_menuWidth != 0) init();
}

void SwipeMenu::setPanelX(double x) {
    if (m_panelX == x) return;
    m_panelX = x;
    emit panelChanged();
}

void SwipeMenu::setFollowing(bool v) {
    if (m_following == v) return;
    m_following = v;
    emit panelChanged();
}

void SwipeMenu::showMenu() {
    setFollowing(false);
    setPanelX(0);
    Norvel::Instance()->navigator()->setInteractive(false);
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
}

void SwipeMenu::hideMenu() {
    setFollowing(false);
    setPanelX(-m_menuWidth);
    // Makes a release check that is still pending return without effect. The signal below is
    // needed because setPanelX stays silent when the position is unchanged.
    m_isSwipe = false;
    emit panelChanged();
    Norvel::Instance()->navigator()->setInteractive(true);
    if (m_open) {
        m_open = false;
        emit openChanged();
    }
}

void SwipeMenu::gestureSwipeHandler(double offset) {
    if (offset > 0 && !m_open) {
        m_isSwipe = true;
        setFollowing(true);
        // Has to come before showMenu, which ends following and marks the menu open, and either
        // would stop this step.
        followStep();
        showMenu();
    } else if (offset < 0 && m_open) {
        setFollowing(false);
        hideMenu();
    }
}

void SwipeMenu::setPointer(double x) {
    m_pointerX = x;
    if (m_following) followStep();
}

bool SwipeMenu::inFollowZone() const {
    const double w = m_width > 0 ? m_width : Settings::defaultWidth();
    return m_pointerX < FOLLOW_ZONE * w;
}

// Near the left edge the panel's right edge sits under the finger; a finger that stays there for
// 400 ms puts the panel back. Leaving the zone after being in it closes the menu.
void SwipeMenu::followStep() {
    if (!m_following || !m_isSwipe) return;
    if (inFollowZone() && !m_open) {
        // With a panel of 320 and the pointer at 50 this gives -270, so the right edge lands at
        // 50.
        setPanelX(-(m_menuWidth - m_pointerX));
        m_needShow = true;
        emit panelChanged();
        // Each step schedules its own check; the first to act clears m_isSwipe and the later ones
        // return early.
        QPointer<SwipeMenu> self(this);
        Platform::scheduler().after(RELEASE_CHECK_MS, [self] {
            if (self) self->releaseCheck();
        });
    } else if (m_needShow) {
        m_needShow = false;
        hideMenu();
    }
}

void SwipeMenu::releaseCheck() {
    if (!m_isSwipe || !inFollowZone()) return;
    m_isSwipe = false;
    // An open menu stays open: a right swipe always ends with the menu fully open.
    if (!m_open) setPanelX(-m_menuWidth);
    emit panelChanged();
}
