/*
 * Runs the water screen inside a test app and checks what an added portion leaves behind. The
 * usual path is to set the daily norm and perhaps a stored record, push the view, set or type a
 * portion, run the add, then read the toast, the day's record and the diary. Records and diary are
 * read back from the shared stores, so the checks see what was saved and not only what the screen
 * holds. Time is a fake clock: animations, delayed resets and toasts move only when a test
 * advances it. The app's day is 05.03 throughout, and the tables rely on it.
 */
#include "TestEnv.h"

#include "Message.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/subprofile/WaterView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>
#include <cmath>

// Makes the type known to the meta-type system, through which addColumn stores table cells and
// QFETCH reads them back. It has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(WaterTaskVO)

namespace {
// Reads the stored diary afresh on each call and keeps its order, so a comparison with a list
// checks the number of entries and their sequence as well as the names.
QStringList diaryNames() {
    QStringList out;
    for (const ProductVO& p : Shared::PFCTaskSO().products)
        out << p.name;
    return out;
}
} // namespace

// A slot ending in _data fills the table for its namesake, which then runs once per row. Each test
// builds its own TestEnv before it touches settings or stores, because those are static and shared
// by the whole process.
class tst_WaterView : public QObject {
    Q_OBJECT
private slots:
    void opening() {
        TestEnv env;
        Navigator* nav = env.norvel->navigator();
        // A screen must lie underneath, or the back key at the end would have nothing to return
        // to.
        nav->push<PlaceholderView>(QStringLiteral("Трекер питания"), false, true);
        // Set by hand before the push so that the view's delayed reset to 0 can be seen.
        Norvel::backCounter = 1;
        auto* v = nav->push<WaterView>();
        QVERIFY(v->isSubScreen());
        QVERIFY(env.norvel->header()->isBack());
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Добавьте выпитое"));
        QCOMPARE(v->myWater()->value(), 250.0);
        // The two steps pin the delay exactly: at 499 ms the counter is still 1, at 500 ms it is
        // 0.
        env.clock.advance(499);
        QCOMPARE(Norvel::backCounter, 1);
        env.clock.advance(1);
        QCOMPARE(Norvel::backCounter, 0);
        env.norvel->backKey(); // a sub-screen: back returns
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Трекер питания"));
        QVERIFY(!qobject_cast<WaterView*>(nav->active()));
    }

    void leavingBeforeTheBackKeyResetIsHarmless() {
        TestEnv env;
        Navigator* nav = env.norvel->navigator();
        nav->push<PlaceholderView>(QStringLiteral("Трекер питания"), false, true);
        nav->push<WaterView>();
        env.norvel->header()->clickBackHandler();
        QCOMPARE(nav->depth(), 1);
        // Objects queued with deleteLater go only when their DeferredDelete event is handled.
        // Handling it here makes sure a view dropped that way is destroyed before its 500 ms are
        // up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Raised after the view was left: the reset must still arrive, and must not reach into the
        // departed screen.
        Norvel::backCounter = 1;
        env.clock.advance(500);
        QCOMPARE(Norvel::backCounter, 0);
    }

