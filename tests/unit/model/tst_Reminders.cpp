/*
 * Runs the water and meal reminders against a clock the test moves by hand and a notifier that
 * records what it is shown, so a whole day passes at once. The clock-driven cases build a TestEnv
 * at a chosen time, call start(), change the settings and then advance the clock. Settings go
 * through the shared store and are picked up by apply(), or by the settings screen. The
 * quiet-hours and typed-times tables call static functions of Reminders and need no environment.
 */
#include "TestEnv.h"
#include "model/Diary.h"
#include "model/Reminders.h"
#include "views/ScreenTable.h"
#include "views/SettingsView.h"
#include "views/ui/MyCoolButton.h"

#include <QtTest>

namespace {
const QDate DAY(2026, 3, 5);
// In milliseconds, the unit that clock.advance() takes.
constexpr qint64 MINUTE = 60000, HOUR = 60 * MINUTE;

// Stores a whole new RemindersVO, so whatever is not passed, the quiet hours included, goes back
// to its default. The store comes before apply(), which takes no arguments and acts on the current
// Reminders object; call this after env.start().
void setReminders(bool water, QList<QTime> waterTimes, bool meal, QList<QTime> mealTimes) {
    RemindersVO r;
    r.water = water;
    r.waterTimes = std::move(waterTimes);
    r.meal = meal;
    r.mealTimes = std::move(mealTimes);
    Shared::RemindersSO(r);
    Reminders::current()->apply();
}
// The notifier's list is not cleared within a test, so the count runs from its start: 2 after noon
// means one new reminder since 10:00. The cast gives QCOMPARE the int it needs on both sides.
int shownWith(const TestEnv& env, const QString& text) {
    return int(std::count_if(env.notifier.shown.begin(), env.notifier.shown.end(),
                             [&](const auto& n) { return n.first == Reminders::TITLE && n.second == text; }));
}
// The entry takes its day from the test clock and carries no time of day, so the clock must
// already stand at the moment of eating. The year is set apart because the constructor takes only
// the day key.
void eat() {
    const TextUtil::Day t = TextUtil::today();
    ProductVO e(QStringLiteral("Омлет"), 180, 12, 14, 1, 120, t.key);
    e.year = t.year;
    Diary::add(e);
}
} // namespace

class tst_Reminders : public QObject {
    Q_OBJECT
private slots:
    // Off until the user switches them on: no check runs and nothing is shown all day.
    void offByDefault() {
        TestEnv env(QDateTime(DAY, QTime(8, 0)));
        env.start();
        QVERIFY(!env.norvel->reminders()->running());
        QCOMPARE(Shared::RemindersSO(), RemindersVO());
        // A full day from 08:00 passes each time of day once, whatever times the defaults hold.
        env.clock.advance(24 * HOUR);
        QVERIFY(env.notifier.shown.empty());
    }

