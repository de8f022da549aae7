/*
 * Pins how a curve is fitted through a list of points and kept as quadratic pieces. The fit list
 * alternates: ends of pieces at even positions, controls at odd ones, so n pieces take 2n + 1
 * entries. The constructor and the setters for mode, coefficient and source points rebuild this
 * list and the path made from it, and drawFitLine replays it. Exact tables cover small inputs and
 * special cases, while the last two tests check geometric rules on random points from fixed seeds.
 */
#include "PointList.h"
#include "geom/FitLine.h"
#include "utils/Drawing.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
// The lengths are compared first because the loop indexes both lists. A tolerance of 0 demands
// exact values.
void compareFit(const Points& fit, const QList<QPointF>& expected, double tolerance) {
    QCOMPARE(int(fit.size()), int(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        const QString where =
            QStringLiteral("entry %1: (%2, %3)").arg(i).arg(fit[size_t(i)]->x).arg(fit[size_t(i)]->y);
        QVERIFY2(std::fabs(fit[size_t(i)]->x - expected[i].x()) <= tolerance, qPrintable(where));
        QVERIFY2(std::fabs(fit[size_t(i)]->y - expected[i].y()) <= tolerance, qPrintable(where));
    }
}

// With increasingX each step adds between 1 and 81, so no two points share an x. Without it x is
// drawn from -200 to 200 and the line may turn back. The generator is passed by reference, so one
// call after another gives new points.
Points randomPoints(QRandomGenerator& rng, int n, bool increasingX) {
    Points out;
    double x = 0;
    for (int i = 0; i < n; ++i) {
        x = increasingX ? x + 1 + rng.generateDouble() * 80 : rng.generateDouble() * 400 - 200;
        out.push_back(makePoint(x, rng.generateDouble() * 200 - 100));
    }
    return out;
}
} // namespace

class tst_FitLine : public QObject {
    Q_OBJECT
private slots:
    void quadraticFitOfThreePoints() {
        const Points src = pts({{0, 0}, {50, 40}, {100, 0}});
        FitLine f(src, 0.38, FitLine::QUADRATIC);
        // The fourth entry can be worked out by hand. It lies on the line from (25, 35.2) through
        // (50, 40), at 0.38 times the distance to (100, 0): 0.38 * 64.031 = 24.33, which gives the
        // offset (23.895, 4.588).
        compareFit(f.fitPoints(), {{0, 0}, {25, 35.2}, {50, 40}, {73.895, 44.588}, {100, 0}}, 0.0005);
        // The source points are the very entries of the fit list.
        QCOMPARE(f.fitPoints()[0], src[0]);
        QCOMPARE(f.fitPoints()[2], src[1]);
        QCOMPARE(f.fitPoints()[4], src[2]);
    }

    void cubicFitOfThreePoints() {
        FitLine f(pts({{0, 0}, {50, 40}, {100, 0}}), 0.38, FitLine::CUBIC);
        // Each of the two cubics becomes three quadratic pieces: it is halved, and the half next
        // to the middle point is halved again. The source points sit at entries 0, 6 and 12. The
        // input is symmetric about x = 50, and so is the result: 15.8755 and 84.1245 add up to
        // 100.
        compareFit(f.fitPoints(),
                   {{0, 0},
                    {0, 3.2156},
                    {15.8755, 20},
                    {24.1517, 28.75},
                    {31.9225, 33.75},
                    {41.6359, 40},
                    {50, 40},
                    {58.3641, 40},
                    {68.0775, 33.75},
                    {75.8483, 28.75},
                    {84.1245, 20},
                    {100, 3.2156},
                    {100, 0}},
                   0.00005);
        QCOMPARE(int(f.path().segments().size()), 6);
    }

    void cubicFitOfCollinearPointsStaysOnTheLine() {
        FitLine f(pts({{0, 0}, {50, 0}, {100, 0}}), 0.38, FitLine::CUBIC);
        // Nine entries are four pieces, two for each cubic.
        QCOMPARE(int(f.fitPoints().size()), 9);
        for (const PointPtr& p : f.fitPoints())
            QVERIFY2(std::fabs(p->y) < 1e-9, qPrintable(QString::number(p->y)));
        QCOMPARE(f.fitPoints().back()->x, 100.0);
        Drawing d;
        f.drawFitLine(d);
        for (const Drawing::Command& c : d.commands()) {
            QVERIFY(std::fabs(c.b) < 1e-9);
            // The d field holds the end's y and is compared for curves only. The b field is a y in
            // the starting move as well, so it is checked for each command.
            if (c.op == Drawing::Command::CurveTo) QVERIFY(std::fabs(c.d) < 1e-9);
        }
    }

