/*
 * Steps a shared index through the palette, going back to zero past the end.
 */
#include "GUIKit.h"

#include "SkinSettings.h"

quint32 GUIKit::randomColor() {
    ++SkinSettings::colorIndex;
    if (SkinSettings::colorIndex >= int(std::size(SkinSettings::COLORS))) SkinSettings::colorIndex = 0;
    return SkinSettings::COLORS[SkinSettings::colorIndex];
}
