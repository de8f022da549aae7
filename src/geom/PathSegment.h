#pragma once
#include "PathPoint.h"

#include <cmath>
#include <memory>
#include <vector>

// A plane point. Lists hold points by reference: the segment set-up moves a point in place, and every
// list holding it sees the move.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    double distance(const Point& o) const {
        const double dx = x - o.x, dy = y - o.y;
        return std::sqrt(dx * dx + dy * dy);
    }
};
using PointPtr = std::shared_ptr<Point>;
using Points = std::vector<PointPtr>;
inline PointPtr makePoint(double x, double y) {
    return std::make_shared<Point>(Point{x, y});
}

// One quadratic Bézier piece measured by its exact arc length.
class PathSegment {
public:
    // Nudges coinciding points apart (in place, on the shared points) before measuring.
    PathSegment(PointPtr p0, PointPtr p1, PointPtr p2);

    double length() const { return m_length; }
    // The point at that arc length, found by bisection on the parameter; beyond the ends the parameter
    // runs on (up to 2) or stops at the start.
    PathPoint getPoint(double distance) const;
    // Arc length from the start to the parameter t.
    double lengthAt(double t) const;

    const PointPtr& p0() const { return m_p0; }
    const PointPtr& p1() const { return m_p1; }
    const PointPtr& p2() const { return m_p2; }
    double A() const { return m_A; }
    double B() const { return m_B; }
    double C() const { return m_C; }

private:
    PointPtr m_p0, m_p1, m_p2;
    double m_A = 0, m_B = 0, m_C = 0;
    double m_sqrtA = 0, m_sqrtC = 0;
    double m_length = 0;
};
