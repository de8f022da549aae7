/*
 * Checks the statistics screen: two seven-day charts, calories in gr0 and water in gr1, built from
 * stored days. A test stores its days and norm first, replaces the random source with Offsets, and
 * then opens the screen, because the charts are computed on opening. Heights are worked out in the
 * test from one scale, 76 units for the maximum, and compared with the markers and the recorded
 * drawing commands. The calorie chart takes the first seven random offsets and the water chart the
 * next seven. The remaining tests cover the span a card must show and laying the charts out again
 * on a resize.
 */
#include "TestEnv.h"
#include "geom/FitLine.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/StatView.h"
#include "views/items/StatItem.h"
#include "views/ui/Header.h"

#include <QtTest>
#include <cmath>

using Days = QList<QPair<QString, double>>;

namespace {
// The random seam gives 0.01, 0.02, 0.03, … and counts its calls.
struct Offsets {
    // Counts every draw, so a test can tell fresh offsets from reused ones: 14 after one opening,
    // 28 after two.
    int calls = 0;
    Offsets() {
        // The lambda holds a pointer to this object, so the destructor has to take it out of the
        // static seam again before the object is gone.
        StatView::random = [this] { return 0.01 * ++calls; };
    }
    ~Offsets() { StatView::random = nullptr; }
    // The offset handed out by call i, counted from zero: nth(0) is 0.01, and nth(7), the first of
    // the water chart, is 0.08.
    double nth(int i) const { return 0.01 * (i + 1); }
};

// Appends to what is already stored, in the order given and without sorting. The 1, 2 and 3 are
// filler, as these tests look at calories alone.
void storeFood(const Days& days) {
    PFCTaskVO t = Shared::PFCTaskSO();
    for (const auto& [date, kkal] : days)
        t.pfc.append(PFCVO(kkal, 1, 2, 3, date));
    Shared::PFCTaskSO(t);
}

// Amounts are cut to whole numbers. The 1800 goes in with every row, yet waterChart() expects the
// norm set through Settings, such as 2187, as the maximum.
void storeWater(const Days& days) {
    GameVO g = Shared::GameSO();
    for (const auto& [date, drunk] : days)
        g.waterTasks.append(WaterTaskVO(250, int(drunk), 1800, date));
    Shared::GameSO(g);
}

// Pushes a new screen on each call. Data, norm and screen width must be in place before it.
StatView* open() {
    return qobject_cast<StatView*>(ScreenTable::push(Settings::STAT_VIEW));
}

// Keys of March days with the day padded to two digits: (5, 3) gives 05.03, 06.03, 07.03. It does
// not roll over into April, so from + count must stay within the month.
QStringList comingDays(int from, int count) {
    QStringList out;
    for (int d = from; d < from + count; ++d)
        out << QStringLiteral("%1.03").arg(d, 2, 10, QLatin1Char('0'));
    return out;
}

// `count` February days from the first, the i-th valued step · i; `lastSeven` gets the last seven keys.
Days februaryDays(int count, double step, QStringList& lastSeven) {
    Days out;
    for (int i = 1; i <= count; ++i) {
        const QString key = QStringLiteral("%1.02").arg(i, 2, 10, QLatin1Char('0'));
        out.append({key, step * i});
        // For ten days this keeps i = 4 to 10, so with a step of 100 the chart should show 400 to
        // 1000. Keys are appended, so the caller passes an empty list.
        if (i > count - 7) lastSeven << key;
    }
    return out;
}

// The group's columns, curve and bar for these values against that maximum, given the first offset used.
void checkChart(const StatGroup* g, const QStringList& dates, const QList<double>& values, double max,
                int step, quint32 color, const Offsets& r, int firstOffset) {
    QCOMPARE(g->dates(), dates);
    // The maximum lies 76 units above the base. A marker's top is at 84 − v·scale and its centre 4
    // lower, at 88 − v·scale, so a value equal to the maximum has its top at 8 and its centre at
    // 12.
    const double scale = 76 / max;
    QCOMPARE(g->ballY().size(), 7);
    for (int i = 0; i < 7; ++i)
        QVERIFY2(std::fabs(g->ballY()[i].toDouble() - (84 - values[i] * scale)) < 1e-9,
                 qPrintable(QStringLiteral("marker %1: %2").arg(i).arg(g->ballY()[i].toDouble())));
    QCOMPARE(g->color(), QColor::fromRgb(color));
    QCOMPARE(g->goalX(), 42.0);
    // Seven columns have six gaps between them, so at a step of 49 the bar is 294 wide.
    QCOMPARE(g->goalWidth(), 6.0 * step);

    const Drawing* d = g->pathHolder();
    // One clear means the curve was drawn once while the screen was built.
    QCOMPARE(d->clears(), 1);
    const auto& c = d->commands();
    QVERIFY(c.size() >= 8);
    QCOMPARE(c[0].op, Drawing::Command::LineStyle);
    QCOMPARE(c[0].a, 2.0);
    QCOMPARE(c[0].color, color);
    QCOMPARE(c[1].op, Drawing::Command::MoveTo);
    // The curve runs through every day's point, in order: (s·i, 88 − v·scale + r).
    Points expected;
    // The search goes on from the command after the last match and never starts over, which is
    // what makes the days' order matter. Commands between two days' points are allowed.
    int at = 1;
    for (int i = 0; i < 7; ++i) {
        const double x = step * i, y = 88 - values[i] * scale + r.nth(firstOffset + i);
        expected.push_back(makePoint(x, y));
        bool found = false;
        for (; at < c.size() && !found; ++at) {
            // A move keeps its target in a and b. A curve has its control point there and its end
            // in c and d.
            const double ex = c[at].op == Drawing::Command::MoveTo ? c[at].a : c[at].c;
            const double ey = c[at].op == Drawing::Command::MoveTo ? c[at].b : c[at].d;
            found = std::fabs(ex - x) < 1e-5 && std::fabs(ey - y) < 1e-9;
        }
        QVERIFY2(found, qPrintable(QStringLiteral("curve misses day %1 (%2, %3)").arg(i).arg(x).arg(y)));
    }
    // Smoothed in cubic mode at 0.38.
    const FitLine fit(expected, 0.38, FitLine::CUBIC);
    // After the line style come one move and one curve for each pair of control and end points.
    // Thirteen fitted points, for example, would give 1 + 13 / 2 = 7 commands.
    QCOMPARE(c.size() - 1, qsizetype(1 + fit.fitPoints().size() / 2));
    for (size_t j = 1; j + 1 < fit.fitPoints().size(); j += 2) {
        // Odd entries of the fit are control points. Entry 1 belongs to command 2, behind the line
        // style and the move, entry 3 to command 3, and so on.
        const auto& cmd = c[1 + qsizetype(j / 2) + 1];
        QVERIFY(std::fabs(cmd.a - fit.fitPoints()[j]->x) < 1e-5 &&
                std::fabs(cmd.b - fit.fitPoints()[j]->y) < 1e-5);
    }
}
} // namespace

