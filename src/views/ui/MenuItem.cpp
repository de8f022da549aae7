/*
 * Handles a menu entry's tap: closes the menu, then swaps the screen and moves the highlight after
 * a delay.
 */
#include "MenuItem.h"

#include "Settings.h"
#include "platform/Platform.h"
#include "views/ScreenTable.h"
#include "views/ui/SwipeMenu.h"

#include <QPointer>

MenuItem::MenuItem(SwipeMenu* menu, QString idTab, QString text, QString icon)
    : QObject(menu), m_menu(menu), m_idTab(std::move(idTab)), m_text(std::move(text)),
      m_icon(std::move(icon)) {}

void MenuItem::setFillColor(int c) {
    if (m_fillColor == c) return;
    m_fillColor = c;
    emit fillColorChanged();
}

void MenuItem::select() {
    setFillColor(SELECTED_COLOR);
}
void MenuItem::unSelect() {
    setFillColor(UNSELECTED_COLOR);
}

void MenuItem::tap() {
    m_menu->hideMenu();
    if (Settings::activeNameView == m_idTab) return;
    QPointer<MenuItem> self(this);
    // The menu slides shut before the new screen comes in.
    Platform::scheduler().after(CHOICE_DELAY_MS, [self] {
        // The entry may be destroyed during the delay; the QPointer is then null and nothing
        // opens.
        if (!self) return;
        // Clears every entry first, so that only the tapped one ends up highlighted.
        for (MenuItem* item : self->m_menu->entries())
            item->unSelect();
        ScreenTable::push(self->m_idTab);
        self->select();
        Settings::activeNameView = self->m_idTab;
    });
}
