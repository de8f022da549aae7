#pragma once
#include "PathSegment.h"

#include <optional>
#include <vector>

// A chain of quadratic pieces over a fit list (start, then control/end pairs), measured by arc length.
class Path {
public:
    explicit Path(Points points = {});

    const Points& points() const { return m_points; }
    void setPoints(Points points);
    double length() const { return m_length; }
    const std::vector<PathSegment>& segments() const { return m_segments; }

    // The point at that distance along the path, clamped to [0, length]; none without segments.
    std::optional<PathPoint> getPathPoint(double distance) const;
    void update();

private:
    Points m_points;
    std::vector<PathSegment> m_segments;
    double m_length = 0;
};