class tst_StatView : public QObject {
    Q_OBJECT
private slots:
    // The screen size is static and columnGeometry() changes it, so it is set again before each
    // test. The step of 49 used below depends on the width of 360.
    void init() { Settings::setScreen(360, 640); }

    void opensAsAMainScreenRebuiltEachTime() {
        TestEnv env;
        Offsets r;
        Norvel::backCounter = 1;
        StatView* first = open();
        QVERIFY(first);
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Статистика"));
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(!first->keepAlive());
        QVERIFY(!first->isSubScreen());
        QCOMPARE(first->look(), QStringLiteral("StatView"));
        QCOMPARE(r.calls, 14); // one offset per column of each chart

        // A day recorded meanwhile shows on the next opening, which draws fresh offsets.
        storeFood({{QStringLiteral("05.03"), 1200}});
        StatView* second = open();
        QVERIFY(second && second != first);
        QCOMPARE(r.calls, 28);
        QCOMPARE(second->statItem()->gr0()->dates().first(), QStringLiteral("05.03"));
        // The date alone would not prove the new day was read, since an empty diary also starts at
        // 05.03. The height does: 1200 of 1509 puts the top near 23.6, while an empty day's 40
        // would leave it near 82.
        QCOMPARE(second->statItem()->gr0()->ballY().first().toDouble(), 84 - 1200 * 76.0 / 1509);
    }

