/*
 * Checks how the shell moves between screens: the start routing, menu choices, the back key, the
 * header icon and swipes. Each test builds its own TestEnv and lets time pass with
 * env.clock.advance(), so delays can be checked to the millisecond. Tests that need the feed as
 * first screen go through laterStart(), because a plain start opens the profile. From there
 * choose() takes a menu entry, and the outcome is read back from the navigator, the header, the
 * menu and the static Norvel::backCounter. Screens are stacked on an EmptyView at index 0, so the
 * one opened by the start sits at index 1.
 */
#include "Message.h"
#include "TestEnv.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/ScreenTable.h"
#include "views/ui/Header.h"
#include "views/ui/MenuItem.h"
#include "views/ui/SwipeMenu.h"

#include <QPointer>
#include <QtTest>

namespace {
// A sub-screen as the water and edit screens behave towards the shell: back mode, its own title, and
// (water only) the back counter set to 0 500 ms after it opens.
class SubScreen : public Screen {
public:
    SubScreen(QString title, bool resetsCounter) : m_title(std::move(title)), m_resets(resetsCounter) {}
    QString look() const override { return QStringLiteral("PlaceholderView"); }
    bool isSubScreen() const override { return true; }
    void created() override {
        Header* h = Norvel::Instance()->header();
        // Back mode is set before the title. headerBackModeRemembersTheTitle expects prevText() to
        // hold the title of the covered screen, and that title is in the header only until
        // setText() replaces it.
        h->setBack();
        h->setText(m_title);
        if (!m_resets) return;
        // The screen can be closed and deleted before the 500 ms are over. The QPointer is null by
        // then, so the late call leaves alone a count that was made on another screen in the
        // meantime.
        QPointer<SubScreen> self(this);
        Platform::scheduler().after(500, [self] {
            if (self) Norvel::backCounter = 0;
        });
    }

private:
    QString m_title;
    bool m_resets;
};

// toastMessage() is compared with this whole text, so a new wording in the shell has to be entered
// here too.
const QString EXIT_TOAST = QStringLiteral("Для выхода нажмите ещё раз");
} // namespace

// Keeps no state of its own. The accessors ask Norvel::Instance() again at each call instead of
// storing a pointer, which matters in the test that destroys the shell and builds a new one
// halfway through.
class tst_Navigation : public QObject {
    Q_OBJECT

    static Navigator* nav() { return Norvel::Instance()->navigator(); }
    static Header* header() { return Norvel::Instance()->header(); }
    static SwipeMenu* menu() { return Norvel::Instance()->menu(); }
    static QString title() { return header()->text(); }

