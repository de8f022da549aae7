#pragma once
#include "utils/Drawing.h"

#include <cmath>
#include <numbers>

// Reads back what a ring arc on a recording Drawing shows.
namespace RingProbe {
// The arc's angle in degrees from its first segment (each of the 128 spans angle / 128); −1 when
// nothing was drawn.
inline int degrees(const Drawing& d) {
    const auto& c = d.commands();
    if (c.size() < 3) return -1;
    const double deg = std::atan2(c[2].b - 61, c[2].a - 60) * 180 / std::numbers::pi;
    return int(std::lround(deg * 128));
}
inline quint32 color(const Drawing& d) {
    return d.commands().isEmpty() ? 0 : d.commands()[0].color;
}
} // namespace RingProbe
