/*
 * Checks a quadratic curve segment against numbers worked out separately from it. One helper sums
 * the curve's speed numerically to get an arc length, the other evaluates the curve at a
 * parameter. Fixed cases pin lengths, headings and distances outside the segment, and random
 * rounds compare the closed form with the helpers. Building a segment can move the points handed
 * to it, so the nudge test keeps the shared pointers and looks at them afterwards.
 */
#include "geom/PathSegment.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <numbers>

namespace {
// Arc length of the quadratic from 0 to t by Simpson's rule on its speed |B'(t)|.
double integratedLength(const Point& p0, const Point& p1, const Point& p2, double t, int steps = 4000) {
    // The derivative blends the two legs, p1 - p0 at s = 0 and p2 - p1 at s = 1, and doubles the
    // result.
    auto speed = [&](double s) {
        const double dx = 2 * ((1 - s) * (p1.x - p0.x) + s * (p2.x - p1.x));
        const double dy = 2 * ((1 - s) * (p1.y - p0.y) + s * (p2.y - p1.y));
        return std::sqrt(dx * dx + dy * dy);
    };
    const double h = t / steps;
    double sum = speed(0) + speed(t);
    // Simpson's weights run 1, 4, 2, 4, ..., 4, 1, which needs an even number of steps; an odd
    // count would give the last inner sample the weight 2.
    for (int i = 1; i < steps; ++i)
        sum += speed(i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

Point bezier(const Point& p0, const Point& p1, const Point& p2, double t) {
    const double u = 1 - t;
    return {p0.x * u * u + p1.x * 2 * t * u + p2.x * t * t, p0.y * u * u + p1.y * 2 * t * u + p2.y * t * t};
}
} // namespace

class tst_PathSegment : public QObject {
    Q_OBJECT
private slots:
    void archLengthAndPoints() {
        PathSegment s(makePoint(0, 0), makePoint(50, 100), makePoint(100, 0));
        QVERIFY2(std::fabs(s.length() - 147.894) < 0.0005, qPrintable(QString::number(s.length(), 'f', 6)));

        // The curve is symmetric about x = 50, so half the length falls at t = 0.5, where y = 2 *
        // 0.5 * 0.5 * 100 = 50. The heading points back against travel, so a tangent to the right
        // reads as pi.
        const PathPoint mid = s.getPoint(s.length() / 2);
        QVERIFY(std::fabs(mid.x - 50) < 1e-6);
        QVERIFY(std::fabs(mid.y - 50) < 1e-6);
        QVERIFY(std::fabs(mid.rotation - std::numbers::pi) < 1e-6);

        const PathPoint end = s.getPoint(s.length());
        QCOMPARE(end.x, 100.0);
        QCOMPARE(end.y, 0.0);
        // At the end the tangent turned back points up and to the left.
        QCOMPARE(end.rotation, std::atan2(100.0, -50.0));
    }

    void straightSegmentMeasuresWithTheSubstitutes() {
        PathSegment s(makePoint(0, 0), makePoint(5, 0), makePoint(10, 0));
        // With the substitutes the squared speed is about 100 + 0.00004 t, so the speed is about
        // 10 + 0.000002 t and its integral 10.000001. The tolerance is tight enough to reject a
        // plain 10.
        QVERIFY2(std::fabs(s.length() - 10.000001) < 0.0000005,
                 qPrintable(QString::number(s.length(), 'f', 9)));
        // Both second differences are zero and take the substitute (exact checks: too small for QCOMPARE).
        QVERIFY(s.A() == 4 * (0.000001 * 0.000001 + 0.000001 * 0.000001));
        QVERIFY(s.B() == -8 * (0.000001 * -5));
        QVERIFY(s.C() == 100);
        // A second difference that is not a number is substituted as well.
        PathSegment odd(makePoint(0, 0), makePoint(5, std::nan("")), makePoint(10, 0));
        QVERIFY(odd.A() == 4 * (0.000001 * 0.000001 + 0.000001 * 0.000001));
    }

    void distancesOutsideTheSegment() {
        const PointPtr p0 = makePoint(0, 0);
        PathSegment s(p0, makePoint(50, 100), makePoint(100, 0));
        // Beyond the end the parameter runs on past 1 (never to 2).
        const PathPoint beyond = s.getPoint(s.length() + 40);
        QVERIFY(beyond.x > 100);
        QVERIFY(beyond.x < bezier(*p0, {50, 100}, {100, 0}, 2).x);
        // The control's x is midway between the ends, so x = 100 t and dividing by 100 recovers
        // the parameter for lengthAt.
        QVERIFY(std::fabs(s.lengthAt((beyond.x) / 100) - (s.length() + 40)) < 1e-3);
        // A negative distance stops at the start instead of running backwards, and the heading
        // there points from the control back to the start.
        const PathPoint before = s.getPoint(-25);
        QVERIFY(std::fabs(before.x) < 1e-9);
        QVERIFY(std::fabs(before.y) < 1e-9);
        QCOMPARE(before.rotation, std::atan2(-100.0, -50.0));
    }

    void nudgesMoveTheSharedPoints_data() {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("c");
        QTest::addColumn<QPointF>("a2");
        QTest::addColumn<QPointF>("b2");
        QTest::newRow("start on control")
            << QPointF(3, 4) << QPointF(3, 4) << QPointF(9, 1) << QPointF(3.000001, 4) << QPointF(3, 4);
        QTest::newRow("start on end")
            << QPointF(3, 4) << QPointF(7, 8) << QPointF(3, 4) << QPointF(3.000001, 4) << QPointF(7, 8);
        QTest::newRow("control on end")
            << QPointF(3, 4) << QPointF(9, 1) << QPointF(9, 1) << QPointF(3, 4) << QPointF(9.000001, 1);
        // The second test sees the first nudge: the start has left the end it would have matched.
        QTest::newRow("all three") << QPointF(3, 4) << QPointF(3, 4) << QPointF(3, 4) << QPointF(3.000001, 4)
                                   << QPointF(3.000001, 4);
        QTest::newRow("apart") << QPointF(3, 4) << QPointF(5, 6) << QPointF(9, 1) << QPointF(3, 4)
                               << QPointF(5, 6);
    }
    void nudgesMoveTheSharedPoints() {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, c);
        QFETCH(QPointF, a2);
        QFETCH(QPointF, b2);
        const PointPtr p0 = makePoint(a.x(), a.y()), p1 = makePoint(b.x(), b.y()),
                       p2 = makePoint(c.x(), c.y());
        PathSegment s(p0, p1, p2);
        // a2 and b2 tell whether a point moved; the expected value is then built from the original
        // x plus the step.
        QCOMPARE(p0->x, a.x() == a2.x() ? a.x() : a.x() + 0.000001);
        QCOMPARE(p0->y, a2.y());
        QCOMPARE(p1->x, b.x() == b2.x() ? b.x() : b.x() + 0.000001);
        QCOMPARE(p2->x, c.x());
        QCOMPARE(s.p0(), p0);
    }

    void threeCoincidingPointsHaveNoLength() {
        // The nudges leave start and control equal again at x = 3.000001, so the first leg is
        // still zero. The length is then not a number, and a sum of lengths carries that on.
        PathSegment s(makePoint(3, 4), makePoint(3, 4), makePoint(3, 4));
        QVERIFY(std::isnan(s.length()));
    }

    void closedFormAgreesWithIntegratedSpeed() {
        // The fixed seed repeats the same 200 curves on each run, so a reported round number can
        // be reproduced.
        QRandomGenerator rng(99);
        for (int round = 0; round < 200; ++round) {
            auto r = [&] { return rng.generateDouble() * 300 - 150; };
            const Point a{r(), r()}, b{r(), r()}, c{r(), r()};
            PathSegment s(makePoint(a.x, a.y), makePoint(b.x, b.y), makePoint(c.x, c.y));
            const double t = 0.1 + 0.9 * rng.generateDouble();
            for (double at : {t, 1.0}) {
                const double expected = integratedLength(a, b, c, at);
                QVERIFY2(
                    std::fabs(s.lengthAt(at) - expected) <= 1e-6 * (1 + expected),
                    qPrintable(
                        QStringLiteral("round %1: %2 vs %3").arg(round).arg(s.lengthAt(at)).arg(expected)));
            }
            QCOMPARE(s.length(), s.lengthAt(1));
            // The point found at an arc length is the curve's point at the parameter of that length.
            const PathPoint p = s.getPoint(integratedLength(a, b, c, t));
            const Point q = bezier(a, b, c, t);
            QVERIFY2(std::hypot(p.x - q.x, p.y - q.y) < 1e-4,
                     qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_PathSegment)
#include "tst_PathSegment.moc"
