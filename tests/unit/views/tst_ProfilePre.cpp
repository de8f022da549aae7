/*
 * Checks the profile screen shown at first start, its one-time hint, and that a changed profile
 * reaches a tracker opened later. The app's timers are stepped by hand through env.clock, and the
 * two screens meet in the stored settings, not in a direct call.
 */
#include "Message.h"
#include "TestEnv.h"
#include "views/Navigator.h"
#include "views/ProfilePre.h"
#include "views/ScreenTable.h"
#include "views/TrackerView.h"
#include "views/items/PFCWidget.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>

class tst_ProfilePre : public QObject {
    Q_OBJECT
private slots:
    void firstStartOpensTheProfileWithItsHint() {
        TestEnv env;
        // Set before start(), which opens the screen that resets it to 0.
        Norvel::backCounter = 1;
        env.start();
        auto* pre = qobject_cast<ProfilePre*>(env.norvel->navigator()->active());
        QVERIFY(pre);
        QVERIFY(pre->keepAlive());
        QVERIFY(pre->panel());
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Профайл"));
        QCOMPARE(Norvel::backCounter, 0);
        env.clock.advance(999);
        QVERIFY(!env.norvel->toastVisible());
        env.clock.advance(1);
        QVERIFY(env.norvel->toastVisible());
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Укажите свои параметры"));
        env.clock.advance(2999);
        QVERIFY(env.norvel->toastVisible()); // the long form
        // Reopened so that the flags are read from what was saved.
        env.reopenStores();
        const FirstRunVO f = Shared::FirstRunSO();
        QVERIFY(!f.firstRun && !f.firstRunProfile);
        QVERIFY(f.firstRunTasks && f.firstRunNews); // the other hints stay to come

        // Lets the first toast run out, so that one seen after the second opening could only be a
        // repeat.
        env.clock.advance(5000);
        ScreenTable::push(Settings::PROFILE_VIEW);
        env.clock.advance(5000);
        QVERIFY(!env.norvel->toastVisible());
    }

    void aProfileChangeShowsInATrackerOpenedAfterwards() {
        TestEnv env;
        env.start();
        env.clock.advance(5000);
        auto* pre = qobject_cast<ProfilePre*>(env.norvel->navigator()->active());
        QVERIFY(pre);
        ProfileView* v = pre->panel();
        v->male->tap(1, 1);
        env.clock.advance(300);
        v->myWeight->pressInc(); // 57 kg
        v->myWeight->release();
        v->btn11->tap(1, 1);
        env.clock.advance(300);

        auto* t = qobject_cast<TrackerView*>(ScreenTable::push(Settings::TASK_VIEW));
        QVERIFY(t);
        // The profile lies directly beneath the tracker, which is on top.
        QCOMPARE(env.norvel->navigator()->at(env.norvel->navigator()->depth() - 2), pre); // kept alive
        env.clock.advance(5000);
        PFCWidget* w = t->widget();
        QCOMPARE(w->waterLabel(), QStringLiteral("+ Выпил"));
        QCOMPARE(w->forkLabel(), QStringLiteral("+ Съел"));
        // Male, 57 kg: 1501.9 × 1.1 = 1652.09 → 1652; SLIMMING stores 1321.6 → 1321.
        QCOMPARE(w->kkal(), 1321);
        // These agree with 30, 30 and 40 percent of 1321 at 9, 4 and 4 kcal per gram, cut to whole
        // grams: 44.03, 99.08 and 132.1.
        QCOMPARE(w->fat(), 44);
        QCOMPARE(w->proteins(), 99);
        QCOMPARE(w->carbs(), 132);
        QCOMPARE(w->wNL.text(), QStringLiteral("2160 мл"));
        QCOMPARE(Settings::maxDrunk(), 2160);
    }
};

QTEST_GUILESS_MAIN(tst_ProfilePre)
#include "tst_ProfilePre.moc"