    void columnGeometry_data() {
        QTest::addColumn<int>("width");
        // A seventh of the width, less 2, with the fraction cut: 360 / 7 − 2 = 49.43 gives 49, and
        // 720 / 7 − 2 = 100.86 gives 100.
        QTest::addColumn<int>("step");
        QTest::newRow("360") << 360 << 49;
        QTest::newRow("411") << 411 << 56; // 58.71 − 2, cut
        QTest::newRow("320") << 320 << 43;
        QTest::newRow("720") << 720 << 100;
    }
    void columnGeometry() {
        QFETCH(int, width);
        QFETCH(int, step);
        TestEnv env;
        Settings::setScreen(width, 1280);
        Offsets r;
        StatView* v = open();
        QCOMPARE(v->step(), step);
        for (StatGroup* g : {v->statItem()->gr0(), v->statItem()->gr1()}) {
            QCOMPARE(g->lineX().size(), 7);
            for (int i = 0; i < 7; ++i)
                QCOMPARE(g->lineX()[i].toDouble(), 42.0 + step * i);
            QCOMPARE(g->goalWidth(), 6.0 * step);
            QCOMPARE(g->pathHolder()->commands()[1].a, 0.0); // the curve starts at the first column
        }
    }

    void calorieChart_data() {
        QTest::addColumn<Days>("food");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QList<double>>("values");
        // Days without food are plotted as 40, not 0. With nothing stored the row starts at today,
        // 05.03; once there are stored days, the filling starts at 06.03.
        QTest::newRow("no food") << Days{} << comingDays(5, 7) << QList<double>{40, 40, 40, 40, 40, 40, 40};
        // Stored days stand side by side whatever the gap between them, and 500.9 loses its
        // fraction. Today has no entry here, so it is left out: the filling starts at 06.03.
        QTest::newRow("three old days, no gaps filled")
            << Days{{"01.01", 100}, {"15.02", 500.9}, {"20.02", 2000}}
            << (QStringList{"01.01", "15.02", "20.02"} + comingDays(6, 4))
            << QList<double>{100, 500, 2000, 40, 40, 40, 40};
        QStringList lastSeven;
        const Days ten = februaryDays(10, 100, lastSeven);
        QTest::newRow("ten days: the last seven")
            << ten << lastSeven << QList<double>{400, 500, 600, 700, 800, 900, 1000};
        // All three end up at 40: the first two are raised to it and 40.99 is cut down to it.
        QTest::newRow("under 40 and a cut fraction")
            << Days{{"03.03", 12.7}, {"04.03", 39.99}, {"05.03", 40.99}}
            << (QStringList{"03.03", "04.03", "05.03"} + comingDays(6, 4))
            << QList<double>{40, 40, 40, 40, 40, 40, 40};
        // 05.03 stays ahead of 01.03, so the days are not sorted, and the key drops its year.
        QTest::newRow("stored order, year cut")
            << Days{{"05.03", 700}, {"01.03.2015", 900}} << (QStringList{"05.03", "01.03"} + comingDays(6, 5))
            << QList<double>{700, 900, 40, 40, 40, 40, 40};
        // Twice the norm is not capped: the marker's top lies at 84 − 152 = −68.
        QTest::newRow("above the norm") << Days{{"05.03", 3018}} << (QStringList{"05.03"} + comingDays(6, 6))
                                        << QList<double>{3018, 40, 40, 40, 40, 40, 40};
    }
    void calorieChart() {
        QFETCH(Days, food);
        QFETCH(QStringList, dates);
        QFETCH(QList<double>, values);
        TestEnv env;
        storeFood(food);
        Offsets r;
        StatView* v = open();
        // Nothing saved on the profile: the norm computed for the default user (female, 56 kg, 165 cm,
        // 25, 1.1).
        checkChart(v->statItem()->gr0(), dates, values, 1509, 49, 0x86D27B, r, 0);
    }

