/*
 * Drives the application object through start-up, back key, swipes, toasts and prompts, with
 * TestEnv supplying the clock, screen, tracker, opened addresses and exit count. Time moves only
 * through env.clock, so delays are checked to the millisecond. Much of the state, such as
 * Norvel::backCounter, Norvel::TEST and the Settings values, is static, so the order of steps
 * within a test matters. Two small fake screens show how a screen on top changes what the back key
 * and a swipe do.
 */
#include "Message.h"
#include "SkinSettings.h"
#include "TestEnv.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/ScreenTable.h"
#include "views/ui/Header.h"
#include "views/ui/SwipeMenu.h"

#include <QtTest>

namespace {
// A sub-screen that sets the back counter to 0 a while after it opens, as the water screen does.
class SubScreen : public Screen {
public:
    QString look() const override { return QStringLiteral("PlaceholderView"); }
    bool isSubScreen() const override { return true; }
    // The 500 ms run on the scheduler that env.clock moves. Tests choose how long to keep the
    // screen open to fall before or after this reset.
    void created() override {
        Norvel::Instance()->header()->setBack();
        Platform::scheduler().after(500, [] { Norvel::backCounter = 0; });
    }
};

// The single news screen takes horizontal swipes itself.
class GalleryScreen : public Screen {
    Q_OBJECT
public:
    QString look() const override { return QStringLiteral("PlaceholderView"); }
    // Callable by name through the meta-object, which is why this screen needs Q_OBJECT. It
    // records each offset, so a test sees exactly which swipes were passed on.
    Q_INVOKABLE void Animation(double offset) { swipes << offset; }
    QList<double> swipes;
};

const QString EXIT_TOAST = QStringLiteral("Для выхода нажмите ещё раз");

// A bare object will do: the tests look only at how many were made and whether one is showing.
class RatePopUp : public QObject {};
} // namespace

class tst_Norvel : public QObject {
    Q_OBJECT
private slots:
    void startupOrder() {
        TestEnv env;
        TraceCapture trace;
        env.start();
        // The whole list is compared, so a step that is added, dropped or moved fails here.
        QCOMPARE(env.norvel->startupLog, (QStringList{"trace", "tracker", "gcm", "vk", "keys", "screen",
                                                      "rateTimer", "transitions", "recipes", "menu"}));
        // value(0) gives an empty string if nothing was traced, so the comparison fails where an
        // index would be out of range.
        QCOMPARE(trace.lines.value(0), QStringLiteral("INIT NORVEL PRO 8"));
        QVERIFY(env.norvel->gcm());
        QVERIFY(env.norvel->VK());
        QVERIFY(env.norvel->recipeLinks());
        QCOMPARE(env.norvel->navigator()->pushDirection, SkinSettings::DIRECTION_LEFT);
        QCOMPARE(env.norvel->navigator()->popDirection, SkinSettings::DIRECTION_RIGHT);
        QCOMPARE(env.norvel->navigator()->duration, 220);
        QCOMPARE(Norvel::Instance(), env.norvel.get());
    }

    void testSwitchStopsPushAndAnalytics() {
        TestEnv env;
        // Set before start(), because the push step is decided during start-up.
        Norvel::TEST = true;
        env.start();
        QVERIFY(!env.norvel->gcm());
        QVERIFY(!env.norvel->startupLog.contains("gcm"));
        const size_t before = env.tracker->events.size();
        env.norvel->analytic("btn", "allow");
        QCOMPARE(env.tracker->events.size(), before);
        // The switch is looked at on each call: the same running object reports the event as soon
        // as it is off. This also puts the static flag back for the tests that follow.
        Norvel::TEST = false;
        env.norvel->analytic("btn", "allow");
        QCOMPARE(env.tracker->events.back(), std::make_pair(QStringLiteral("btn"), QStringLiteral("allow")));
    }

    void analyticFailureIsTraced() {
        TestEnv env;
        env.start();
        // Set only after start(), so the failure belongs to the one call below. That call returns
        // normally and the error ends up in the trace.
        env.tracker->failWith = "offline";
        TraceCapture trace;
        env.norvel->analytic("rate", "5");
        QVERIFY(trace.contains("offline"));
    }

    void density_data() {
        QTest::addColumn<int>("density"); // 0: cannot be read
        QTest::addColumn<int>("ration");
        QTest::newRow("120") << 120 << 2;
        QTest::newRow("160") << 160 << 1;
        QTest::newRow("240") << 240 << 1;
        QTest::newRow("320") << 320 << 1;
        QTest::newRow("480") << 480 << 2;
        QTest::newRow("640") << 640 << 1;
        QTest::newRow("unreadable") << 0 << 1;
    }
    void density() {
        QFETCH(int, density);
        QFETCH(int, ration);
        TestEnv env;
        SkinSettings::setGlobalRation(ration == 1 ? 2 : 1); // so a missed step shows
        if (density)
            env.screen.density = density;
        else
            env.screen.density.reset();
        // Nothing is computed when the density cannot be read, so the row starts from 1 and checks
        // that it is still 1 next to the traced error. Left at the 2 set above, it would fail.
        if (!density) SkinSettings::setGlobalRation(1);
        TraceCapture trace;
        // Called alone, without start(), so the ration comes from this step and no later one.
        env.norvel->preInitialize();
        QCOMPARE(SkinSettings::globalRation(), ration);
        QCOMPARE(trace.contains("error preInitHandler"), density == 0);
    }