    // The record's arguments are capacity, drunk, maxDrunk and date. Capacity comes from the first
    // portion of the day, drunk is capped at the norm, and the diary entry holds only the amount
    // credited.
    void add_data() {
        QTest::addColumn<QList<WaterTaskVO>>("stored");
        QTest::addColumn<int>("norm");
        QTest::addColumn<double>("portion");
        QTest::addColumn<int>("shownBefore");   // the screen's copy once opened
        QTest::addColumn<WaterTaskVO>("today"); // today's record afterwards
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("diary");

        const QString drank = QStringLiteral("Вы выпили 250 мл.");
        const QString full = QStringLiteral("Вы уже выпили свою дневную норму");
        QTest::newRow("first add of the day")
            << QList<WaterTaskVO>() << 1800 << 250.0 << 0 << WaterTaskVO(250, 250, 1800, "05.03") << drank
            << QStringList({"250 мл. воды"});
        QTest::newRow("first add of the day, other days kept apart")
            << QList<WaterTaskVO>({WaterTaskVO(300, 900, 2000, "04.03")}) << 1800 << 250.0 << 0
            << WaterTaskVO(250, 250, 1800, "05.03") << drank << QStringList({"250 мл. воды"});
        // Capacity and toast keep the full 1000, while the total and the diary entry stop at the
        // norm of 800.
        QTest::newRow("a first portion above the norm")
            << QList<WaterTaskVO>() << 800 << 1000.0 << 0 << WaterTaskVO(1000, 800, 800, "05.03")
            << QStringLiteral("Вы выпили 1000 мл.") << QStringList({"800 мл. воды"});
        // 500 + 250 = 750. The record keeps its own 300 and 2000 although the portion is now 250
        // and the norm 1800.
        QTest::newRow("later add keeps capacity and maxDrunk")
            << QList<WaterTaskVO>({WaterTaskVO(300, 500, 2000, "05.03")}) << 1800 << 250.0 << 500
            << WaterTaskVO(300, 750, 2000, "05.03") << drank << QStringList({"250 мл. воды"});
        // 1700 + 250 = 1950 is capped at 1800, so only 1800 - 1700 = 100 is credited.
        QTest::newRow("1700 + 250 against 1800")
            << QList<WaterTaskVO>({WaterTaskVO(250, 1700, 1800, "05.03")}) << 1800 << 250.0 << 1700
            << WaterTaskVO(250, 1800, 1800, "05.03") << drank << QStringList({"100 мл. воды"});
        QTest::newRow("at the norm") << QList<WaterTaskVO>({WaterTaskVO(250, 1800, 1800, "05.03")}) << 1800
                                     << 250.0 << 1800 << WaterTaskVO(250, 1800, 1800, "05.03") << full
                                     << QStringList();
        // The screen shows 1800, but the stored 2000 is neither lowered nor given the new norm;
        // the add is refused as at the norm.
        QTest::newRow("stored total above a lowered norm")
            << QList<WaterTaskVO>({WaterTaskVO(250, 2000, 2132, "05.03")}) << 1800 << 250.0 << 1800
            << WaterTaskVO(250, 2000, 2132, "05.03") << full << QStringList();
        QTest::newRow("fraction cut off")
            << QList<WaterTaskVO>() << 1800 << 250.5 << 0 << WaterTaskVO(250, 250, 1800, "05.03") << drank
            << QStringList({"250 мл. воды"});
        // 99.9 becomes 99 everywhere; rounding would have given 100.
        QTest::newRow("fraction cut toward zero, not rounded")
            << QList<WaterTaskVO>() << 1800 << 99.9 << 0 << WaterTaskVO(99, 99, 1800, "05.03")
            << QStringLiteral("Вы выпили 99 мл.") << QStringList({"99 мл. воды"});
    }
    void add() {
        QFETCH(QList<WaterTaskVO>, stored);
        QFETCH(int, norm);
        QFETCH(double, portion);
        QFETCH(int, shownBefore);
        QFETCH(WaterTaskVO, today);
        QFETCH(QString, toast);
        QFETCH(QStringList, diary);
        TestEnv env;
        // The whole game record is read, changed and written back, so the other fields keep their
        // values.
        GameVO g = Shared::GameSO();
        g.waterTasks = stored;
        Shared::GameSO(g);
        Settings::setMaxDrunk(norm);
        const PFCTaskVO before = Shared::PFCTaskSO();
        Settings::needUpdateWater = false;

        auto* v = env.norvel->navigator()->push<WaterView>();
        QCOMPARE(v->drunk(), shownBefore);
        QCOMPARE(Shared::GameSO().waterTasks, stored); // opening caps the screen's copy only
        // setValue neither snaps to the step of 50 nor applies the stepper's bounds, which is how
        // fractions such as 99.9 reach the add.
        v->myWater()->setValue(portion);
        v->addButton()->tap(10, 10);
        QVERIFY(!Settings::needUpdateWater); // the action waits for the press animation
        env.clock.advance(300);

        QCOMPARE(env.norvel->toastMessage(), toast);
        QVERIFY(Settings::needUpdateWater);
        // The default record stands in for a missing one, so a lost save fails the comparison
        // instead of dereferencing an empty optional.
        QCOMPARE(env.norvel->gameModel()->findWaterTaskByDate("05.03").value_or(WaterTaskVO()), today);
        // The bool counts as 1 when today has no record yet: one record of 04.03 gives 1 + 1 = 2,
        // one of 05.03 stays at 1. Looking at the first record is enough, since no row stores more
        // than one.
        QCOMPARE(Shared::GameSO().waterTasks.size(),
                 stored.size() + (stored.isEmpty() || stored[0].date != "05.03"));
        QCOMPARE(diaryNames(), diary);
        // Water entries carry their amount in the name alone; a value in the nutrient fields or
        // the weight would disturb the day's sums.
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            QVERIFY(p.kkal == 0 && p.fat == 0 && p.protaine == 0 && p.carbone == 0 && p.weight == 0 &&
                    p.date == "05.03");
        QCOMPARE(Shared::PFCTaskSO().pfc.size(), before.pfc.size()); // no totals for water
    }