    void calorieMaximum_data() {
        QTest::addColumn<FPCConfigVO>("config");
        QTest::addColumn<bool>("male");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("mediumText");
        const auto cfg = [](const QString& type, int kkal) {
            return FPCConfigVO(type, kkal, 0, 0, 0, 0, 0, 0);
        };
        // A stored 0 under the standard type counts as not saved, so the norm is computed from the
        // user's data.
        QTest::newRow("unsaved: computed norm") << cfg(FPCConfigVO::STANDART, 0) << false << 1509.0 << "1509"
                                                << "754.5";
        QTest::newRow("unsaved, male 80/180/30 at 1.55")
            << cfg(FPCConfigVO::STANDART, 0) << true << 2879.0 << "2879"
            << "1439.5";
        QTest::newRow("saved standard") << cfg(FPCConfigVO::STANDART, 1600) << false << 1600.0 << "1600"
                                        << "800";
        QTest::newRow("manual 1800") << cfg(FPCConfigVO::MANUAL, 1800) << false << 1800.0 << "1800"
                                     << "900";
        QTest::newRow("odd maximum") << cfg(FPCConfigVO::MANUAL, 2469) << false << 2469.0 << "2469"
                                     << "1234.5";
        // Below 10 both texts get a leading zero. It is the maximum that decides, not the printed
        // number: at exactly 10 the half reads 5, not 05.
        QTest::newRow("below 10") << cfg(FPCConfigVO::MANUAL, 5) << false << 5.0 << "05"
                                  << "02.5";
        QTest::newRow("exactly 10") << cfg(FPCConfigVO::MANUAL, 10) << false << 10.0 << "10"
                                    << "5";
        // Without a type the stored 2000 is ignored and the computed norm is used.
        QTest::newRow("no type: computed") << cfg(QString(), 2000) << false << 1509.0 << "1509"
                                           << "754.5";
    }
    void calorieMaximum() {
        QFETCH(FPCConfigVO, config);
        QFETCH(bool, male);
        QFETCH(double, max);
        QFETCH(QString, maxText);
        QFETCH(QString, mediumText);
        TestEnv env;
        // Replaces the default user's data before the screen opens, which moves the computed norm
        // from 1509 to 2879.
        if (male) {
            GameVO g = Shared::GameSO();
            g.addUserParam(80, 180, 30, GameVO::DEFAULT_MALE, GameVO::ACTIVITY_3);
            Shared::GameSO(g);
        }
        Shared::FPCConfigSO(config);
        storeFood({{"05.03", 1000}});
        Offsets r;
        StatView* v = open();
        const StatGroup* g = v->statItem()->gr0();
        QCOMPARE(g->maxText(), maxText);
        QCOMPARE(g->mediumText(), mediumText);
        checkChart(g, QStringList{"05.03"} + comingDays(6, 6), {1000, 40, 40, 40, 40, 40, 40}, max, 49,
                   0x86D27B, r, 0);
    }

    void waterChart_data() {
        QTest::addColumn<Days>("water");
        QTest::addColumn<int>("norm"); // 0: not computed in this run
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("mediumText");
        // Unlike calories, an empty water day stays at 0.
        QTest::newRow("no water, default norm")
            << Days{} << 0 << comingDays(5, 7) << QList<double>{0, 0, 0, 0, 0, 0, 0} << "1800"
            << "900";
        // 10 is not raised to 40 and 2750 is not held down to the norm of 2187. Half of an odd
        // norm keeps its fraction, 1093.5.
        QTest::newRow("three days, neither raised nor capped")
            << Days{{"02.03", 10}, {"03.03.2014", 0}, {"05.03", 2750}} << 2187
            << (QStringList{"02.03", "03.03", "05.03"} + comingDays(6, 4))
            << QList<double>{10, 0, 2750, 0, 0, 0, 0} << "2187"
            << "1093.5";
        QStringList lastSeven;
        const Days nine = februaryDays(9, 250, lastSeven);
        QTest::newRow("nine days") << nine << 2000 << lastSeven
                                   << QList<double>{750, 1000, 1250, 1500, 1750, 2000, 2250} << "2000"
                                   << "1000";
    }
    void waterChart() {
        QFETCH(Days, water);
        QFETCH(int, norm);
        QFETCH(QStringList, dates);
        QFETCH(QList<double>, values);
        QFETCH(QString, maxText);
        QFETCH(QString, mediumText);
        TestEnv env;
        storeWater(water);
        if (norm) Settings::setMaxDrunk(norm);
        Offsets r;
        StatView* v = open();
        const StatGroup* g = v->statItem()->gr1();
        QCOMPARE(g->maxText(), maxText);
        QCOMPARE(g->mediumText(), mediumText);
        // The offsets start at 7 because the calorie chart has used 0 to 6.
        checkChart(g, dates, values, norm ? norm : 1800, 49, 0x3FD2E4, r, 7);
    }

    void waterAboveTheNormIsPlottedAboveItsLevel() {
        TestEnv env;
        Settings::setMaxDrunk(2000);
        storeWater({{"04.03", 2000}, {"05.03", 2600}});
        Offsets r;
        const StatGroup* g = open()->statItem()->gr1();
        const double normLevel = g->ballY()[0].toDouble();
        QCOMPARE(normLevel, 8.0); // the norm's marker level: 84 − 76
        QVERIFY(g->ballY()[1].toDouble() < normLevel);
        // 2600 of 2000 is 98.8 units, so the top is at −14.8, above the card's zero line.
        QCOMPARE(g->ballY()[1].toDouble(), 84 - 2600 * 76.0 / 2000);
        // The curve goes above the norm's curve height (12) as well.
        bool above = false;
        // Ten units of margin rule out the random offsets, which stay at 0.14 or less here. The
        // day's own point is near −10.7.
        for (const auto& c : g->pathHolder()->commands())
            if (c.op == Drawing::Command::CurveTo && c.d < 12 - 10) above = true;
        QVERIFY(above);
    }