    void lineCrossing_data() {
        QTest::addColumn<QList<QPointF>>("p"); // P0, P1, P2, P3
        QTest::addColumn<bool>("exists");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The first two points give one line and the last two the other: y = x and y = 10 - x meet
        // at (5, 5).
        QTest::newRow("plain") << QList<QPointF>{{0, 0}, {1, 1}, {9, 1}, {10, 0}} << true << 5.0 << 5.0;
        QTest::newRow("both vertical")
            << QList<QPointF>{{0, 0}, {0, 1}, {10, 1}, {10, 0}} << false << 0.0 << 0.0;
        // The vertical line fixes x at 2. The other has a slope of 0.5 through (8, 3), so y is 3 +
        // 0.5 * (2 - 8) = 0.
        QTest::newRow("first vertical")
            << QList<QPointF>{{2, 0}, {2, 5}, {8, 3}, {10, 4}} << true << 2.0 << 0.0;
        // Here x is 6 from the second line, and the first has a slope of 2, which gives y = 12.
        QTest::newRow("second vertical")
            << QList<QPointF>{{0, 0}, {1, 2}, {6, 1}, {6, 9}} << true << 6.0 << 12.0;
        // Not a number counts as vertical.
        QTest::newRow("first x not a number")
            << QList<QPointF>{{2, 0}, {nan, 5}, {8, 3}, {10, 4}} << true << 2.0 << 0.0;
        QTest::newRow("both not a number")
            << QList<QPointF>{{2, 0}, {nan, 5}, {nan, 3}, {10, 4}} << false << 0.0 << 0.0;
        // A crossing at x = 0 is taken for "none found" and replaced by the start's x.
        QTest::newRow("crossing at x 0")
            << QList<QPointF>{{-10, -10}, {-5, -5}, {5, -5}, {10, -10}} << true << -10.0 << -10.0;
        // Both pairs lie on y = x, so no single crossing exists and the expected answer is the
        // start point.
        QTest::newRow("one line") << QList<QPointF>{{0, 0}, {1, 1}, {9, 9}, {10, 10}} << true << 0.0 << 0.0;
        // The slopes are equal and the offsets differ by 10, so the division by a zero difference
        // gives an infinite x, and y follows it.
        QTest::newRow("parallel") << QList<QPointF>{{0, 0}, {1, 1}, {11, 1}, {10, 0}} << true << -inf << -inf;
        // The difference of heights divided by zero gives an infinite x, and a slope of 0 times
        // infinity is not a number, hence the y.
        QTest::newRow("two horizontals")
            << QList<QPointF>{{0, 0}, {1, 0}, {9, 5}, {10, 5}} << true << inf << nan;
    }
    void lineCrossing() {
        QFETCH(QList<QPointF>, p);
        QFETCH(bool, exists);
        QFETCH(double, x);
        QFETCH(double, y);
        auto pt = [&](int i) { return Point{p[i].x(), p[i].y()}; };
        const PointPtr q = FitLine::lineCrossing(pt(0), pt(1), pt(2), pt(3));
        QCOMPARE(bool(q), exists);
        // The vertical pairs have no crossing, and then there are no coordinates to compare.
        if (!q) return;
        // A value that is not a number equals nothing, itself included, so it needs its own test.
        // The plain == is for infinities, whose difference would not be a number either.
        auto same = [](double a, double b) {
            return std::isnan(b) ? std::isnan(a) : a == b || std::fabs(a - b) < 1e-12;
        };
        QVERIFY2(same(q->x, x) && same(q->y, y), qPrintable(QStringLiteral("(%1, %2)").arg(q->x).arg(q->y)));
    }

    void approximationGapDecidesTheSplit_data() {
        // The fit of (0, 0), (50, 40), (100, 0) in cubic mode at 0.38 has a gap of 10.554 at each of its
        // two cubics; scaled down, the gap crosses 2 between these two scales.
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("entries");
        // 10.554 * 0.19 is 2.005 and 10.554 * 0.189 is 1.995. Above 2 each cubic is halved, which
        // makes four pieces and nine entries. Below it each cubic stays one piece, which makes
        // five.
        QTest::newRow("gap 2.005: split") << 0.19 << 9;
        QTest::newRow("gap 1.995: kept") << 0.189 << 5;
    }
    void approximationGapDecidesTheSplit() {
        QFETCH(double, scale);
        QFETCH(int, entries);
        FitLine f(pts({{0, 0}, {50 * scale, 40 * scale}, {100 * scale, 0}}), 0.38, FitLine::CUBIC);
        QCOMPARE(int(f.fitPoints().size()), entries);
    }

