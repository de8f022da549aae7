#include "PointList.h"
#include "geom/FitLine.h"
#include "geom/Path.h"

#include <QtTest>
#include <cmath>

class tst_Path : public QObject {
    Q_OBJECT
private slots:
    void twoPiecesJointsAndClamps() {
        // The joint has a corner, so the heading tells the two pieces apart there.
        Path path(pts({{10, 10}, {50, 100}, {100, 0}, {150, 20}, {200, 50}}));
        QCOMPARE(int(path.segments().size()), 2);
        const double first = path.segments()[0].length();
        const double second = path.segments()[1].length();
        QCOMPARE(path.length(), first + second);

        const PathPoint joint = *path.getPathPoint(first);
        // Within the bisection's tolerance of the start of the later piece.
        QVERIFY(std::fabs(joint.x - 100) < 2e-6 && std::fabs(joint.y) < 2e-6);
        QVERIFY(std::fabs(joint.rotation - std::atan2(-20.0, -50.0)) <
                1e-6); // the later piece's start heading

        const PathPoint justBefore = *path.getPathPoint(first - 0.001);
        QVERIFY(std::fabs(justBefore.rotation - std::atan2(100.0, -50.0)) < 1e-3);

        for (double over : {path.length(), path.length() + 1, 1e9}) {
            const PathPoint end = *path.getPathPoint(over);
            QCOMPARE(end.x, 200.0);
            QCOMPARE(end.y, 50.0);
        }
        for (double under : {0.0, -1.0, -1e9}) {
            const PathPoint start = *path.getPathPoint(under);
            QVERIFY(std::fabs(start.x - 10) < 2e-6 && std::fabs(start.y - 10) < 2e-6);
            QVERIFY(std::fabs(start.rotation - std::atan2(-90.0, -40.0)) < 1e-6);
        }
    }

    void notANumberTakesNoSegment() {
        Path path(pts({{10, 10}, {50, 100}, {100, 0}}));
        const PathPoint p = *path.getPathPoint(std::nan(""));
        QCOMPARE(p.x, 0.0);
        QCOMPARE(p.y, 0.0);
        QCOMPARE(p.rotation, 0.0);
    }

    void withoutSegmentsThereIsNoPoint_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one point") << 1;
        QTest::newRow("two points") << 2; // no control/end pair yet
    }
    void withoutSegmentsThereIsNoPoint() {
        QFETCH(int, count);
        Points p;
        for (int i = 0; i < count; ++i)
            p.push_back(makePoint(i, i));
        Path path(p);
        QVERIFY(path.segments().empty());
        QCOMPARE(path.length(), 0.0);
        QVERIFY(!path.getPathPoint(0).has_value());
    }

    void pointsWriteRebuilds() {
        Path path(pts({{0, 0}, {50, 100}, {100, 0}}));
        const double one = path.length();
        path.setPoints(pts({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}}));
        QCOMPARE(int(path.segments().size()), 2);
        QVERIFY(path.length() != one);
        QVERIFY(std::fabs(path.length() - 20) < 1e-5);
        path.setPoints({});
        QCOMPARE(path.length(), 0.0);
        QVERIFY(!path.getPathPoint(1).has_value());
    }

    void aSegmentOfOnePointMakesTheLengthNotANumber() {
        Path path(pts({{0, 0}, {50, 100}, {100, 0}, {100, 0}, {100, 0}}));
        QVERIFY(std::isnan(path.length()));
    }

    void aNudgeIsSeenThroughEveryList() {
        // Two equal source points: the straight piece between them starts on its own control, so the shared
        // start is moved, and the caller, the fit line and the path all see it.
        const Points src = pts({{4, 2}, {4, 2}});
        FitLine f(src, 0.38, FitLine::QUADRATIC);
        QCOMPARE(src[0]->x, 4.000001);
        QCOMPARE(f.fitPoints()[0]->x, 4.000001);
        QCOMPARE(f.path().points()[0]->x, 4.000001);
        QCOMPARE(f.path().segments()[0].p0()->x, 4.000001);
        // The control met the end after that, and moved too.
        QCOMPARE(f.fitPoints()[1]->x, 4.000001);
        QCOMPARE(src[1]->x, 4.0);

        // A point shared by two paths: building the second moves it under the first.
        const PointPtr shared = makePoint(7, 7);
        Path a({makePoint(0, 0), makePoint(3, 9), shared});
        Path b({shared, makePoint(7, 7), makePoint(12, 0)});
        QCOMPARE(shared->x, 7.000001);
        QCOMPARE(a.points()[2]->x, 7.000001);
        QCOMPARE(a.getPathPoint(a.length())->x, 7.000001); // the first path draws to where the point is now
    }
};

QTEST_GUILESS_MAIN(tst_Path)
#include "tst_Path.moc"
