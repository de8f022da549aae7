#pragma once
#include "geom/PathSegment.h"

#include <initializer_list>
#include <utility>

// Curve points written as {x, y} pairs.
inline Points pts(std::initializer_list<std::pair<double, double>> xy) {
    Points out;
    for (auto [x, y] : xy)
        out.push_back(makePoint(x, y));
    return out;
}
