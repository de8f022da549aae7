/*
 * Checks the numbers, labels, rings and buttons of PFCWidget against stores and a clock that the
 * test controls. A test builds a TestEnv, fills the stores, then draws the widget and moves the
 * clock forward so that its animations play; RingProbe then reads the angle and colour of a ring.
 * Later changes reach the widget through refresh(), which acts on two static flags in Settings.
 * Data meant for the first drawing must therefore be stored before the widget is created, and
 * later data needs a raised flag.
 */
#include "RingProbe.h"
#include "TestEnv.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "views/Navigator.h"
#include "views/items/PFCWidget.h"
#include "views/ui/Header.h"

#include <QtTest>
#include <stdexcept>

namespace {
const QString TODAY = QStringLiteral("05.03"); // TestEnv's clock: 5 March, 12:00
const QString YESTERDAY = QStringLiteral("04.03");

// Protein comes before fat here, while the target lists below put fat before proteins.
ProductVO entry(double kkal, double prot, double fat, double carb, const QString& day) {
    return ProductVO(QStringLiteral("Гречка"), kkal, prot, fat, carb, 100, day);
}

// The widget drawn and every animation run to its end.
struct Drawn {
    // Create it after filling the stores, because created() starts the drawing at once. The five
    // seconds outlast the animations, so labels and rings can be read as final.
    explicit Drawn(TestEnv& env) : env(env) {
        w.created();
        env.clock.advance(5000);
    }
    TestEnv& env;
    PFCWidget w;
};
} // namespace

