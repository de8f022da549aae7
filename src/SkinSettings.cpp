#include "SkinSettings.h"

#include "utils/Shared.h"

SkinSettings* SkinSettings::instance() {
    static SkinSettings s;
    return &s;
}

void SkinSettings::setGlobalRation(int v) {
    if (s_globalRation == v) return;
    s_globalRation = v;
    emit instance()->globalRationChanged();
}

void SkinSettings::setTheme(const QString& choice) {
    if (Shared::ThemeSO() == choice) return;
    Shared::ThemeSO(choice);
    themeReloaded();
}

void SkinSettings::themeReloaded() {
    emit instance()->themeChanged();
}

QString SkinSettings::theme() const {
    return Shared::ThemeSO();
}

// Qt 6.4 tells nothing of the platform's colour scheme, so "system" is the light palette.
bool SkinSettings::dark() const {
    return theme() == THEME_DARK;
}