    // The toast of what was drunk stays as it is; when the norm capped the portion a second toast
    // follows it and names what was credited, which is what the entry holds.
    void aCappedPortionIsFollowedByWhatWasCredited_data() {
        QTest::addColumn<int>("drunkBefore");
        QTest::addColumn<int>("norm");
        QTest::addColumn<double>("portion");
        QTest::addColumn<QString>("then"); // the toast once the first has shown
        QTest::newRow("1700 + 250 against 1800") << 1700 << 1800 << 250.0 << WaterView::creditedText(100);
        QTest::newRow("a first portion above the norm") << 0 << 800 << 1000.0 << WaterView::creditedText(800);
        QTest::newRow("not capped: nothing follows") << 1000 << 1800 << 250.0 << "Вы выпили 250 мл.";
    }
    void aCappedPortionIsFollowedByWhatWasCredited() {
        QFETCH(int, drunkBefore);
        QFETCH(int, norm);
        QFETCH(double, portion);
        QFETCH(QString, then);
        TestEnv env;
        Settings::setMaxDrunk(norm);
        // 0 means no record at all, so that row takes the path of a day's first add.
        if (drunkBefore)
            env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, drunkBefore, norm, "05.03"));
        auto* v = env.norvel->navigator()->push<WaterView>();
        v->myWater()->setValue(portion);
        // Called directly, the handler acts at once, without the button's press animation.
        v->addHandler();
        QCOMPARE(env.norvel->toastMessage(), "Вы выпили " + QString::number(int(portion)) + " мл.");
        env.clock.advance(Message::SHORT_MS);
        QCOMPARE(env.norvel->toastMessage(), then);
        // In the uncapped row the text is still the first toast's, but the toast is hidden;
        // visibility is what tells "nothing followed" from a second toast.
        QCOMPARE(env.norvel->toastVisible(), then != QStringLiteral("Вы выпили 250 мл."));
    }

    void anotherMessageIsNotReplacedByTheCreditedAmount() {
        TestEnv env;
        Settings::setMaxDrunk(1800);
        env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, 1700, 1800, "05.03"));
        auto* v = env.norvel->navigator()->push<WaterView>();
        // The first add reaches 1800 and credits 100, so a second toast is due. The next add
        // reports the full norm before that moment, and its message has to survive.
        v->addHandler();
        v->addHandler();
        env.clock.advance(Message::SHORT_MS);
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Вы уже выпили свою дневную норму"));
    }

    // A portion typed past a bound is what the field shows once the add commits it, and what is drunk.
    void aTypedPortionOutOfRangeIsShownAsCredited_data() {
        // The stepper runs from 50 to 1000: typed values below it become 50, values above it 1000.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("−500") << "-500"
                              << "Вы выпили 50 мл.";
        QTest::newRow("0") << "0"
                           << "Вы выпили 50 мл.";
        QTest::newRow("5000") << "5000"
                              << "Вы выпили 1000 мл.";
    }
    void aTypedPortionOutOfRangeIsShownAsCredited() {
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        TestEnv env;
        Settings::setMaxDrunk(1800);
        auto* v = env.norvel->navigator()->push<WaterView>();
        QSignalSpy shown(v->myWater(), &NumericStepper::committed);
        // Typed text stays pending, with typed() true, until the add commits it.
        v->myWater()->textEdited(typed);
        QVERIFY(v->myWater()->typed());
        v->addHandler();
        QCOMPARE(shown.size(), 1); // the look drops the typed text for the value in force
        QVERIFY(!v->myWater()->typed());
        QCOMPARE(env.norvel->toastMessage(), toast);
        QCOMPARE(toast, "Вы выпили " + v->myWater()->displayText() + " мл.");
    }

    // From 1300 the total goes to 1550 and then exactly 1800. The second add meets the norm
    // without being capped, so both entries hold the full 250; the third is refused and leaves no
    // entry.
    void addsCarryTheScreensTotalForwardUpToTheNorm() {
        TestEnv env;
        Settings::setMaxDrunk(1800);
        env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, 1300, 1800, "05.03"));
        auto* v = env.norvel->navigator()->push<WaterView>();
        v->addHandler();
        QCOMPARE(v->drunk(), 1550);
        v->addHandler();
        QCOMPARE(v->drunk(), 1800);
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Вы выпили 250 мл."));
        v->addHandler();
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Вы уже выпили свою дневную норму"));
        QCOMPARE(env.norvel->gameModel()->findWaterTaskByDate("05.03")->drunk, 1800);
        QCOMPARE(diaryNames(), QStringList({"250 мл. воды", "250 мл. воды"}));
        // Reopening the stores checks that the total was really saved; value(0) gives a default
        // record, not a crash, should the list be empty.
        env.reopenStores();
        QCOMPARE(Shared::GameSO().waterTasks.value(0), WaterTaskVO(250, 1800, 1800, "05.03"));
    }

    void aHugeTypedPortionCapsWithoutOverflow() {
        TestEnv env;
        Settings::setMaxDrunk(1800);
        env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, 1000, 1800, "05.03"));
        auto* v = env.norvel->navigator()->push<WaterView>();
        // The largest 32-bit int: added to the 1000 already drunk in plain int arithmetic it would
        // overflow, so the portion has to be limited before the sum.
        v->myWater()->textEdited(QStringLiteral("2147483647"));
        v->addHandler();
        QCOMPARE(v->drunk(), 1800);
        QCOMPARE(env.norvel->gameModel()->findWaterTaskByDate("05.03")->drunk, 1800);
    }

    void aPortionThatIsNotPositiveIsRefusedAndNothingStored_data() {
        QTest::addColumn<double>("portion");
        QTest::newRow("0 ml") << 0.0;
        QTest::newRow("0.9 ml cuts to 0") << 0.9;
        QTest::newRow("−500 ml") << -500.0;
        // Every ordered comparison with NaN is false and converting it to int is undefined, so a
        // bare "less than or equal to zero" test would let it through.
        QTest::newRow("not a number") << double(NAN);
    }
    void aPortionThatIsNotPositiveIsRefusedAndNothingStored() {
        QFETCH(double, portion);
        TestEnv env;
        Settings::setMaxDrunk(1800);
        auto* v = env.norvel->navigator()->push<WaterView>();
        v->myWater()->setValue(portion);
        v->addHandler();
        QCOMPARE(env.norvel->toastMessage(), WaterView::NO_PORTION);
        QCOMPARE(v->drunk(), 0);
        // A refusal must not even create an empty record for today.
        QVERIFY(Shared::GameSO().waterTasks.isEmpty());
        QVERIFY(diaryNames().isEmpty());
    }

    // Deleting the entries of a day gives back exactly what they credited.
    void theEntriesOfADaySumToItsTotal() {
        TestEnv env;
        Settings::setMaxDrunk(2930);
        auto* v = env.norvel->navigator()->push<WaterView>();
        // With a norm of 2930 the portions credit 580, then 2930 - 580 = 2350, then nothing, which
        // leaves two entries.
        for (double portion : {580.0, 9999.0, 250.0}) {
            v->myWater()->setValue(portion);
            v->addHandler();
        }
        QCOMPARE(diaryNames(), QStringList({"580 мл. воды", "2350 мл. воды"}));
        // Amounts are read back out of the entries, so the name format and waterAmount have to
        // agree.
        double listed = 0;
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            listed += Diary::waterAmount(p);
        QCOMPARE(listed, double(env.norvel->gameModel()->findWaterTaskByDate("05.03")->drunk));
    }

    void portionStepperSteps() {
        TestEnv env;
        WaterView v;
        NumericStepper* s = v.myWater();
        QCOMPARE(s->minimum(), 50.0);
        QCOMPARE(s->maximum(), 1000.0);
        QCOMPARE(s->snapInterval(), 50.0);
        // Released before the clock moves, so the press counts as a single step: 250 + 50 = 300.
        s->pressInc();
        s->release();
        QCOMPARE(s->value(), 300.0);
    }
};

// A main with a core application only, no GUI. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_WaterView)
#include "tst_WaterView.moc"
