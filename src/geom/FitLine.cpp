/*
 * Turns source points into one chain of quadratic curves: a start point, then control and end
 * pairs. Construction and every accepted change of coefficient, mode or points refit the whole
 * chain and hand it to the path, which drawing then reads back. One mode derives each control from
 * the previous one; the other builds cubic handles around each inner point and replaces each cubic
 * with quadratics.
 */
#include "FitLine.h"

#include "utils/Surface.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
constexpr double PI = std::numbers::pi;
// Squared largest gap, at t = ½, between a cubic and the quadratic standing in for it.
constexpr double MAX_GAP_SQUARED = 4;

// True for zero and also for NaN, because both comparisons are false for NaN.
bool isVoid(double v) {
    return !(v < 0 || v > 0);
}

PointPtr midpoint(const Point& a, const Point& b) {
    return makePoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}
} // namespace

PointPtr FitLine::lineCrossing(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    const double dx1 = p1.x - p0.x;
    const double dx2 = p2.x - p3.x;
    if (isVoid(dx1) && isVoid(dx2)) return nullptr;
    // A zero run makes this slope infinite or NaN, but the vertical cases below return using only
    // the other line's slope.
    const double m1 = (p1.y - p0.y) / dx1;
    const double m2 = (p2.y - p3.y) / dx2;
    if (isVoid(dx1)) return makePoint(p0.x, m2 * (p0.x - p3.x) + p3.y);
    if (isVoid(dx2)) return makePoint(p3.x, m1 * (p3.x - p0.x) + p0.y);
    double x = (-m2 * p3.x + p3.y + m1 * p0.x - p0.y) / (m1 - m2);
    if (isVoid(x)) x = p0.x;
    return makePoint(x, m1 * (x - p0.x) + p0.y);
}

void FitLine::approximateCubic(const PointPtr& p0, const PointPtr& p1, const PointPtr& p2, const PointPtr& p3,
                               Points& out) {
    const PointPtr q = lineCrossing(*p0, *p1, *p2, *p3);
    if (!q) return;
    // This is the quadratic's midpoint (p0 + 2q + p3) / 4 minus the cubic's (p0 + 3p1 + 3p2 + p3)
    // / 8. For (0,0), (5,5), (25,5), (30,0) the crossing is (15,15) and the gap is (0, 3.75);
    // 14.06 exceeds 4, so the cubic is split.
    const double ex = (p0->x + p3->x + 4 * q->x - 3 * (p1->x + p2->x)) / 8;
    const double ey = (p0->y + p3->y + 4 * q->y - 3 * (p1->y + p2->y)) / 8;
    if (ex * ex + ey * ey > MAX_GAP_SQUARED) {
        const PointPtr m01 = midpoint(*p0, *p1);
        const PointPtr m12 = midpoint(*p1, *p2);
        const PointPtr m23 = midpoint(*p2, *p3);
        const PointPtr m012 = midpoint(*m01, *m12);
        const PointPtr m123 = midpoint(*m12, *m23);
        const PointPtr m = midpoint(*m012, *m123);
        // The first half must go first, since each call appends only controls and ends and relies
        // on the last point in out being its start.
        approximateCubic(p0, m01, m012, m, out);
        approximateCubic(m, m123, m23, p3, out);
        return;
    }
    out.push_back(q);
    out.push_back(p3);
}

FitLine::FitLine(Points points, double coefficient, QString mode)
    : m_fitCoeff(coefficient), m_fitMode(std::move(mode)), m_srcPoints(std::move(points)) {
    recompute();
}

void FitLine::setFitCoeff(double v) {
    if (v < 0.05) v = 0.05;
    if (v > 0.95) v = 0.95;
    m_fitCoeff = v;
    recompute();
}

void FitLine::setFitMode(const QString& mode) {
    if (mode == m_fitMode) return;
    if (mode != CUBIC && mode != QUADRATIC)
        throw std::invalid_argument(("unsupported mode: " + mode).toStdString());
    m_fitMode = mode;
    recompute();
}