    // The stored record is read, changed and written back whole, so its other fields survive. This
    // has to come before env.start(), which picks the first screen by firstRun.
    static void laterStart(TestEnv& env) {
        FirstRunVO f = Shared::FirstRunSO();
        f.firstRun = false;
        Shared::FirstRunSO(f);
        env.start();
    }
    // Opens the menu and taps the entry, then lets the choice land.
    static void choose(TestEnv& env, const QString& id) {
        menu()->showMenu();
        menu()->entry(id)->tap();
        // The new screen is pushed only when this delay has run out; straight after tap() the
        // navigator still shows the old one.
        env.clock.advance(MenuItem::CHOICE_DELAY_MS);
    }
    // An id without an entry gives an empty string, so a screen added to ScreenTable needs its
    // title here before everyEntryPushesANewScreenAndSelectsItself can pass for it.
    static QString titleOf(const QString& id) {
        static const QHash<QString, QString> titles = {
            {Settings::TASK_VIEW, QStringLiteral("Трекер питания")},
            {Settings::NEWS_VIEW, QStringLiteral("Лента")},
            {Settings::PROFILE_VIEW, QStringLiteral("Профайл")},
            {Settings::PRO_VIEW, QStringLiteral("Диета")},
            {Settings::FAV_VIEW, QStringLiteral("Избранное")},
            {Settings::SETTINGS_VIEW, QStringLiteral("Настройки")},
            {Settings::STAT_VIEW, QStringLiteral("Статистика")},
            {Settings::RATION_VIEW, QStringLiteral("Мой рацион")},
            {Settings::CREATE_NEW_VIEW, QStringLiteral("Добавить новый продукт")},
        };
        return titles.value(id);
    }

private slots:
    void startRouting_data() {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<bool>("testSwitch");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expectedTitle");
        QTest::newRow("first start: profile") << true << false << "profile"
                                              << "Профайл";
        QTest::newRow("later start: news feed") << false << false << "news"
                                                << "Лента";
        QTest::newRow("the test switch does not stop the two events") << false << true << "news"
                                                                      << "Лента";
    }
    void startRouting() {
        QFETCH(bool, firstRun);
        QFETCH(bool, testSwitch);
        QFETCH(QString, action);
        QFETCH(QString, expectedTitle);
        TestEnv env;
        Norvel::TEST = testSwitch;
        FirstRunVO f = Shared::FirstRunSO();
        f.firstRun = firstRun;
        Shared::FirstRunSO(f);
        env.start();
        // Exactly one event is allowed, so a start that reports twice, or reports both actions,
        // fails here.
        QCOMPARE(env.tracker->events.size(), size_t(1));
        QCOMPARE(env.tracker->events[0], std::make_pair(QStringLiteral("layout"), action));
        // EmptyView at index 0 plus the routed screen at index 1.
        QCOMPARE(nav()->depth(), 2);
        QCOMPARE(nav()->at(0)->look(), QStringLiteral("EmptyView"));
        QCOMPARE(title(), expectedTitle);
        // The start shows a screen without recording it as a menu choice. Because the name stays
        // empty, the news entry still works right after a start that has already opened the feed.
        QVERIFY(Settings::activeNameView.isEmpty());
        // The switch is static and not part of env, so it is put back for the tests that follow.
        Norvel::TEST = false;
    }

    void theProfileKeepsOpeningUntilItsHintHasBeenShown() {
        TestEnv env;
        env.start();
        QCOMPARE(title(), QStringLiteral("Профайл"));
        // The old shell must be gone before the new one is built. Assigning the result of
        // make_unique directly would construct the second Norvel while the first was still alive,
        // since the old object is deleted only during the assignment.
        env.norvel.reset(); // a new run, the hint still not shown
        env.norvel = std::make_unique<Norvel>();
        env.reopenStores();
        env.start();
        QCOMPARE(title(), QStringLiteral("Профайл"));
    }

    void aFailingTrackerIsTracedAndTheRoutingGoesOn() {
        TestEnv env;
        Platform::setTrackerFactory([](const QString&) {
            auto t = std::make_unique<RecordingTracker>();
            t->failWith = "no network";
            return t;
        });
        // The capture has to exist before the start, because the tracker already fails while the
        // first screen is being routed.
        TraceCapture trace;
        env.start();
        QVERIFY(trace.contains(QStringLiteral("fotter tracker error no network")));
        QCOMPARE(title(), QStringLiteral("Профайл"));
    }

    void everyEntryPushesANewScreenAndSelectsItself_data() {
        QTest::addColumn<QString>("id");
        // The rows are taken from the table itself, so an entry added there is tested without a
        // new row.
        for (const QString& id : ScreenTable::ids())
            QTest::newRow(qPrintable(id)) << id;
    }
    void everyEntryPushesANewScreenAndSelectsItself() {
        QFETCH(QString, id);
        TestEnv env;
        laterStart(env);
        // Another entry is chosen first, because tapping the one chosen last only closes the menu.
        // TASK_VIEW serves for that, and STAT_VIEW when TASK_VIEW is itself under test.
        choose(env, id == Settings::TASK_VIEW ? Settings::STAT_VIEW : Settings::TASK_VIEW);
        const int depth = nav()->depth();
        menu()->showMenu();
        menu()->entry(id)->tap();
        QVERIFY(!menu()->isOpen()); // closes at once
        // One millisecond short of the delay nothing may have been pushed; the next millisecond
        // must bring the screen.
        env.clock.advance(MenuItem::CHOICE_DELAY_MS - 1);
        QCOMPARE(nav()->depth(), depth);
        env.clock.advance(1);
        QCOMPARE(nav()->depth(), depth + 1);
        QCOMPARE(title(), titleOf(id));
        QCOMPARE(Settings::activeNameView, id);
        // All entries are checked, not just the tapped one, so a previous choice that stayed
        // marked is caught as well.
        for (MenuItem* item : menu()->entries())
            QCOMPARE(item->fillColor(), item->idTab() == id ? 0xE5E4E2 : 0xFFFFFF);
    }