class tst_PFCWidget : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test and each data row. The flags are static, so one left
    // raised by a failed test would otherwise leak into the next.
    void init() {
        Settings::needUpdateKkal = false;
        Settings::needUpdateWater = false;
    }

    void defaultsWithNoStoredConfiguration() {
        TestEnv env;
        Drawn d(env);
        QCOMPARE(d.w.kkal(), 1509);
        QCOMPARE(d.w.fat(), 33);
        QCOMPARE(d.w.proteins(), 113);
        QCOMPARE(d.w.carbs(), 188);
        QCOMPARE(d.w.kNL.text(), QStringLiteral("1509 ккал"));
        QCOMPARE(d.w.fNL.text(), QStringLiteral("33 г"));
        QCOMPARE(d.w.pNL.text(), QStringLiteral("113 г"));
        QCOMPARE(d.w.cNL.text(), QStringLiteral("188 г"));
        QCOMPARE(d.w.wNL.text(), QStringLiteral("2132 мл"));
        // Drawing also publishes the water norm through Settings, so the label and the shared
        // value have to agree.
        QCOMPARE(Settings::maxDrunk(), 2132);
        for (TextLabel* l : {&d.w.kDL, &d.w.fDL, &d.w.pDL, &d.w.cDL, &d.w.wDL})
            QCOMPARE(l->text(), QStringLiteral("0 "));
        // With no stored user the verbs take the feminine form; maleUser() covers the masculine
        // one.
        QCOMPARE(d.w.waterLabel(), QStringLiteral("+ Выпила"));
        QCOMPARE(d.w.forkLabel(), QStringLiteral("+ Съела"));
        // Nothing was written while drawing.
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO());
    }

    void storedConfiguration_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kkal");
        // Order of the list: calories, fat, proteins, carbs.
        QTest::addColumn<QList<int>>("targets");
        QTest::newRow("preset in force") << FPCConfigVO::SLIMMING << 1207 << QList<int>{1207, 40, 90, 120};
        QTest::newRow("any type with kcal")
            << QStringLiteral("OTHER") << 1207 << QList<int>{1207, 40, 90, 120};
        // A configuration counts only with a type and calories above 0. Otherwise all four targets
        // fall back to the defaults, so the stored 40, 90 and 120 are dropped as well.
        QTest::newRow("kcal 0 is ignored") << FPCConfigVO::MANUAL << 0 << QList<int>{1509, 33, 113, 188};
        QTest::newRow("empty type is ignored") << QString() << 1207 << QList<int>{1509, 33, 113, 188};
    }
    void storedConfiguration() {
        QFETCH(QString, type);
        QFETCH(int, kkal);
        QFETCH(QList<int>, targets);
        TestEnv env;
        Shared::FPCConfigSO(FPCConfigVO(type, kkal, 40, 30, 90, 30, 120, 40));
        Drawn d(env);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QList<int>{d.w.kkal(), d.w.fat(), d.w.proteins(), d.w.carbs()}), targets);
        QCOMPARE(d.w.kNL.text(), QString::number(targets[0]) + QStringLiteral(" ккал"));
    }

    void maleUser() {
        TestEnv env;
        GameVO g = Shared::GameSO();
        g.addUserParam(80, 180, 30, QStringLiteral("male"), 1.55);
        // g is a copy, so the change takes effect only once it is stored back, and that has to
        // precede the drawing.
        Shared::GameSO(g);
        Drawn d(env);
        QCOMPARE((QList<int>{d.w.kkal(), d.w.fat(), d.w.proteins(), d.w.carbs()}),
                 (QList<int>{2879, 63, 215, 359}));
        QCOMPARE(Settings::maxDrunk(), 2930);
        QCOMPARE(d.w.wNL.text(), QStringLiteral("2930 мл"));
        QCOMPARE(d.w.waterLabel(), QStringLiteral("+ Выпил"));
        QCOMPARE(d.w.forkLabel(), QStringLiteral("+ Съел"));
    }

    void todaysSumsTruncateAtEveryAddition() {
        TestEnv env;
        Diary::add(entry(10.6, 1.5, 2.5, 3.5, TODAY));
        // Neither yesterday's food nor the water entry below may add to today's sums.
        Diary::add(entry(500, 50, 50, 50, YESTERDAY));
        Diary::add(Diary::waterEntry(250, TODAY));
        Diary::add(entry(10.6, 1.5, 2.5, 3.5, TODAY));
        Drawn d(env);
        // The running sum loses its fraction each time: 10.6 becomes 10, then 20.6 becomes 20.
        // Truncating only at the end would give 21, and likewise 3, 5 and 7 for the three labels
        // below.
        QCOMPARE(d.w.kDL.text(), QStringLiteral("20 "));
        QCOMPARE(d.w.pDL.text(), QStringLiteral("2 "));
        QCOMPARE(d.w.fDL.text(), QStringLiteral("4 "));
        QCOMPARE(d.w.cDL.text(), QStringLiteral("6 "));
        // 20 * 360 / 1509 is 4.77, and the angle is cut down to whole degrees.
        QCOMPARE(RingProbe::degrees(*d.w.kkalProgress()), 4); // 20 of 1509
        QCOMPARE(RingProbe::color(*d.w.kkalProgress()), 0x86D27Bu);
    }

    void eatingOverTheTargetFillsTheRingOnly() {
        TestEnv env;
        Diary::add(entry(2000, 0, 0, 0, TODAY));
        Drawn d(env);
        // The angle stops at a full circle while the label goes on showing the real amount.
        QCOMPARE(RingProbe::degrees(*d.w.kkalProgress()), 360);
        QCOMPARE(d.w.kDL.text(), QStringLiteral("2000 "));
    }

    void drunkTodayFromTheWaterRecord() {
        TestEnv env;
        GameModel gm;
        // Yesterday's larger amount shows that the record is chosen by date; today's must not be
        // added to it or replaced by it.
        gm.updateWaterTaskByDate(WaterTaskVO(250, 1000, 2132, YESTERDAY));
        gm.updateWaterTaskByDate(WaterTaskVO(250, 750, 2132, TODAY));
        Drawn d(env);
        QCOMPARE(d.w.wDL.text(), QStringLiteral("750 "));
        // 750 * 360 / 2132 is 126.6, cut to 126.
        QCOMPARE(RingProbe::degrees(*d.w.waterProgress()), 126); // 750 of 2132
        QCOMPARE(RingProbe::color(*d.w.waterProgress()), 0x3FD2E4u);
    }

    void firstDrawing() {
        TestEnv env;
        // Drawn would run the animations to their end, so the widget is created directly and the
        // clock is moved in steps.
        PFCWidget w;
        w.created();
        // Grey full rings after 200 and 600 ms, each turned once to start at 12 o'clock.
        env.clock.advance(199);
        // clears() tells whether a ring has begun drawing: still 0 one millisecond before its
        // start, then 1.
        QCOMPARE(w.kkalBackground()->clears(), 0);
        env.clock.advance(1);
        QCOMPARE(w.kkalBackground()->clears(), 1);
        QCOMPARE(w.kkalProgress()->clears(), 1); // the calories ring also starts at 200 ms
        QCOMPARE(w.waterProgress()->clears(), 0);
        env.clock.advance(200);
        // The water ring starts at 400 ms, between the two grey backgrounds.
        QCOMPARE(w.waterProgress()->clears(), 1);
        QCOMPARE(w.waterBackground()->clears(), 0);
        env.clock.advance(200);
        QCOMPARE(w.waterBackground()->clears(), 1);
        env.clock.advance(5000);
        QCOMPARE(RingProbe::degrees(*w.kkalBackground()), 360);
        QCOMPARE(RingProbe::degrees(*w.waterBackground()), 360);
        QCOMPARE(RingProbe::color(*w.kkalBackground()), 0xBBBBBBu);
        QCOMPARE(RingProbe::color(*w.waterBackground()), 0xCCCCCCu);
        for (Drawing* r : {w.kkalBackground(), w.waterBackground(), w.kkalProgress(), w.waterProgress()}) {
            QCOMPARE(r->rotation(), -90.0);
            QCOMPARE(r->y(), 121.0);
        }
    }

    void refreshRedrawsWithoutTurningAgain() {
        TestEnv env;
        Drawn d(env);
        // Added after the first drawing, so only refresh() can bring it to the screen.
        Diary::add(entry(754.5, 0, 0, 0, TODAY));
        Settings::needUpdateKkal = true;
        d.w.refresh();
        // The flag drops as soon as refresh() returns, without waiting for the animation.
        QVERIFY(!Settings::needUpdateKkal);
        QCOMPARE(d.w.kDL.text(), QStringLiteral("0 ")); // counts up again from 0
        env.clock.advance(5000);
        QCOMPARE(d.w.kDL.text(), QStringLiteral("754 "));
        QCOMPARE(RingProbe::degrees(*d.w.kkalProgress()), 179); // 754 of 1509
        // Same rotation and height as after the first drawing: a redraw must not apply the turn or
        // the shift a second time.
        QCOMPARE(d.w.kkalProgress()->rotation(), -90.0);
        QCOMPARE(d.w.kkalProgress()->y(), 121.0);
    }

    void refreshFlagsAfterAFailure_data() {
        QTest::addColumn<bool>("water");
        QTest::addColumn<bool>("kcal");
        QTest::addColumn<QString>("failing"); // which read throws
        QTest::addColumn<bool>("waterAfter");
        QTest::addColumn<bool>("kcalAfter");
        QTest::newRow("all well") << true << true << "" << false << false;
        // Water is refreshed first, and when its read throws, the calories flag stays raised too,
        // so nothing requested is lost.
        QTest::newRow("water fails: both stay") << true << true << "game" << true << true;
        // Water has finished by then, so its flag stays down and only the calories are left to
        // retry.
        QTest::newRow("calories fail: water done") << true << true << "diary" << false << true;
        QTest::newRow("calories alone fail") << false << true << "config" << false << true;
        // The reader would throw if called, so an empty trace shows that refresh() reads nothing
        // when no flag is up.
        QTest::newRow("nothing raised, nothing read") << false << false << "game" << false << false;
    }
    void refreshFlagsAfterAFailure() {
        QFETCH(bool, water);
        QFETCH(bool, kcal);
        QFETCH(QString, failing);
        QFETCH(bool, waterAfter);
        QFETCH(bool, kcalAfter);
        TestEnv env;
        Drawn d(env);
        auto boom = [] { return std::runtime_error("store unreadable"); };
        // Readers are replaced only after the first drawing has succeeded. The return type is
        // spelled out because a body that only throws would be deduced as void.
        if (failing == "game") d.w.readGame = [&]() -> GameVO { throw boom(); };
        if (failing == "config") d.w.readConfig = [&]() -> FPCConfigVO { throw boom(); };
        if (failing == "diary") d.w.readDiary = [&]() -> PFCTaskVO { throw boom(); };
        Settings::needUpdateWater = water;
        Settings::needUpdateKkal = kcal;
        TraceCapture trace;
        // The exception must not leave refresh(); it ends up in the trace, and the flags record
        // what is still to do.
        d.w.refresh();
        QCOMPARE(Settings::needUpdateWater, waterAfter);
        QCOMPARE(Settings::needUpdateKkal, kcalAfter);
        // The message is expected exactly when some flag is still raised.
        QCOMPARE(trace.contains(QStringLiteral("store unreadable")), waterAfter || kcalAfter);
        // The next refresh with a readable store catches up.
        d.w.readGame = [] { return Shared::GameSO(); };
        d.w.readConfig = [] { return Shared::FPCConfigSO(); };
        d.w.readDiary = [] { return Shared::PFCTaskSO(); };
        d.w.refresh();
        QVERIFY(!Settings::needUpdateWater && !Settings::needUpdateKkal);
    }

    void refreshSetsTheWaterNormFromTheStoredRecord() {
        TestEnv env;
        Drawn d(env);
        // Changed after the drawing, which had set the norm to 2132, so 2264 can only come from
        // the refresh.
        GameModel().userParam(1.725, 0, 0, 0, QString());
        Settings::needUpdateWater = true;
        d.w.refresh();
        QCOMPARE(Settings::maxDrunk(), 2264);
        // The shared norm is right at once, but the label is read only after its animation has
        // ended.
        env.clock.advance(5000);
        QCOMPARE(d.w.wNL.text(), QStringLiteral("2264 мл"));
    }

    void buttonsOpenTheirScreensAndLog_data() {
        QTest::addColumn<bool>("water");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::newRow("drink") << true << "Добавьте выпитое"
                               << "water";
        QTest::newRow("eat") << false << "Добавьте съеденное"
                             << "eating";
    }
    void buttonsOpenTheirScreensAndLog() {
        QFETCH(bool, water);
        QFETCH(QString, title);
        QFETCH(QString, action);
        TestEnv env;
        env.start();
        env.clock.advance(5000);
        // Start-up events are dropped so that the count below covers just the drawing and the
        // button. The depth is taken after start-up for the same reason.
        env.tracker->events.clear();
        const int depth = env.norvel->navigator()->depth();
        Drawn d(env);
        if (water)
            d.w.openWater();
        else
            d.w.openAddEaten();
        QCOMPARE(env.norvel->navigator()->depth(), depth + 1);
        QVERIFY(env.norvel->header()->isBack());
        QCOMPARE(env.norvel->header()->text(), title);
        // Exactly one event: drawing the widget logs nothing, and a press is logged once.
        QCOMPARE(env.tracker->events.size(), size_t(1));
        QCOMPARE(env.tracker->events[0].first, QStringLiteral("layout"));
        QCOMPARE(env.tracker->events[0].second, action);
    }
};

QTEST_GUILESS_MAIN(tst_PFCWidget)
#include "tst_PFCWidget.moc"
