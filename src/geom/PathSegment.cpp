/*
 * Measures a quadratic curve through its squared speed, A·t² + B·t + C, whose root has a
 * closed-form integral. The constructor derives the coefficients from the points and must set them
 * and both roots before it calls lengthAt. getPoint has no direct inverse to use, so it searches
 * for t by repeated lengthAt calls.
 */
#include "PathSegment.h"

#include <cmath>

namespace {
constexpr double NUDGE = 0.000001;
constexpr double PRECISION = 0.000001;
constexpr int MAX_HALVINGS = 100;

// Zero and not-a-number both count as "nothing here".
bool isVoid(double v) {
    return !(v < 0 || v > 0);
}
} // namespace

PathSegment::PathSegment(PointPtr p0, PointPtr p1, PointPtr p2)
    : m_p0(std::move(p0)), m_p1(std::move(p1)), m_p2(std::move(p2)) {
    // All three pointers are dereferenced here, so none may be null.
    Point& a = *m_p0;
    Point& b = *m_p1;
    Point& c = *m_p2;
    // Coinciding points would leave the speed without a linear or constant term.
    if (a == b) a.x += NUDGE;
    if (a == c) a.x += NUDGE;
    if (b == c) b.x += NUDGE;

    double ax = a.x - 2 * b.x + c.x;
    double ay = a.y - 2 * b.y + c.y;
    if (isVoid(ax)) ax = NUDGE;
    if (isVoid(ay)) ay = NUDGE;
    const double bx = a.x - b.x;
    const double by = a.y - b.y;

    m_A = 4 * (ax * ax + ay * ay);
    m_B = -8 * (ax * bx + ay * by);
    m_C = 4 * (bx * bx + by * by);
    m_sqrtA = std::sqrt(m_A);
    m_sqrtC = std::sqrt(m_C);
    m_length = lengthAt(1);
}

double PathSegment::lengthAt(double t) const {
    const double A = m_A, B = m_B, C = m_C;
    const double S = std::sqrt(C + t * (B + A * t));
    const double bt = B + 2 * A * t;
    // The integral at t minus its value at 0: at t = 0, S is m_sqrtC and bt is B, so both
    // differences cancel.
    return (2 * m_sqrtA * (S * bt - m_sqrtC * B) +
            (B * B - 4 * A * C) * (std::log(2 * m_sqrtC + B / m_sqrtA) - std::log(2 * S + bt / m_sqrtA))) /
           (8 * std::pow(A, 1.5));
}

PathPoint PathSegment::getPoint(double distance) const {
    double t = 1;
    double h = 1;
    double current = m_length;
    // Steps of 1/2, 1/4 and so on move t from the end; a negative distance is never matched, so
    // the cap stops it near 0.
    for (int i = 0; i < MAX_HALVINGS && std::fabs(current - distance) > PRECISION; ++i) {
        h /= 2;
        if (current < distance)
            t += h;
        else if (current > distance)
            t -= h;
        current = lengthAt(t);
    }
    const Point& a = *m_p0;
    const Point& b = *m_p1;
    const Point& c = *m_p2;
    const double u = 1 - t;
    const double x = a.x * u * u + b.x * 2 * t * u + c.x * t * t;
    const double y = a.y * u * u + b.y * 2 * t * u + c.y * t * t;
    // The tangent turned back toward the start.
    const double rotation =
        std::atan2((a.y - b.y) + (2 * b.y - a.y - c.y) * t, (a.x - b.x) + (2 * b.x - a.x - c.x) * t);
    return PathPoint(x, y, rotation);
}
