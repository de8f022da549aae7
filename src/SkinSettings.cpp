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