    void approximationOfDegenerateCubics() {
        // End tangents that never cross: nothing is appended.
        Points out;
        // Both tangents are vertical, at x = 0 and x = 10, so lineCrossing gives no point to use
        // as a control.
        FitLine::approximateCubic(makePoint(0, 0), makePoint(0, 1), makePoint(10, 1), makePoint(10, 0), out);
        QVERIFY(out.empty());
        // Two horizontal tangents at different heights: the gap is not a number, so the crossing is kept.
        FitLine::approximateCubic(makePoint(0, 0), makePoint(1, 0), makePoint(9, 5), makePoint(10, 5), out);
        // A piece is appended as a control and an end. The start is left to the caller, so one
        // unsplit cubic adds two entries.
        QCOMPARE(int(out.size()), 2);
        QVERIFY(std::isinf(out[0]->x) && std::isnan(out[0]->y));
        // Parallel sloped tangents: an infinite gap, so the cubic is split until the halves fit.
        out.clear();
        const PointPtr end = makePoint(10, 0);
        FitLine::approximateCubic(makePoint(0, 0), makePoint(1, 1), makePoint(11, 1), end, out);
        // Entries come in pairs, so four or more mean that at least one split took place.
        QVERIFY(out.size() >= 4 && out.size() % 2 == 0);
        // The caller's end point is appended itself and not a copy, which keeps source points
        // identifiable in the fit list.
        QCOMPARE(out.back(), end);
        for (const PointPtr& p : out)
            QVERIFY(std::isfinite(p->x) && std::isfinite(p->y));
    }

