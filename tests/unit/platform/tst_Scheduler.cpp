/*
 * Tests the helpers that other tests rest on: a scheduler whose time moves only by advance(), a
 * capture of trace lines, and the desktop tracker's event log. Timer callbacks run inside
 * advance(), so results can be compared right after it without any waiting.
 */
#include "TestEnv.h"

#include <QFile>
#include <QtTest>

class tst_Scheduler : public QObject {
    Q_OBJECT
private slots:
    // Due timers fire in time order, ties in creation order, and timers that callbacks start within
    // the advanced span fire in the same advance.
    void manualTimersFireInTimeOrder() {
        ManualScheduler s;
        QStringList log;
        s.after(300, [&] { log << QStringLiteral("a300"); });
        s.after(100, [&] {
            log << QStringLiteral("b100");
            s.after(50, [&] { log << QStringLiteral("c150"); });
        });
        s.after(100, [&] { log << QStringLiteral("d100"); });
        // One millisecond beyond the advanced span, so it has to be the one timer still pending at
        // the end.
        s.after(301, [&] { log << QStringLiteral("late"); });
        s.advance(300);
        // c150 was started by b100 with a delay of 50. It lands at 150 and not at 350, so the
        // clock reads 100 while b100 runs, not the end of the span.
        QCOMPARE(log, (QStringList{"b100", "d100", "c150", "a300"}));
        QCOMPARE(s.elapsedMs(), 300);
        QCOMPARE(s.pending(), 1);
    }

    void repeatingTimers() {
        ManualScheduler s;
        int ticks = 0;
        // Declared first and captured by reference, because the callback needs the id that every()
        // has yet to return.
        Scheduler::Id id = 0;
        id = s.every(100, [&] {
            if (++ticks == 3) s.setInterval(id, 10);
            // Cancelling from within the timer's own callback has to hold: 680 ms of the span are
            // left at that point.
            if (ticks == 5) s.cancel(id);
        });
        s.advance(1000);
        QCOMPARE(ticks, 5); // 100, 200, 300, then 310, 320
        QVERIFY(!s.isActive(id));
        int spins = 0;
        // A repeat of 0 would be due again at the same instant for ever and advance() would never
        // return, so the scheduler keeps a minimum step.
        s.every(0, [&] { ++spins; }); // interval 0 still moves time on
        s.advance(5);
        QCOMPARE(spins, 5 / ManualScheduler::MIN_REPEAT_MS);
    }

    void nowFollowsTheClock() {
        ManualScheduler s(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        s.advance(60 * 1000);
        QCOMPARE(s.now(), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        // The date can also be set backwards, independent of the time advanced so far.
        s.setNow(QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
        QCOMPARE(s.now().date(), QDate(2026, 6, 1));
    }

    void traceCapture() {
        {
            TraceCapture t;
            Trace::line(QStringLiteral("one"));
            QCOMPARE(t.lines, QStringList{QStringLiteral("one")});
        }
        // Created after the first capture has gone out of scope, so the two never listen together.
        TraceCapture outer;
        Trace::line(QStringLiteral("two"));
        QVERIFY(outer.contains(QStringLiteral("tw")));
    }

    void desktopTrackerWritesTheEventLog() {
        TestEnv env;
        DesktopTracker t(Settings::GA_ID, false);
        TraceCapture trace;
        t.trackEvent(QStringLiteral("layout"), QStringLiteral("news"));
        QCOMPARE(trace.lines, QStringList{QStringLiteral("analytics layout news")});
        QFile log(t.logPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only the end of the line is compared; what precedes the first tab is left open.
        QVERIFY(log.readAll().endsWith("\tlayout\tnews\n"));
    }
};

QTEST_GUILESS_MAIN(tst_Scheduler)
#include "tst_Scheduler.moc"