void FitLine::setSrcPoints(Points points) {
    m_srcPoints = std::move(points);
    recompute();
}

void FitLine::recompute() {
    m_path.setPoints(fit());
}

Points FitLine::fit() const {
    const size_t n = m_srcPoints.size();
    if (n < 2) return {};
    // This must precede the mode choice, because the quadratic fit reads a third point. The
    // midpoint control makes the curve a straight segment.
    if (n == 2) return {m_srcPoints[0], midpoint(*m_srcPoints[0], *m_srcPoints[1]), m_srcPoints[1]};
    if (m_fitMode == QUADRATIC) return fitQuadratic();
    if (m_fitMode == CUBIC) return fitCubic();
    return {m_srcPoints[0]};
}

Points FitLine::fitQuadratic() const {
    const Points& s = m_srcPoints;
    const size_t n = s.size();
    const double k = m_fitCoeff;
    // The first control blends u, which extends the line from the third point through the second,
    // with v, the midpoint of the first two. For (0,0), (10,0), (20,10) and 0.38, u is (5,-5), v
    // is (5,0) and the control is (5,-1.9).
    const Point u{(3 * s[1]->x - s[2]->x) / 2, (3 * s[1]->y - s[2]->y) / 2};
    const Point v{(s[0]->x + s[1]->x) / 2, (s[0]->y + s[1]->y) / 2};
    Point c{k * u.x + (1 - k) * v.x, k * u.y + (1 - k) * v.y};

    Points out{s[0]};
    out.reserve(2 * n - 1);
    for (size_t i = 1; i + 1 < n; ++i) {
        const Point& si = *s[i];
        out.push_back(makePoint(c.x, c.y));
        // The pointer itself is appended, so the fit shares this point with the source list.
        out.push_back(s[i]);
        // The next control continues the line from the last control through this point.
        const double d = k * si.distance(*s[i + 1]);
        const double theta = std::atan2(si.y - c.y, si.x - c.x);
        c = Point{si.x + d * std::cos(theta), si.y + d * std::sin(theta)};
    }
    out.push_back(makePoint(c.x, c.y));
    out.push_back(s[n - 1]);
    return out;
}

Points FitLine::fitCubic() const {
    const Points& s = m_srcPoints;
    const size_t n = s.size();
    const double k = m_fitCoeff;
    // Handles: left[i] leaves point i, right[i] arrives at it; the ends keep their own point.
    Points left(n), right(n);
    left[0] = s[0];
    right[n - 1] = s[n - 1];
    for (size_t i = 1; i + 1 < n; ++i) {
        const Point& prev = *s[i - 1];
        const Point& cur = *s[i];
        const Point& next = *s[i + 1];
        // The angle points from the next neighbour to the previous one. Both handles lie on this
        // direction, on opposite sides of the point, so the cubics meet there without a corner.
        const double theta = std::atan2(prev.y - next.y, prev.x - next.x);
        const double in = k * prev.distance(cur);
        const double out = k * next.distance(cur);
        right[i] = makePoint(cur.x + in * std::cos(theta), cur.y + in * std::sin(theta));
        left[i] = makePoint(cur.x + out * std::cos(theta + PI), cur.y + out * std::sin(theta + PI));
    }
    Points out{s[0]};
    // Reads left 0 to n-2 and right 1 to n-1, so the two unset handles are not touched.
    for (size_t i = 0; i + 1 < n; ++i)
        approximateCubic(s[i], left[i], right[i + 1], s[i + 1], out);
    return out;
}

void FitLine::drawFitLine(Surface& surface) const {
    const Points& f = fitPoints();
    if (f.empty()) return;
    surface.moveTo(f[0]->x, f[0]->y);
    // Steps by pairs, so a lone start point draws no curve.
    for (size_t i = 1; i + 1 < f.size(); i += 2)
        surface.curveTo(f[i]->x, f[i]->y, f[i + 1]->x, f[i + 1]->y);
}
