/*
 * Checks the food tracker screen against a hand-moved clock: when its widget appears, when the
 * first-run hint shows and goes, and how the screen catches up after another one covered it. The
 * screen is kept alive, so coming back meets the same object, and Settings::needUpdateKkal tells
 * it that the diary has changed. Each test starts the environment and lets five seconds pass
 * before it opens the tracker.
 */
#include "Message.h"
#include "TestEnv.h"
#include "model/Diary.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/TrackerView.h"
#include "views/items/PFCWidget.h"
#include "views/ui/Header.h"

#include <QtTest>

namespace {
TrackerView* openTracker() {
    return qobject_cast<TrackerView*>(ScreenTable::push(Settings::TASK_VIEW));
}
} // namespace

class tst_TrackerView : public QObject {
    Q_OBJECT
private slots:
    // The flags are static and would carry over from one test to the next, so each test begins
    // with nothing to update.
    void init() {
        Settings::needUpdateKkal = false;
        Settings::needUpdateWater = false;
    }

    void opening() {
        TestEnv env;
        env.start();
        env.clock.advance(5000);
        Norvel::backCounter = 1;
        TrackerView* t = openTracker();
        QVERIFY(t);
        QVERIFY(t->keepAlive());
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Трекер питания"));
        QCOMPARE(Norvel::backCounter, 0);
        env.clock.advance(399);
        // The widget is made 400 ms after opening, so it must be missing at 399 and there at 400.
        // Code that needs widget() has to wait that long.
        QVERIFY(!t->widget());
        env.clock.advance(1);
        QVERIFY(t->widget());
        env.clock.advance(5000);
        QCOMPARE(t->widget()->kNL.text(), QStringLiteral("1509 ккал"));
    }

    void theHintShowsOnce() {
        TestEnv env;
        env.start();
        env.clock.advance(5000);
        QVERIFY(Shared::FirstRunSO().firstRunTasks);
        openTracker();
        env.clock.advance(999);
        // Another toast may be up at this moment; what must not show before the full second is the
        // hint itself.
        QVERIFY(!env.norvel->toastVisible() || env.norvel->toastMessage() != Message::FirstRunTasks);
        env.clock.advance(1);
        QVERIFY(env.norvel->toastVisible());
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Укажите свой рацион"));
        // The long form: still up just before 3 s.
        env.clock.advance(2999);
        QVERIFY(env.norvel->toastVisible());
        env.clock.advance(1);
        QVERIFY(!env.norvel->toastVisible());
        // Reopening the stores shows that the cleared flag was written down. The second opening
        // then brings no toast in five seconds.
        env.reopenStores();
        QVERIFY(!Shared::FirstRunSO().firstRunTasks);

        openTracker();
        env.clock.advance(5000);
        QVERIFY(!env.norvel->toastVisible());
    }

    void comingBackCatchesUp() {
        TestEnv env;
        env.start();
        env.clock.advance(5000);
        TrackerView* t = openTracker();
        env.clock.advance(5000);
        t->widget()->openAddEaten();
        QCOMPARE(env.norvel->navigator()->active() != t, true);
        Diary::add(ProductVO(QStringLiteral("Сыр"), 350, 25, 27, 0, 100, QStringLiteral("05.03")));
        // The product is added straight to the diary instead of through the add screen, so the
        // test raises the flag itself. The tracker must lower it on return.
        Settings::needUpdateKkal = true;
        env.norvel->header()->clickBackHandler();
        QCOMPARE(env.norvel->navigator()->active(), t);
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Трекер питания"));
        QVERIFY(!Settings::needUpdateKkal);
        // The figure does not jump: it still reads 0 right after the return and has reached 350
        // five seconds later.
        QCOMPARE(t->widget()->kDL.text(), QStringLiteral("0 "));
        env.clock.advance(5000);
        QCOMPARE(t->widget()->kDL.text(), QStringLiteral("350 "));
        QCOMPARE(t->widget()->fDL.text(), QStringLiteral("27 "));
    }
};

QTEST_GUILESS_MAIN(tst_TrackerView)
#include "tst_TrackerView.moc"