    void choosingTheEntryChosenLastOnlyClosesTheMenu() {
        TestEnv env;
        laterStart(env);
        choose(env, Settings::TASK_VIEW);
        const int depth = nav()->depth();
        // If the tracker were deleted and replaced, the QPointer would be null and the last
        // comparison would fail, even if the new screen happened to get the same address.
        QPointer<Screen> tracker = nav()->active();
        choose(env, Settings::TASK_VIEW);
        QVERIFY(!menu()->isOpen());
        // choose() has already waited out the delay; the extra second would reveal a push that
        // came late.
        env.clock.advance(1000);
        QCOMPARE(nav()->depth(), depth);
        QCOMPARE(nav()->active(), tracker.data());
    }

    // activeNameView is still empty here, so the news entry does not count as chosen last although
    // the feed is on show. The stack grows to EmptyView, first feed, second feed, which makes the
    // depth 3.
    void rightAfterStartTheNewsEntryOpensASecondFeed() {
        TestEnv env;
        laterStart(env);
        Screen* first = nav()->active();
        choose(env, Settings::NEWS_VIEW);
        QCOMPARE(nav()->depth(), 3);
        QVERIFY(nav()->active() != first);
        QCOMPARE(nav()->at(1), first); // the feed stays alive under the new one
        QCOMPARE(title(), QStringLiteral("Лента"));
    }

    void backKeyOnAMainScreenAsksThenLeaves() {
        TestEnv env;
        laterStart(env);
        env.norvel->backKey();
        QCOMPARE(env.norvel->toastMessage(), EXIT_TOAST);
        QCOMPARE(env.exits, 0);
        env.clock.advance(60 * 60 * 1000); // no timer on the counter
        env.norvel->backKey();
        QCOMPARE(env.exits, 1);
    }

    void backKeyWithTheMenuOpenCountsAndLeavesTheMenuOpen() {
        TestEnv env;
        laterStart(env);
        menu()->showMenu();
        env.norvel->backKey();
        QVERIFY(menu()->isOpen());
        QCOMPARE(env.norvel->toastMessage(), EXIT_TOAST);
        QCOMPARE(Norvel::backCounter, 1);
        env.norvel->backKey();
        QCOMPARE(env.exits, 1);
    }

    // The counter goes to 1 on the tracker, back to 0 when the feed is chosen and to 1 again at
    // the next back key. Without the reset that second press would have left the program.
    void aMenuChoiceOfTheFeedSetsTheCounterBack() {
        TestEnv env;
        laterStart(env);
        choose(env, Settings::TASK_VIEW);
        env.norvel->backKey();
        QCOMPARE(Norvel::backCounter, 1);
        choose(env, Settings::NEWS_VIEW);
        env.norvel->backKey();
        QCOMPARE(env.exits, 0);
        QCOMPARE(Norvel::backCounter, 1);
    }

