/*
 * Keeps the changeable look values and works out whether the dark look applies. The theme choice
 * comes from a store's reader when one is set, otherwise from memory, and every change to the
 * choice or the platform's preference ends in the same themeChanged signal.
 */
#include "SkinSettings.h"

SkinSettings* SkinSettings::instance() {
    static SkinSettings s;
    return &s;
}

void SkinSettings::setGlobalRation(int v) {
    if (s_globalRation == v) return;
    s_globalRation = v;
    emit instance()->globalRationChanged();
}

void SkinSettings::setThemeStore(std::function<QString()> read, std::function<void(const QString&)> write) {
    // Changing the store may change the current choice, so the looks are told once both functions
    // are in place.
    s_readTheme = std::move(read);
    s_writeTheme = std::move(write);
    themeReloaded();
}

void SkinSettings::setTheme(const QString& choice) {
    if (instance()->theme() == choice) return;
    if (s_writeTheme)
        s_writeTheme(choice);
    else
        s_theme = choice;
    themeReloaded();
}

void SkinSettings::themeReloaded() {
    emit instance()->themeChanged();
}

QString SkinSettings::theme() const {
    return s_readTheme ? s_readTheme() : s_theme;
}

void SkinSettings::setSystemDark(bool dark) {
    if (s_systemDark == dark) return;
    s_systemDark = dark;
    themeReloaded();
}

// Qt 6.4 tells nothing of the platform's colour scheme; the desktop portal, where there is one, does.
bool SkinSettings::dark() const {
    const QString t = theme();
    // Any choice other than "dark" or "system" gives the light look, whatever the platform
    // prefers.
    return t == THEME_DARK || (t == THEME_SYSTEM && s_systemDark);
}