    // The span the card must show reaches the highest marker's centre and every point of the curve
    // (the fit can overshoot the highest day), and never less than the norm.
    void theSpanCoversTheWeek_data() {
        QTest::addColumn<Days>("water");
        QTest::addColumn<double>("highest"); // the highest day, in norms of 2000
        QTest::newRow("nothing recorded: the norm") << Days() << 0.0;
        QTest::newRow("under the norm: the norm") << Days{{"04.03", 1500}, {"05.03", 700}} << 0.75;
        QTest::newRow("three times the norm") << Days{{"04.03", 6000}, {"05.03", 0}} << 3.0;
        QTest::newRow("fifty times the norm") << Days{{"04.03", 1000}, {"05.03", 100000}} << 50.0;
    }
    void theSpanCoversTheWeek() {
        QFETCH(Days, water);
        QFETCH(double, highest);
        TestEnv env;
        Settings::setMaxDrunk(2000);
        storeWater(water);
        Offsets r;
        const StatGroup* g = open()->statItem()->gr1();
        QVERIFY(g->span() >= 76 * std::max(1.0, highest));
        // Starting at 12, the curve height of the norm, gives the smallest span, 88 − 12 = 76.
        // Anything higher up, which means a smaller y, widens it.
        double top = 12;
        for (const QVariant& y : g->ballY())
            top = std::min(top, y.toDouble() + 4); // a marker's centre
        for (const auto& c : g->pathHolder()->commands()) {
            if (c.op == Drawing::Command::MoveTo && std::isfinite(c.b)) top = std::min(top, c.b);
            // Control points count as well as end points, so an overshoot of the fit is inside the
            // measured span.
            if (c.op == Drawing::Command::CurveTo && std::isfinite(c.b)) top = std::min({top, c.b, c.d});
        }
        QCOMPARE(g->span(), 88 - top);
    }

    void unitPxIsTheRoomOverTheSpan() {
        TestEnv env;
        Settings::setMaxDrunk(2000);
        storeWater({{"04.03", 2000}});
        Offsets r;
        StatGroup* g = open()->statItem()->gr1();
        // Until a room is set the scale is 1. Afterwards it is the room divided by the span, so
        // three spans of room give 3.
        QCOMPARE(g->unitPx(), 1.0); // no room said yet
        g->setRoom(3 * g->span());
        QCOMPARE(g->unitPx(), 3.0);
    }

    // A resize spreads the columns and the curves over the new width with the offsets drawn when the
    // screen was built; the heights stay.
    void aResizeLaysTheSameChartsOutAgain() {
        TestEnv env;
        storeFood({{"04.03", 1200}, {"05.03", 2100}});
        Offsets r;
        StatView* v = open();
        const QVariantList ballY = v->statItem()->gr0()->ballY();
        v->resize(360); // the same width: nothing to do
        QCOMPARE(v->statItem()->gr0()->pathHolder()->clears(), 1);
        // 768 / 7 − 2 = 107.71 gives a step of 107. The count of 14 calls below shows that no new
        // offsets are drawn, so the curve keeps its shape in height.
        v->resize(768);
        QCOMPARE(v->step(), 107);
        QCOMPARE(r.calls, 14);
        for (StatGroup* g : {v->statItem()->gr0(), v->statItem()->gr1()}) {
            QCOMPARE(g->lineX()[6].toDouble(), 42.0 + 6 * 107);
            QCOMPARE(g->goalWidth(), 6.0 * 107);
            const auto& c = g->pathHolder()->commands();
            QCOMPARE(c[1].op, Drawing::Command::MoveTo);
            // The first day's point keeps its offset: the marker's centre (4 under its top) plus it.
            const int first = g == v->statItem()->gr0() ? 0 : 7;
            QVERIFY(std::fabs(c[1].b - (g->ballY()[0].toDouble() + 4 + r.nth(first))) < 1e-9);
        }
        QCOMPARE(v->statItem()->gr0()->ballY(), ballY);
    }
};

// The test needs no GUI application: curves are checked as recorded commands, not as pixels.
QTEST_GUILESS_MAIN(tst_StatView)
#include "tst_StatView.moc"
