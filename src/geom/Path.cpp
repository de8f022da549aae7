/*
 * Chains segments over the point list and finds a point by distance. Each change of points
 * rebuilds segments and total length through update, which getPathPoint relies on.
 */
#include "Path.h"

Path::Path(Points points) : m_points(std::move(points)) {
    update();
}

void Path::setPoints(Points points) {
    m_points = std::move(points);
    update();
}

void Path::update() {
    m_segments.clear();
    m_length = 0;
    const int n = int(m_points.size());
    // Indexes 0-1-2 form one piece and 2-3-4 the next, sharing the joint; a leftover last point is
    // ignored.
    for (int i = 1; i < n - 1; i += 2) {
        m_segments.emplace_back(m_points[size_t(i - 1)], m_points[size_t(i)], m_points[size_t(i + 1)]);
        m_length += m_segments.back().length();
    }
}

std::optional<PathPoint> Path::getPathPoint(double distance) const {
    if (m_segments.empty()) return std::nullopt;
    if (distance > m_length) distance = m_length;
    if (distance < 0) distance = 0;
    // A distance on a joint belongs to the later segment; not-a-number takes none.
    const PathSegment* segment = nullptr;
    double sum = 0;
    for (size_t i = 0; sum <= distance && i < m_segments.size(); ++i) {
        segment = &m_segments[i];
        sum += segment->length();
    }
    if (!segment) return PathPoint();
    // With lengths 3 and 4, distance 5 leaves sum at 7, so the second piece gets 5 - (7 - 4) = 2.
    return segment->getPoint(distance - (sum - segment->length()));
}
