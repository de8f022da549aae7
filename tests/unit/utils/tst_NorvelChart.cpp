/*
 * Draws rings with PieChart onto a Drawing and checks the recorded commands, not pixels. The angle
 * is read back through RingProbe, the path is compared with exact circle geometry, and the
 * surface's rotation and offset are followed over several drawings. One Drawing reused for several
 * calls shows what a call resets and what it leaves in place.
 */
#include "RingProbe.h"
#include "utils/NorvelChart.h"
#include "utils/Drawing.h"

#include <QtTest>
#include <cmath>
#include <numbers>

class tst_NorvelChart : public QObject {
    Q_OBJECT
private slots:
    void angle_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("degrees");
        QTest::newRow("quarter") << 30 << 120 << 90;
        // 20 * 360 / 1509 is about 4.77, and the fraction is dropped instead of rounded to 5.
        QTest::newRow("whole degrees, truncated") << 20 << 1509 << 4; // 4.77
        QTest::newRow("full") << 1509 << 1509 << 360;
        QTest::newRow("over max is clamped") << 2000 << 1509 << 360;
        QTest::newRow("nothing") << 0 << 1509 << 0;
        // A max of 0 must give an empty ring, not a division by zero.
        QTest::newRow("max 0") << 0 << 0 << 0;
    }
    void angle() {
        QFETCH(int, value);
        QFETCH(int, max);
        QFETCH(int, degrees);
        Drawing d;
        NorvelChart::PieChart(value, max, &d, 0x86D27B, true);
        QCOMPARE(RingProbe::degrees(d), degrees);
    }

    void pathIsA3UnitLineIn128Segments() {
        Drawing d;
        NorvelChart::PieChart(60, 120, &d, 0x3FD2E4);
        const auto& c = d.commands();
        // One line style, one move to the start and 128 line segments: 1 + 1 + 128 = 130.
        QCOMPARE(c.size(), 130);
        QCOMPARE(c[0].op, Drawing::Command::LineStyle);
        QCOMPARE(c[0].a, 3.0);
        QCOMPARE(c[0].color, 0x3FD2E4u);
        QCOMPARE(c[1].op, Drawing::Command::MoveTo);
        // The centre is (60, 61) and the radius 58, so the path starts at the rightmost point, 60
        // + 58 = 118.
        QCOMPARE(c[1].a, 118.0);
        QCOMPARE(c[1].b, 61.0);
        for (int i = 2; i < c.size(); ++i) {
            QCOMPARE(c[i].op, Drawing::Command::LineTo);
            QVERIFY(qAbs(std::hypot(c[i].a - 60, c[i].b - 61) - 58) < 1e-9);
        }
        // Half a turn ends opposite the start.
        QVERIFY(qAbs(c.last().a - 2) < 1e-9);
        QVERIFY(qAbs(c.last().b - 61) < 1e-9);
    }

    void eachDrawingStartsOnAClearSurface() {
        Drawing d;
        NorvelChart::PieChart(10, 120, &d, 1, true);
        NorvelChart::PieChart(90, 120, &d, 1, true);
        QCOMPARE(d.clears(), 2);
        // Still 130 and not 260, because the second call discards the first ring's commands.
        QCOMPARE(d.commands().size(), 130);
        QCOMPARE(RingProbe::degrees(d), 270);
    }

    void onlyAFirstDrawingTurnsTheSurface() {
        Drawing d;
        NorvelChart::PieChart(10, 120, &d, 1, true);
        QCOMPARE(d.rotation(), 0.0);
        QCOMPARE(d.y(), 0.0);
        NorvelChart::PieChart(10, 120, &d, 1, false);
        QCOMPARE(d.rotation(), -90.0);
        QCOMPARE(d.x(), 0.0);
        QCOMPARE(d.y(), 121.0);
        // Passing true does not undo the turn; it only refrains from applying one, so the values
        // set by the call before remain.
        NorvelChart::PieChart(20, 120, &d, 1, true);
        QCOMPARE(d.rotation(), -90.0);
        QCOMPARE(d.y(), 121.0);
        // Turned and moved, the start point sits at 12 o'clock of a ring centred at (61, 61).
        const double rad = d.rotation() * std::numbers::pi / 180;
        const auto& start = d.commands()[1];
        // With -90 degrees the cosine is 0 and the sine -1, so the start (118, 61) lands at x = 61
        // + 0 = 61 and y = -118 + 121 = 3, which is 58 above the centre.
        const double x = start.a * std::cos(rad) - start.b * std::sin(rad) + d.x();
        const double y = start.a * std::sin(rad) + start.b * std::cos(rad) + d.y();
        QVERIFY(qAbs(x - 61) < 1e-9);
        QVERIFY(qAbs(y - 3) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(tst_NorvelChart)
#include "tst_NorvelChart.moc"