    // Each time of day gives one reminder when it comes, none in the quiet hours, none once the day's
    // water norm (2132 ml for the default profile) is drunk.
    void waterAtItsTimesOutsideQuietHours() {
        TestEnv env(QDateTime(DAY, QTime(9, 30)));
        env.start();
        // Given out of order on purpose: two times in the day and two within the default quiet
        // hours.
        setReminders(true, {QTime(10, 0), QTime(12, 0), QTime(23, 0), QTime(7, 0)}, false, {});
        QVERIFY(env.norvel->reminders()->running());
        // 09:30 plus 29 minutes is 09:59, the last minute before the first time.
        env.clock.advance(29 * MINUTE);
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 0);
        env.clock.advance(1 * MINUTE); // 10:00
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 1);
        env.clock.advance(2 * HOUR); // 12:00
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 2);
        env.clock.advance(13 * HOUR); // past 23:00 and 07:00 the next morning, both quiet (22:00–08:00)
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 2);

        // The next day: the norm drunk before 10:00 silences the rest of the day.
        Diary::changeWater(TextUtil::today().key, TextUtil::today().year, 2132);
        env.clock.advance(3 * HOUR); // 10:00 and 12:00 of 06.03
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 2);
        QVERIFY(env.notifier.shown.size() == 2);
    }

    // A meal reminder is skipped when food was logged in the hour before it, and not otherwise; water
    // logged does not count as food.
    void mealSkippedAfterFoodInTheHourBefore_data() {
        QTest::addColumn<int>("minutesBefore"); // food logged this long before 13:00; −1 for none
        QTest::addColumn<int>("shown");
        QTest::newRow("nothing eaten") << -1 << 1;
        QTest::newRow("ten minutes before") << 10 << 0;
        // The hour includes its start: food at 12:00 still silences 13:00, while food at 11:59
        // does not.
        QTest::newRow("exactly an hour before") << 60 << 0;
        QTest::newRow("an hour and a minute before") << 61 << 1;
    }
    void mealSkippedAfterFoodInTheHourBefore() {
        QFETCH(int, minutesBefore);
        QFETCH(int, shown);
        TestEnv env(QDateTime(DAY, QTime(10, 0)));
        env.start();
        setReminders(false, {}, true, {QTime(13, 0)});
        Diary::changeWater(TextUtil::today().key, TextUtil::today().year, 250);
        if (minutesBefore >= 0) {
            // Counted back from 13:00, three hours after the start: 61 stops the clock at 11:59,
            // 10 at 12:50.
            env.clock.advance(3 * HOUR - minutesBefore * MINUTE);
            eat();
        }
        // Brings each row to the same moment, so the minute that follows always crosses 13:00 and
        // ends at 13:00:30.
        env.clock.setNow(QDateTime(DAY, QTime(12, 59, 30)));
        env.clock.advance(MINUTE);
        QCOMPARE(shownWith(env, Reminders::MEAL_TEXT), shown);
    }

    // A clock that jumps (the machine slept through 10:00 and 12:00) gives the latest missed reminder
    // once, not one for each.
    void afterASleepOnlyTheLatestOnce() {
        TestEnv env(QDateTime(DAY, QTime(9, 0)));
        env.start();
        setReminders(true, {QTime(10, 0), QTime(12, 0)}, false, {});
        // The jump passes both times at once; the minute after it lets the check run and find
        // them.
        env.clock.setNow(QDateTime(DAY, QTime(13, 0)));
        env.clock.advance(MINUTE);
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 1);
        // A further hour shows that the 10:00 reminder is dropped and not merely late.
        env.clock.advance(HOUR);
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 1);
    }

    // Switched off again, the check stops.
    void switchingOffStopsTheCheck() {
        TestEnv env(QDateTime(DAY, QTime(9, 0)));
        env.start();
        // start() may leave timers of its own, so the reminder check is measured as one more than
        // this number.
        const int idle = env.clock.pending();
        setReminders(true, {QTime(10, 0)}, false, {});
        QCOMPARE(env.clock.pending(), idle + 1);
        // The time stays in the list and only the switch changes, so it is the switch that ends
        // the check.
        setReminders(false, {QTime(10, 0)}, false, {});
        QCOMPARE(env.clock.pending(), idle);
        env.clock.advance(2 * HOUR);
        QVERIFY(env.notifier.shown.empty());
    }

    // The start belongs to the quiet hours and the end does not. A start later than the end wraps
    // over midnight: with 22:00 to 08:00, 23:00 and 07:59 are quiet and 08:00 is not.
    void quietHours_data() {
        QTest::addColumn<QTime>("t");
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("night, before midnight") << QTime(23, 0) << QTime(22, 0) << QTime(8, 0) << true;
        QTest::newRow("night, after midnight") << QTime(7, 59) << QTime(22, 0) << QTime(8, 0) << true;
        QTest::newRow("the end is not quiet") << QTime(8, 0) << QTime(22, 0) << QTime(8, 0) << false;
        QTest::newRow("the start is quiet") << QTime(22, 0) << QTime(22, 0) << QTime(8, 0) << true;
        QTest::newRow("day") << QTime(12, 0) << QTime(22, 0) << QTime(8, 0) << false;
        QTest::newRow("a siesta") << QTime(14, 0) << QTime(13, 0) << QTime(15, 0) << true;
        QTest::newRow("outside a siesta") << QTime(16, 0) << QTime(13, 0) << QTime(15, 0) << false;
        // Equal bounds mean an empty span, not the whole day.
        QTest::newRow("no quiet hours") << QTime(3, 0) << QTime(0, 0) << QTime(0, 0) << false;
    }
    void quietHours() {
        QFETCH(QTime, t);
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(bool, quiet);
        QCOMPARE(Reminders::isQuiet(t, from, to), quiet);
    }

    // Each row goes through parseTimes and back through timesText, so it checks both what is
    // accepted and the padded form, such as 9:00 becoming 09:00.
    void timesAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("sorted, each once") << "19:00, 9:00 13:30, 9:00"
                                           << "09:00, 13:30, 19:00";
        QTest::newRow("dots and semicolons") << "8.15;20.45"
                                             << "08:15, 20:45";
        // A bad entry is dropped alone and the good one survives. The hour may have one digit but
        // the minute needs two, so 7:5 fails, as does 12:00x with its trailing letter.
        QTest::newRow("nonsense dropped") << "25:00, 12:60, полдень, 7:5, 12:00x, 06:00"
                                          << "06:00";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void timesAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(Reminders::timesText(Reminders::parseTimes(typed)), kept);
    }

    // The settings screen stores what it is given and starts the check; a new screen shows it again.
    void theSettingsScreenSetsThem() {
        TestEnv env(QDateTime(DAY, QTime(9, 0)));
        env.start();
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        QVERIFY(!view->waterReminderBox()->isCheck());
        // Does what a tap does: flips the box, stores the setting and starts the check, with no
        // apply() from the test.
        view->waterReminderBox()->callFunction();
        QVERIFY(view->waterReminderBox()->isCheck());
        QVERIFY(Shared::RemindersSO().water);
        QVERIFY(env.norvel->reminders()->running());
        view->setWaterTimes(QStringLiteral("9:30, 11:00"));
        // The bounds are judged separately: 23:00 is taken, while the text that is no time leaves
        // the end at 08:00.
        view->setQuietHours(QStringLiteral("23:00"), QStringLiteral("не знаю"));
        QCOMPARE(view->waterTimes(), QStringLiteral("09:30, 11:00"));
        QCOMPARE(view->quietFrom(), QStringLiteral("23:00"));
        QCOMPARE(view->quietTo(), QStringLiteral("08:00"));
        env.clock.advance(30 * MINUTE);
        QCOMPARE(shownWith(env, Reminders::WATER_TEXT), 1);

        // The stores are read anew and a second view is built, so its values can come only from
        // what was saved.
        env.reopenStores();
        SettingsView again;
        QVERIFY(again.waterReminderBox()->isCheck());
        QVERIFY(!again.mealReminderBox()->isCheck());
        QCOMPARE(again.waterTimes(), QStringLiteral("09:30, 11:00"));
    }
};

QTEST_GUILESS_MAIN(tst_Reminders)
#include "tst_Reminders.moc"