    void subScreensAndTheBackCounter_data() {
        QTest::addColumn<bool>("resets");
        QTest::addColumn<int>("exitsAfter");
        QTest::newRow("water screen sets it to 0 while open") << true << 0;
        QTest::newRow("edit screen leaves it") << false << 1;
    }
    // Both rows start from a count of 1. The water screen sets it to 0 while open, so the back key
    // pressed on the tracker afterwards only counts to 1. The edit screen leaves the 1 standing,
    // so the same press exits.
    void subScreensAndTheBackCounter() {
        QFETCH(bool, resets);
        QFETCH(int, exitsAfter);
        TestEnv env;
        laterStart(env);
        // The tracker is a screen that is kept alive while covered. One that is rebuilt on return
        // would set the counter to 0 by itself, and the edit row would never reach its exit.
        choose(env, Settings::TASK_VIEW);
        env.norvel->backKey(); // counter 1
        Screen* tracker = nav()->active();
        nav()->push(
            [&] { return static_cast<Screen*>(new SubScreen(QStringLiteral("Добавьте выпитое"), resets)); });
        QCOMPARE(title(), QStringLiteral("Добавьте выпитое"));
        QCOMPARE(header()->icon(), Header::backIcon);
        // Goes past the 500 ms of the sub-screen's timer. Closing it earlier would delete the
        // screen and the counter would keep its 1 in both rows.
        env.clock.advance(600);
        env.norvel->backKey(); // closes the sub-screen, no count
        QCOMPARE(nav()->active(), tracker);
        QCOMPARE(title(), QStringLiteral("Трекер питания"));
        QCOMPARE(header()->icon(), Header::menuIcon);
        QCOMPARE(env.exits, 0);
        env.norvel->backKey();
        QCOMPARE(env.exits, exitsAfter);
    }

    void headerIconInNormalModeOpensTheMenu() {
        TestEnv env;
        laterStart(env);
        QVERIFY(!header()->isBack());
        const int depth = nav()->depth();
        header()->clickBackHandler();
        QVERIFY(menu()->isOpen());
        QCOMPARE(nav()->depth(), depth);
    }

    void headerBackModeRemembersTheTitle() {
        TestEnv env;
        laterStart(env);
        choose(env, Settings::TASK_VIEW);
        nav()->push(
            [] { return static_cast<Screen*>(new SubScreen(QStringLiteral("Редактирование"), false)); });
        QVERIFY(header()->isBack());
        QCOMPARE(header()->prevText(), QStringLiteral("Трекер питания"));
        // The handler that opens the menu in normal mode closes the sub-screen in back mode, and
        // the menu must stay shut.
        header()->clickBackHandler();
        QVERIFY(!header()->isBack());
        QCOMPARE(title(), QStringLiteral("Трекер питания"));
        QVERIFY(!menu()->isOpen());
    }

    void headerIconFeedback() {
        TestEnv env;
        // No start is needed, as the header exists once TestEnv is built.
        header()->pressIcon();
        QCOMPARE(header()->iconAlpha(), 0.7);
        header()->leaveIcon();
        QCOMPARE(header()->iconAlpha(), 0.9);
    }

    void swipes_data() {
        QTest::addColumn<bool>("openBefore");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("right while closed opens") << false << 1.0 << true;
        QTest::newRow("left while open closes") << true << -1.0 << false;
        QTest::newRow("left while closed: nothing") << false << -1.0 << false;
        QTest::newRow("right while open: nothing") << true << 1.0 << true;
        QTest::newRow("no horizontal offset: nothing") << false << 0.0 << false;
    }
    // Only the sign of the offset counts: 1.0 is enough to open a closed menu and -1.0 to close an
    // open one. After each swipe, also one that changes nothing, the navigator takes input exactly
    // when the menu is closed.
    void swipes() {
        QFETCH(bool, openBefore);
        QFETCH(double, offset);
        QFETCH(bool, openAfter);
        TestEnv env;
        laterStart(env);
        if (openBefore) menu()->showMenu();
        menu()->setPointer(300);
        env.norvel->swipe(offset);
        QCOMPARE(menu()->isOpen(), openAfter);
        QCOMPARE(nav()->interactive(), !openAfter);
        QCOMPARE(menu()->panelX(), openAfter ? 0.0 : double(-menu()->menuWidth()));
        // Checked for a closed result only. After an opening the flag is given RELEASE_CHECK_MS to
        // clear, which the next test waits for.
        if (!openAfter) QVERIFY(!menu()->isSwipe());
    }

    void aRightSwipeNearTheLeftEdgeStillEndsFullyOpen() {
        TestEnv env;
        laterStart(env);
        menu()->setPointer(50); // inside 0.3 of the width
        env.norvel->swipe(120);
        QVERIFY(menu()->isOpen());
        QVERIFY(menu()->needShow());
        QVERIFY(!menu()->following()); // opening stops the following at once
        env.clock.advance(SwipeMenu::RELEASE_CHECK_MS);
        QVERIFY(!menu()->isSwipe());
        QVERIFY(menu()->isOpen());
        QCOMPARE(menu()->panelX(), 0.0);
    }