    void screenSides_data() {
        QTest::addColumn<QSizeF>("area");
        QTest::newRow("portrait") << QSizeF(360, 640);
        QTest::newRow("landscape") << QSizeF(640, 360);
        QTest::newRow("square") << QSizeF(500, 500);
    }
    void screenSides() {
        QFETCH(QSizeF, area);
        TestEnv env;
        env.screen.area = area;
        env.start();
        // Width means the shorter side whichever way the screen is held: 640 by 360 gives a width
        // of 360 and a height of 640, just as 360 by 640 does.
        QCOMPARE(Settings::defaultWidth(), int(std::min(area.width(), area.height())));
        QCOMPARE(Settings::defaultHeigth(), int(std::max(area.width(), area.height())));
    }

    void rateTimer_data() {
        QTest::addColumn<bool>("rated");
        QTest::newRow("not rated") << false;
        QTest::newRow("rated") << true;
    }
    void rateTimer() {
        QFETCH(bool, rated);
        TestEnv env;
        // Stored before start(), which is when the rate timer is set up.
        Shared::RateSO(rated);
        int made = 0;
        // Replaces the real pop-up with a counted one; it has to be in place before the timer
        // fires.
        env.norvel->makeRateAppPopUp = [&] {
            ++made;
            return new RatePopUp;
        };
        env.start();
        // The pop-up is due at 240000 ms, four minutes. The clock stops one millisecond short and
        // then takes the last one, so a delay that is off by one shows.
        env.clock.advance(239999);
        QCOMPARE(made, 0);
        env.clock.advance(1);
        QCOMPARE(made, rated ? 0 : 1);
        QCOMPARE(env.norvel->popup() != nullptr, !rated);
        // Closed first, so that an open pop-up can't be the reason why no second one is made in
        // the next ten periods.
        env.norvel->closePopUp();
        env.clock.advance(10 * 240000);
        QCOMPARE(made, rated ? 0 : 1); // once per run
    }

    void backKeyOnAMainScreen() {
        TestEnv env;
        env.start();
        QCOMPARE(env.norvel->navigator()->active()->isSubScreen(), false);
        env.norvel->backKey();
        QCOMPARE(env.norvel->toastMessage(), EXIT_TOAST);
        QVERIFY(env.norvel->toastVisible());
        QCOMPARE(env.exits, 0);
        env.clock.advance(3600 * 1000); // no timer: a late second press still leaves
        // The first press only warned and counted. This one finds the count still standing and
        // leaves.
        env.norvel->backKey();
        QCOMPARE(env.exits, 1);
    }

    void backKeyClosesASubScreen() {
        TestEnv env;
        env.start();
        Navigator* nav = env.norvel->navigator();
        const int depth = nav->depth();
        nav->push<SubScreen>();
        env.norvel->backKey();
        QCOMPARE(nav->depth(), depth);
        // The clock has not moved, so the sub-screen's own 500 ms reset has not run and can't be
        // the source of this 0. Closing a screen simply doesn't count as a press to leave.
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(!env.norvel->toastVisible());
        QCOMPARE(env.exits, 0);
    }

    void menuChoiceResetsTheCounter() {
        TestEnv env;
        env.start();
        ScreenTable::push(Settings::TASK_VIEW);
        env.norvel->backKey();
        // Choosing another screen clears the press counted on the one before. The next press
        // therefore warns again; with the old count it would have left the app.
        ScreenTable::push(Settings::NEWS_VIEW);
        env.clock.advance(2000);
        env.norvel->backKey();
        QCOMPARE(env.exits, 0);
        QCOMPARE(env.norvel->toastMessage(), EXIT_TOAST);
        QVERIFY(env.norvel->toastVisible());
    }

    void subScreenVisitResetsTheCounter_data() {
        QTest::addColumn<int>("openFor");
        QTest::addColumn<int>("exits");
        // The first press, made before the sub-screen opens, counts 1. After 600 ms the screen's
        // reset at 500 ms has cleared it, so the press after closing only warns. After 100 ms the
        // count is still 1 and that press leaves.
        QTest::newRow("long enough to reset") << 600 << 0;
        QTest::newRow("closed before it reset") << 100 << 1;
    }
    void subScreenVisitResetsTheCounter() {
        QFETCH(int, openFor);
        QFETCH(int, exits);
        TestEnv env;
        env.start();
        ScreenTable::push(Settings::TASK_VIEW);
        env.norvel->backKey();
        env.norvel->navigator()->push<SubScreen>();
        env.clock.advance(openFor);
        env.norvel->backKey(); // closes the sub-screen
        env.norvel->backKey();
        QCOMPARE(env.exits, exits);
    }

