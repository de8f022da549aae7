/*
 * Steps a test clock through the chart animation and reads the ring after each step, with the
 * count of clears standing for the frames drawn. The animation object is a temporary that is gone
 * by the end of its statement, so the later frames run from the clock alone. Each TestEnv is
 * created before the animation, whose timers need its clock.
 */
#include "RingProbe.h"
#include "TestEnv.h"
#include "animation/PFCChartAnimation.h"

#include <QtTest>

class tst_PFCChartAnimation : public QObject {
    Q_OBJECT
private slots:
    void framesAfterTheDelay() {
        TestEnv env;
        Drawing ring;
        PFCChartAnimation(&ring, 0x86D27B, 120, 100, true, 200);
        env.clock.advance(199);
        QCOMPARE(ring.clears(), 0);
        // Frame n shows the whole part of 100·n/12 out of 120.
        const int values[] = {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100};
        for (int n = 1; n <= 12; ++n) {
            // The first frame comes at 200 ms and the rest 50 ms apart, so the twelfth is at 750
            // ms.
            env.clock.advance(n == 1 ? 1 : 50);
            QCOMPARE(ring.clears(), n);
            QCOMPARE(RingProbe::degrees(ring), values[n - 1] * 3);
            QCOMPARE(RingProbe::color(ring), 0x86D27Bu);
        }
        env.clock.advance(1000);
        QCOMPARE(ring.clears(), 12);
        QCOMPARE(env.clock.pending(), 0);
    }

    void onlyTheFirstFramePassesTheRedrawFlag_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("y");
        QTest::newRow("first drawing") << false << -90.0 << 121.0;
        QTest::newRow("refresh") << true << 0.0 << 0.0;
    }
    void onlyTheFirstFramePassesTheRedrawFlag() {
        QFETCH(bool, update);
        QFETCH(double, rotation);
        QFETCH(double, y);
        TestEnv env;
        Drawing ring;
        PFCChartAnimation(&ring, 1, 100, 100, update);
        env.clock.advance(10);
        QCOMPARE(ring.rotation(), rotation);
        QCOMPARE(ring.y(), y);
        env.clock.advance(1000);
        QCOMPARE(ring.clears(), 12);
        // Later frames never turn the ring again.
        QCOMPARE(ring.rotation(), rotation);
        QCOMPARE(ring.y(), y);
        QCOMPARE(RingProbe::degrees(ring), 360);
    }

    void overTheMaximumEndsFull() {
        TestEnv env;
        Drawing ring;
        PFCChartAnimation(&ring, 1, 1509, 2000, true, 0);
        env.clock.advance(0);
        // 2000 / 12 is cut to 166, and 166 / 1509 of 360 degrees to 39. The final 2000 is capped
        // at a full circle.
        QCOMPARE(RingProbe::degrees(ring), 39); // 166 of 1509
        env.clock.advance(600);
        QCOMPARE(RingProbe::degrees(ring), 360);
    }

    void aRingGoneStopsItsAnimation() {
        TestEnv env;
        auto* ring = new Drawing;
        PFCChartAnimation(ring, 1, 100, 50, true, 10);
        // Frames at 10 and 60 ms have run, so the ring is deleted with ten still to come.
        env.clock.advance(60);
        QCOMPARE(ring->clears(), 2);
        delete ring;
        env.clock.advance(1000);
        QCOMPARE(env.clock.pending(), 0);
    }

    void twoRunsOnOneRingLeaveTheLaterValue() {
        TestEnv env;
        Drawing ring;
        PFCChartAnimation(&ring, 1, 120, 120, true, 0);
        env.clock.advance(100);
        // Starts while the first run is under way. Left alone, that run would end at 360 degrees;
        // the later value gives 60 / 120 of 360, which is 180.
        PFCChartAnimation(&ring, 1, 120, 60, true, 0);
        env.clock.advance(2000);
        QCOMPARE(RingProbe::degrees(ring), 180);
    }
};

QTEST_GUILESS_MAIN(tst_PFCChartAnimation)
#include "tst_PFCChartAnimation.moc"
