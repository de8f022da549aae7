#pragma once
#include "Path.h"

#include <QString>

class Surface;

// A smooth curve through a list of points, built from quadratic Bézier pieces only, so that any surface
// with move-to and quadratic curve-to can draw it.
class FitLine {
public:
    static inline const QString CUBIC = QStringLiteral("cubic");
    static inline const QString QUADRATIC = QStringLiteral("quadratic");

    // Stores the arguments as given (no clamping, no mode check) and fits at once.
    explicit FitLine(Points points, double coefficient = 0.38, QString mode = QUADRATIC);

    double fitCoeff() const { return m_fitCoeff; }
    // Clamped to 0.05 … 0.95.
    void setFitCoeff(double v);
    QString fitMode() const { return m_fitMode; }
    // Throws std::invalid_argument("unsupported mode: " + mode) for an unknown mode, changing nothing.
    void setFitMode(const QString& mode);
    void setSrcPoints(Points points);
    // Start point, then (control, end) pairs.
    const Points& fitPoints() const { return m_path.points(); }
    const Path& path() const { return m_path; }
    Path& path() { return m_path; }

    // Replays the fit list; the caller sets the line style and clears.
    void drawFitLine(Surface& surface) const;

    // Where the line through p0 and p1 meets the line through p3 and p2; none when both are vertical.
    static PointPtr lineCrossing(const Point& p0, const Point& p1, const Point& p2, const Point& p3);
    // Appends (control, end) pairs of quadratics that stay within 2 units of the cubic at t = ½, splitting
    // the cubic in halves while they do not; nothing when its end tangents have no crossing.
    static void approximateCubic(const PointPtr& p0, const PointPtr& p1, const PointPtr& p2,
                                 const PointPtr& p3, Points& out);

private:
    void recompute();
    Points fit() const;
    Points fitQuadratic() const;
    Points fitCubic() const;

    double m_fitCoeff;
    QString m_fitMode;
    Points m_srcPoints;
    Path m_path;
};