    void twoPointsGiveOneStraightPiece_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("quadratic") << FitLine::QUADRATIC;
        QTest::newRow("cubic") << FitLine::CUBIC;
        QTest::newRow("unknown mode") << QStringLiteral("linear");
    }
    void twoPointsGiveOneStraightPiece() {
        QFETCH(QString, mode);
        const Points src = pts({{10, 20}, {30, -40}});
        FitLine f(src, 0.38, mode);
        // The control is the midpoint: (10 + 30) / 2 = 20 and (20 - 40) / 2 = -10. With two points
        // the mode makes no difference, so even an unknown one gives this piece.
        compareFit(f.fitPoints(), {{10, 20}, {20, -10}, {30, -40}}, 0);
        QCOMPARE(f.fitPoints()[0], src[0]);
        QCOMPARE(f.fitPoints()[2], src[1]);
        // Straight, up to the tiny substitutes that keep the length formula defined.
        QVERIFY(std::fabs(f.path().length() - std::sqrt(20.0 * 20 + 60 * 60)) < 1e-5);
    }

    void noOrOnePointGivesNothing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("mode");
        QTest::newRow("none, quadratic") << 0 << FitLine::QUADRATIC;
        QTest::newRow("none, cubic") << 0 << FitLine::CUBIC;
        QTest::newRow("one, quadratic") << 1 << FitLine::QUADRATIC;
        QTest::newRow("one, cubic") << 1 << FitLine::CUBIC;
    }
    void noOrOnePointGivesNothing() {
        QFETCH(int, count);
        QFETCH(QString, mode);
        Points src;
        if (count) src.push_back(makePoint(3, 4));
        FitLine f(src, 0.38, mode);
        // A single point is not enough for a piece, so the list stays empty and does not hold that
        // point. The path then has length 0 and no point to give, even at position 0.
        QVERIFY(f.fitPoints().empty());
        QVERIFY(f.path().segments().empty());
        QCOMPARE(f.path().length(), 0.0);
        QVERIFY(!f.path().getPathPoint(0).has_value());
    }

    void unknownModeFromTheConstructorKeepsTheStartOnly() {
        const Points src = pts({{0, 0}, {50, 40}, {100, 0}});
        FitLine f(src, 0.38, QStringLiteral("linear"));
        QCOMPARE(f.fitMode(), QStringLiteral("linear"));
        // With three points an unknown mode adds the start and no pieces, unlike the case of two
        // points, where the mode does not matter.
        QCOMPARE(int(f.fitPoints().size()), 1);
        QCOMPARE(f.fitPoints()[0], src[0]);
        QVERIFY(f.path().segments().empty());
    }

    void coefficientWritesAreClamped_data() {
        QTest::addColumn<double>("written");
        QTest::addColumn<double>("stored");
        QTest::newRow("above") << 1.2 << 0.95;
        QTest::newRow("below") << 0.01 << 0.05;
        QTest::newRow("upper bound") << 0.95 << 0.95;
        QTest::newRow("lower bound") << 0.05 << 0.05;
        QTest::newRow("inside") << 0.5 << 0.5;
    }
    void coefficientWritesAreClamped() {
        QFETCH(double, written);
        QFETCH(double, stored);
        const Points src = pts({{0, 0}, {50, 40}, {100, 0}, {140, 30}});
        FitLine unchecked(src, written, FitLine::QUADRATIC);
        // The constructor stores the coefficient as given, here even 1.2. Only the setter holds it
        // between 0.05 and 0.95.
        QCOMPARE(unchecked.fitCoeff(), written);

        FitLine f(src, 0.38, FitLine::QUADRATIC);
        f.setFitCoeff(written);
        QCOMPARE(f.fitCoeff(), stored);
        // The write refits: the controls are those of a line built with the stored value.
        FitLine expected(src, stored, FitLine::QUADRATIC);
        QCOMPARE(f.fitPoints().size(), expected.fitPoints().size());
        for (size_t i = 0; i < f.fitPoints().size(); ++i)
            QCOMPARE(*f.fitPoints()[i], *expected.fitPoints()[i]);
    }

    void unsupportedModeFailsAndChangesNothing() {
        FitLine f(pts({{0, 0}, {50, 40}, {100, 0}}), 0.38, FitLine::QUADRATIC);
        // Copies the pointers and not the points, so the comparison at the end tells the same
        // entries from equal ones made by a new fit.
        const Points before = f.fitPoints();
        try {
            f.setFitMode(QStringLiteral("linear"));
            // Reached only if the setter accepts the mode, since the exception leaves the block
            // before this line.
            QFAIL("no error for an unsupported mode");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unsupported mode: linear"));
        }
        QCOMPARE(f.fitMode(), FitLine::QUADRATIC);
        QVERIFY(f.fitPoints() == before); // the very same entries: nothing was refitted
    }

    void writingTheCurrentModeRecomputesNothing() {
        FitLine f(pts({{0, 0}, {50, 40}, {100, 0}}), 0.38, FitLine::CUBIC);
        const Points before = f.fitPoints();
        f.setFitMode(FitLine::CUBIC);
        QVERIFY(f.fitPoints() == before);
        // The same holds for a mode only the constructor let in.
        FitLine odd(pts({{0, 0}, {50, 40}, {100, 0}}), 0.38, QStringLiteral("linear"));
        // Writing the same mode again is accepted although the setter would refuse it as a new
        // one, so the comparison with the current mode comes before the check of the name.
        odd.setFitMode(QStringLiteral("linear"));
        QCOMPARE(odd.fitMode(), QStringLiteral("linear"));

        f.setFitMode(FitLine::QUADRATIC);
        QCOMPARE(f.fitMode(), FitLine::QUADRATIC);
        QCOMPARE(int(f.fitPoints().size()), 5);
    }

    void sourceWriteRefits() {
        FitLine f(pts({{0, 0}, {50, 40}, {100, 0}}), 0.38, FitLine::QUADRATIC);
        const Points src = pts({{0, 0}, {10, 10}, {20, 0}, {30, 10}});
        f.setSrcPoints(src);
        // Four source points make three pieces, so 2 * 4 - 1 = 7 entries.
        QCOMPARE(int(f.fitPoints().size()), 7);
        QCOMPARE(f.fitPoints()[6], src[3]);
        QCOMPARE(int(f.path().segments().size()), 3);
    }

    void drawingReplaysTheFitListOnly() {
        FitLine f(pts({{0, 0}, {50, 40}, {100, 0}}), 0.38, FitLine::QUADRATIC);
        Drawing d;
        d.lineStyle(2, 0x123456);
        f.drawFitLine(d);
        // The drawing is not cleared, so the caller can put several lines on one surface and must
        // clear it itself.
        QCOMPARE(d.clears(), 0);
        const auto& c = d.commands();
        QCOMPARE(c.size(), 4);
        QCOMPARE(c[0].op, Drawing::Command::LineStyle); // the caller's, untouched
        QCOMPARE(c[1].op, Drawing::Command::MoveTo);
        QCOMPARE(c[1].a, 0.0);
        QCOMPARE(c[1].b, 0.0);
        const Points& fit = f.fitPoints();
        for (int j = 0; j < 2; ++j) {
            QCOMPARE(c[2 + j].op, Drawing::Command::CurveTo);
            // Piece j takes its control from entry 2j + 1 and its end from entry 2j + 2. Its start
            // is where the previous command stopped.
            QCOMPARE(c[2 + j].a, fit[size_t(2 * j + 1)]->x);
            QCOMPARE(c[2 + j].b, fit[size_t(2 * j + 1)]->y);
            QCOMPARE(c[2 + j].c, fit[size_t(2 * j + 2)]->x);
            QCOMPARE(c[2 + j].d, fit[size_t(2 * j + 2)]->y);
        }
    }

    void quadraticControlsKeepInteriorPointsSmooth() {
        // The controls around every interior point lie on one line through it, the outgoing one at k times
        // the distance to the next point.
        QRandomGenerator rng(7);
        for (int round = 0; round < 50; ++round) {
            // Gives 3 to 10 points, so at least one is an interior point. Even rounds run left to
            // right and odd ones are scattered.
            const Points src = randomPoints(rng, 3 + int(rng.bounded(8)), round % 2 == 0);
            const double k = 0.05 + rng.generateDouble() * 0.9;
            FitLine f(src, k, FitLine::QUADRATIC);
            const Points& fit = f.fitPoints();
            QCOMPARE(fit.size(), 2 * src.size() - 1);
            for (size_t i = 1; i + 1 < src.size(); ++i) {
                const Point& p = *src[i];
                const Point& in = *fit[2 * i - 1];
                const Point& out = *fit[2 * i + 1];
                // The cross product of the incoming and outgoing directions is zero when the three
                // points lie on one line. It grows with both lengths, so the allowed error is
                // scaled by them.
                const double cross = (p.x - in.x) * (out.y - p.y) - (p.y - in.y) * (out.x - p.x);
                QVERIFY(std::fabs(cross) <= 1e-9 * (1 + p.distance(in) * p.distance(out)));
                // A cross product of zero would also fit a curve that turns back on itself. The
                // positive dot product rules that out.
                QVERIFY((p.x - in.x) * (out.x - p.x) + (p.y - in.y) * (out.y - p.y) >
                        0); // going on, not back
                QVERIFY(std::fabs(p.distance(out) - k * p.distance(*src[i + 1])) <
                        1e-9 * (1 + p.distance(out)));
            }
        }
    }

    void fittedCurvePassesThroughEverySourcePoint_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("increasingX");
        QTest::newRow("quadratic, chart-like") << FitLine::QUADRATIC << true;
        QTest::newRow("quadratic, scattered") << FitLine::QUADRATIC << false;
        QTest::newRow("cubic, chart-like") << FitLine::CUBIC << true;
        QTest::newRow("cubic, scattered") << FitLine::CUBIC << false;
    }
    void fittedCurvePassesThroughEverySourcePoint() {
        QFETCH(QString, mode);
        QFETCH(bool, increasingX);
        QRandomGenerator rng(20261223);
        for (int round = 0; round < 100; ++round) {
            const Points src = randomPoints(rng, 2 + int(rng.bounded(9)), increasingX);
            FitLine f(src, 0.05 + rng.generateDouble() * 0.9, mode);
            const Points& fit = f.fitPoints();
            QCOMPARE(fit.size() % 2, size_t(1));
            QCOMPARE(fit.front(), src.front());
            QCOMPARE(fit.back(), src.back());
            // Every source point is a piece's end, and in source order.
            size_t at = 0;
            for (const PointPtr& s : src) {
                while (at < fit.size() && fit[at] != s)
                    ++at;
                // Source points are found by identity, and an even position means that the curve
                // runs through the point and does not merely bend towards it.
                QVERIFY2(at < fit.size() && at % 2 == 0, qPrintable(QStringLiteral("round %1").arg(round)));
            }
            QVERIFY(std::isfinite(f.path().length()));
            if (mode == FitLine::CUBIC) {
                // Neighbouring pieces join without a corner: a control, the joint and the next control line
                // up.
                for (size_t j = 2; j + 1 < fit.size(); j += 2) {
                    const Point& a = *fit[j - 1];
                    const Point& p = *fit[j];
                    const Point& b = *fit[j + 1];
                    const double cross = (p.x - a.x) * (b.y - p.y) - (p.y - a.y) * (b.x - p.x);
                    QVERIFY(std::fabs(cross) <= 1e-6 * (1 + p.distance(a) * p.distance(b)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_FitLine)
#include "tst_FitLine.moc"