    void backKeyWithTheMenuOpen() {
        TestEnv env;
        env.start();
        env.norvel->menu()->showMenu();
        env.norvel->backKey();
        // An open menu is neither closed by the back key nor shields the app from it: the press
        // counts as on the bare screen, and the second one leaves.
        QVERIFY(env.norvel->menu()->isOpen());
        QCOMPARE(Norvel::backCounter, 1);
        env.norvel->backKey();
        QCOMPARE(env.exits, 1);
    }

    void swipeRouting() {
        TestEnv env;
        env.start();
        // The sign decides: a positive offset opens the menu, a negative one closes it, and 0 does
        // nothing.
        env.norvel->swipe(0);
        QVERIFY(!env.norvel->menu()->isOpen());
        env.norvel->swipe(40);
        QVERIFY(env.norvel->menu()->isOpen());
        env.norvel->swipe(-40);
        QVERIFY(!env.norvel->menu()->isOpen());
        auto* g = env.norvel->navigator()->push<GalleryScreen>();
        // With a screen on top that has Animation, offsets go there with their sign and fraction
        // and the menu stays shut, even for the 30 that would otherwise open it. The 0 is not
        // passed on, so two entries remain.
        env.norvel->swipe(30);
        env.norvel->swipe(-12.5);
        env.norvel->swipe(0);
        QCOMPARE(g->swipes, (QList<double>{30, -12.5}));
        QVERIFY(!env.norvel->menu()->isOpen());
    }

    void toastTiming_data() {
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<int>("shownFor");
        QTest::newRow("short") << false << 1500;
        QTest::newRow("long") << true << 3000;
    }
    void toastTiming() {
        QFETCH(bool, isLong);
        QFETCH(int, shownFor);
        TestEnv env;
        // Works without start(): creating the environment is enough for Message to reach the
        // application object.
        Message::toast(QStringLiteral("Готово"), isLong);
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Готово"));
        // One millisecond before the end the toast still shows, and with the next it is gone, so
        // the time is exact on both sides.
        env.clock.advance(shownFor - 1);
        QVERIFY(env.norvel->toastVisible());
        env.clock.advance(1);
        QVERIFY(!env.norvel->toastVisible());
    }

    // A later toast replaces the text at once and gets its own full time.
    void overlappingToasts() {
        TestEnv env;
        Message::toast(QStringLiteral("первый"));
        env.clock.advance(1000);
        // Attached after the first toast, so it counts the second one's change alone.
        QSignalSpy changed(env.norvel.get(), &Norvel::toastChanged);
        Message::toast(QStringLiteral("второй"), true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("второй"));
        env.clock.advance(500); // the first toast's time is up; the second stays
        QVERIFY(env.norvel->toastVisible());
        // The second toast began at 1000 and lasts 3000. After 500 and 2499 ms one millisecond is
        // left, at 3999; the next one ends it at 4000.
        env.clock.advance(2499);
        QVERIFY(env.norvel->toastVisible());
        env.clock.advance(1);
        QVERIFY(!env.norvel->toastVisible());
    }

    void hintTexts() {
        QCOMPARE(Message::FirstRunProfile, QStringLiteral("Укажите свои параметры"));
        QCOMPARE(Message::FirstRunNews, QStringLiteral("Лучшие паблики вконтакта о еде"));
        QCOMPARE(Message::FirstRunTasks, QStringLiteral("Укажите свой рацион"));
    }

    void updatePrompt_data() {
        QTest::addColumn<bool>("firstButton");
        QTest::addColumn<QString>("address");
        QTest::newRow("first button, an address") << true << "https://norvel.example/update";
        // Without an address the button must not open an empty one, but the prompt still counts as
        // dealt with.
        QTest::newRow("first button, no address") << true << "";
        QTest::newRow("second button") << false << "https://norvel.example/update";
    }
    void updatePrompt() {
        QFETCH(bool, firstButton);
        QFETCH(QString, address);
        TestEnv env;
        Settings::UPDATE_PATH = address;
        Settings::updateComlete = false;
        env.norvel->showUpdater();
        QVERIFY(env.norvel->updaterVisible());
        firstButton ? env.norvel->updaterOpen() : env.norvel->updaterClose();
        QVERIFY(!env.norvel->updaterVisible());
        QVERIFY(Settings::updateComlete);
        // Drops what is held in memory, so the flag compared next has come from disk. It is stored
        // whichever button was pressed.
        env.reopenStores();
        QCOMPARE(Shared::getData(Shared::BACK_DOOR_UPDATE), std::optional<QJsonValue>(true));
        QCOMPARE(env.urls.opened,
                 firstButton && !address.isEmpty() ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    }

    void hintOverlayHidesOnTap() {
        TestEnv env;
        QVERIFY(!env.norvel->helperVisible());
        env.norvel->showHelper();
        QVERIFY(env.norvel->helperVisible());
        env.norvel->hideHelper();
        QVERIFY(!env.norvel->helperVisible());
    }
};

QTEST_GUILESS_MAIN(tst_Norvel)
#include "tst_Norvel.moc"