    void menuGeometry_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("menuWidth");
        QTest::newRow("360") << 360 << 288;
        QTest::newRow("361 cut to whole pixels") << 361 << 288;
        QTest::newRow("1080") << 1080 << 864;
    }
    // The menu takes four fifths of the width and drops the fraction: 361 · 0.8 = 288.8 gives 288.
    // valueTrue() follows the full width instead, so at 360 it is -360 while the closed panel
    // rests at -288.
    void menuGeometry() {
        QFETCH(int, width);
        QFETCH(int, menuWidth);
        TestEnv env;
        // The area is set before the start, so that the menu is laid out for it. The height is
        // whole-number arithmetic too: 361 · 16 / 9 gives 641.
        env.screen.area = QSizeF(width, width * 16 / 9);
        env.start();
        QCOMPARE(menu()->menuWidth(), menuWidth);
        QCOMPARE(menu()->valueTrue(), -width);
        QCOMPARE(menu()->panelX(), double(-menuWidth)); // wholly off the screen when closed
    }

    void screensKeptAliveOrRebuilt_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("keepAlive");
        QTest::newRow("task") << Settings::TASK_VIEW << true;
        QTest::newRow("news") << Settings::NEWS_VIEW << true;
        QTest::newRow("profile") << Settings::PROFILE_VIEW << true;
        QTest::newRow("pro") << Settings::PRO_VIEW << true;
        QTest::newRow("settings") << Settings::SETTINGS_VIEW << true;
        QTest::newRow("fav") << Settings::FAV_VIEW << false;
        QTest::newRow("stat") << Settings::STAT_VIEW << false;
        QTest::newRow("ration") << Settings::RATION_VIEW << false;
        QTest::newRow("create_new") << Settings::CREATE_NEW_VIEW << false;
    }
    // Covers the chosen screen with a sub-screen and goes back. A kept screen stays in its place
    // all the while; a rebuilt one leaves a null there until it is uncovered, when a new object
    // with the same title takes over.
    void screensKeptAliveOrRebuilt() {
        QFETCH(QString, id);
        QFETCH(bool, keepAlive);
        TestEnv env;
        laterStart(env);
        choose(env, id);
        const int i = nav()->depth() - 1;
        // Turns null when the navigator deletes the screen. A plain pointer could match by chance
        // if the rebuilt screen were allocated at the old address.
        QPointer<Screen> shown = nav()->active();
        // Serves as a marker: opening steps set it to 0, so a 1 at the end means they did not run.
        // The sub-screen is built with false to keep its own timer away from it.
        Norvel::backCounter = 1;
        nav()->push(
            [] { return static_cast<Screen*>(new SubScreen(QStringLiteral("Добавьте съеденное"), false)); });
        QCOMPARE(nav()->at(i) != nullptr, keepAlive);
        QVERIFY(nav()->at(0)); // the first screen stays under every other
        header()->clickBackHandler();
        QVERIFY(nav()->active());
        QCOMPARE(nav()->active() == shown.data(), keepAlive);
        QCOMPARE(title(), titleOf(id));
        // A rebuilt screen ran its opening steps again; a kept one did not.
        QCOMPARE(Norvel::backCounter, keepAlive ? 1 : 0);
    }

    // Input goes off when the menu opens and has to return when it closes, or the screen below
    // would stay dead after one look at the menu.
    void whileTheMenuIsOpenTheNavigatorTakesNoInput() {
        TestEnv env;
        laterStart(env);
        QVERIFY(nav()->interactive());
        env.norvel->swipe(80);
        QVERIFY(!nav()->interactive());
        env.norvel->swipe(-80);
        QVERIFY(nav()->interactive());
    }
};

// Runs under a QCoreApplication, without a GUI. The moc include below is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_Navigation)
#include "tst_Navigation.moc"
