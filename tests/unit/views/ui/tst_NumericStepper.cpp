/*
 * Checks the number field with its two arrows: stepping while an arrow is held, stopping, bounds,
 * rounding, typed text and the moment a change is reported. The Fixture joins a stepper to a
 * TestEnv clock and logs the time and argument of each callback, so a test presses, advances the
 * clock, releases and compares the log. A press steps at once and then repeats until it is
 * stopped, and each step reports even if the value stays the same. Typing changes the value
 * silently; the report follows with the next step or commit.
 */
#include "TestEnv.h"
#include "utils/TextUtil.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>
#include <cmath>

// A stepper with a callback that records when it ran and with which argument.
struct Fixture {
    // Declared first, so it is built before the stepper and destroyed after it; the stepper's
    // repeat runs on this environment's clock.
    TestEnv env;
    NumericStepper s;
    QList<qint64> at;
    QList<std::optional<QString>> args;
    // The value may lie outside the bounds and is not pulled in by setting them. From -20 with a
    // minimum of 0, three increments end at 2 (0, 1, 2); a value clamped here would end at 3.
    Fixture(double value, double min, double max, double snap) {
        s.setValue(value);
        s.setMinimum(min);
        s.setMaximum(max);
        s.setSnapInterval(snap);
        // The lambda holds this, so a Fixture has to stay where it was built. A copy's callback
        // would go on writing to the lists of the original.
        s.updateFunction = [this](std::optional<QString> a) {
            at << env.clock.elapsedMs();
            args << a;
        };
    }
};

class tst_NumericStepper : public QObject {
    Q_OBJECT
private slots:
    // The gaps between steps shrink from 300 to 200 to 100 ms and then stay at 16 ms, which puts
    // the steps at 0, 300, 500, 600, 616 and so on. A hold of 299 ms ends just before the first
    // repeat, and one of 600 ms still includes the step due at that very moment.
    void heldPressStepsAtARisingPace_data() {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<QList<qint64>>("steps");
        QTest::newRow("released at once") << 0 << QList<qint64>{0};
        QTest::newRow("held 299 ms") << 299 << QList<qint64>{0};
        QTest::newRow("held 550 ms") << 550 << QList<qint64>{0, 300, 500};
        QTest::newRow("held 600 ms") << 600 << QList<qint64>{0, 300, 500, 600};
        QTest::newRow("held 650 ms: then once a frame")
            << 650 << QList<qint64>{0, 300, 500, 600, 616, 632, 648};
    }
    void heldPressStepsAtARisingPace() {
        QFETCH(int, holdMs);
        QFETCH(QList<qint64>, steps);
        Fixture f(10, 0, 1000, 1);
        f.s.pressInc();
        f.env.clock.advance(holdMs);
        f.s.release();
        f.env.clock.advance(5000); // nothing after the release
        QCOMPARE(f.at, steps);
        // Ties the value to the log: seven callbacks in 650 ms must have moved it from 10 to 17,
        // so a step without a report, or a report without a step, fails.
        QCOMPARE(f.s.value(), 10.0 + steps.size());
    }

    void everyWayOfStoppingEndsTheRepeatAndClearsTheRipples_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("release") << 0;
        QTest::newRow("pointer leaves the arrow") << 1;
        QTest::newRow("press outside") << 2;
    }
    void everyWayOfStoppingEndsTheRepeatAndClearsTheRipples() {
        QFETCH(int, how);
        Fixture f(50, 0, 100, 1);
        f.s.setValue(50);
        f.s.decBtn()->setSize(48, 48);
        f.s.pressDec(10, 20);
        // While this flag is set the ripple stays after its animation has ended. Stopping has to
        // clear it, or the arrow would look pressed for good.
        QVERIFY(f.s.decBtn()->disabledAfterAnimation());
        f.env.clock.advance(400); // past the 300 ms ripple: held, it stays
        QVERIFY(f.s.decBtn()->rippleWidth() > 0);
        QCOMPARE(f.s.type(), QStringLiteral("dec"));
        if (how == 0) f.s.release();
        if (how == 1) f.s.leave();
        if (how == 2) f.s.pressOutside();
        QVERIFY(!f.s.repeating());
        // Read without advancing the clock: the ripple goes at once and does not fade out.
        QCOMPARE(f.s.decBtn()->rippleWidth(), 0);
        QVERIFY(!f.s.decBtn()->disabledAfterAnimation());
        // The arrow that was not pressed is checked too, since a stop must leave neither of them
        // held.
        QVERIFY(!f.s.incBtn()->disabledAfterAnimation());
        const int steps = int(f.at.size());
        f.env.clock.advance(2000);
        QCOMPARE(int(f.at.size()), steps);
        QCOMPARE(f.s.value(), 48.0); // steps at 0 and 300
    }

    // With no press running, a stop must not touch the arrows: the covering ripple, 144 wide on a
    // button of 48, was not put there by the stepper and has to survive all three calls.
    void stoppingWhenIdleChangesNothing() {
        Fixture f(5, 0, 10, 1);
        f.s.incBtn()->setSize(48, 48);
        f.s.incBtn()->setEnabled(false); // some covering ripple the owner put there
        f.s.release();
        f.s.leave();
        f.s.pressOutside();
        QCOMPARE(f.s.incBtn()->rippleWidth(), 144);
        QVERIFY(f.at.isEmpty());
    }

    // If the old repeat survived, its next increment at 664 ms would spoil the value within the
    // 299 ms checked below. Instead the decrement steps at once, from 57 to 56, and repeats only
    // after a full 300 ms. Seven steps up and two down make nine callbacks.
    void aNewPressReplacesARunningRepeat() {
        Fixture f(50, 0, 100, 1);
        f.s.pressInc();
        f.env.clock.advance(650); // 0, 300, 500, 600, 616, 632, 648: seven up
        QCOMPARE(f.s.value(), 57.0);
        f.s.pressDec(); // at 650: the pace starts again from 400
        f.env.clock.advance(299);
        QCOMPARE(f.s.value(), 56.0);
        f.env.clock.advance(1);
        QCOMPARE(f.s.value(), 55.0);
        f.s.release();
        QCOMPARE(f.at.size(), 9);
    }

    void atABoundTheValueStaysAndTheCallbackStillRuns_data() {
        QTest::addColumn<bool>("inc");
        QTest::addColumn<double>("value");
        QTest::newRow("maximum, increments") << true << 100.0;
        QTest::newRow("minimum, decrements") << false << 20.0;
    }
    // The press steps at 0, 300 and 500 ms, so three reports must arrive although the value cannot
    // move.
    void atABoundTheValueStaysAndTheCallbackStillRuns() {
        QFETCH(bool, inc);
        QFETCH(double, value);
        Fixture f(value, 20, 100, 5);
        inc ? f.s.pressInc() : f.s.pressDec();
        f.env.clock.advance(550);
        f.s.release();
        QCOMPARE(f.s.value(), value);
        QCOMPARE(f.at.size(), 3);
    }

    void aStepPastABoundStopsAtTheBound_data() {
        QTest::addColumn<bool>("inc");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("snap");
        QTest::addColumn<double>("after");
        QTest::newRow("off the grid stops at the maximum") << true << 9.5 << 1.0 << 10.0;
        QTest::newRow("a step that does not divide the distance") << true << 8.0 << 3.0 << 10.0;
        QTest::newRow("on the grid stops at the maximum") << true << 8.0 << 1.0 << 10.0;
        QTest::newRow("above the maximum, an increment comes down to it") << true << 999.0 << 1.0 << 10.0;
        QTest::newRow("below the minimum, an increment comes up to it, then steps")
            << true << -20.0 << 1.0 << 2.0;
        QTest::newRow("off the grid stops at the minimum") << false << 1.5 << 1.0 << 0.0;
        QTest::newRow("below the minimum, a decrement comes up to it") << false << -20.0 << 1.0 << 0.0;
    }
    // Each row makes three steps, and a step that would cross a bound lands on it. From 9.5 the
    // first increment gives 10, not 10.5; from 8 with a step of 3 it gives 10, not 11. From 1.5
    // the decrements give 0.5, then 0, then 0 again.
    void aStepPastABoundStopsAtTheBound() {
        QFETCH(bool, inc);
        QFETCH(double, value);
        QFETCH(double, snap);
        QFETCH(double, after);
        Fixture f(value, 0, 10, snap);
        inc ? f.s.pressInc() : f.s.pressDec();
        f.env.clock.advance(500); // steps at 0, 300, 500
        f.s.release();
        QCOMPARE(f.at.size(), 3);
        QCOMPARE(f.s.value(), after);
    }

    // A zero step keeps 56 but does not stop the repeat: the reports come at the usual times.
    void zeroSnapIntervalStillReports() {
        Fixture f(56, 0, 300, 0);
        f.s.pressInc();
        f.env.clock.advance(550);
        f.s.release();
        QCOMPARE(f.s.value(), 56.0);
        QCOMPARE(f.at, (QList<qint64>{0, 300, 500}));
    }

    // Halves go up, toward +∞, also for negative numbers: -2.25 is -22.5 tenths, which becomes -22
    // and so -2.2, not -2.3. -0.05 comes out as negative zero and must be shown without a sign.
    void valueIsRoundedToOneDecimalBeforeEachStep_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.25 → 1.3") << 1.25 << "1.3";
        QTest::newRow("72.349 → 72.3") << 72.349 << "72.3";
        QTest::newRow("a half toward +∞: 0.25 → 0.3") << 0.25 << "0.3";
        QTest::newRow("a half toward +∞: −2.25 → −2.2") << -2.25 << "-2.2";
        QTest::newRow("−72.35 → −72.3") << -72.35 << "-72.3";
        QTest::newRow("−0.05 → 0") << -0.05 << "0";
    }
    void valueIsRoundedToOneDecimalBeforeEachStep() {
        QFETCH(double, value);
        QFETCH(QString, shown);
        Fixture f(value, -100, 100, 0); // a zero step shows the rounding alone
        f.s.pressInc();
        f.s.release();
        QCOMPARE(f.s.displayText(), shown);
    }

    // 1.25 first becomes 1.3, then 1 is added.
    void roundingComesBeforeTheStepIsAdded() {
        Fixture f(1.25, 0, 10, 1);
        f.s.pressInc();
        f.s.release();
        QCOMPARE(f.s.displayText(), QStringLiteral("2.3"));
    }

    void theStepItselfIsNotRounded() {
        Fixture f(0.1, 0, 10, 0.2);
        f.s.pressInc();
        f.s.release();
        // 0.1 + 0.2 shows every digit until the next step rounds it.
        QCOMPARE(f.s.displayText(), QStringLiteral("0.30000000000000004"));
    }

    // An empty arg reaches the callback as no value at all rather than as an empty string, so the
    // receiver can tell the two cases apart by the optional.
    void argumentOnlyWhenNotEmpty_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("empty: no argument") << QString() << std::optional<QString>();
        QTest::newRow("given") << "kkal" << std::optional<QString>(QStringLiteral("kkal"));
    }
    void argumentOnlyWhenNotEmpty() {
        QFETCH(QString, arg);
        QFETCH(std::optional<QString>, expected);
        Fixture f(1, 0, 10, 1);
        f.s.setArg(arg);
        f.s.pressDec();
        f.s.release();
        QCOMPARE(f.args, QList<std::optional<QString>>{expected});
    }

    // updateFunction is left unset here. The hold of 700 ms takes the stepper through its repeats
    // as well as the first step, and each of them has to cope without a callback.
    void noCallbackSetIsFine() {
        TestEnv env;
        NumericStepper s;
        s.setMaximum(10);
        s.setSnapInterval(1);
        s.pressInc();
        env.clock.advance(700);
        s.release();
        QVERIFY(s.value() > 1);
    }

    // The longest number at the start of the text counts and the rest is dropped: leading blanks,
    // a sign and an exponent are accepted, so "  -3.5e1kg" gives -35. Text without any digit keeps
    // the old 56. The result is rounded to one decimal and held within -100 and 300, which also
    // catches "1e999".
    void typingSetsTheValueWithoutACallback_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("72") << "72" << 72.0;
        QTest::newRow("12a") << "12a" << 12.0;
        QTest::newRow("1.5") << "1.5" << 1.5;
        QTest::newRow("1.25 rounds") << "1.25" << 1.3;
        QTest::newRow("blanks, sign, exponent") << "  -3.5e1kg" << -35.0;
        QTest::newRow("explicit plus, bare fraction") << "+.5" << 0.5;
        QTest::newRow("dangling point") << "7." << 7.0;
        QTest::newRow("exponent without digits is ignored") << "2e" << 2.0;
        QTest::newRow("comma ends the number") << "3,7" << 3.0;
        QTest::newRow("no number keeps the value") << "abc" << 56.0;
        QTest::newRow("a lone point keeps the value") << "." << 56.0;
        QTest::newRow("a lone sign keeps the value") << "-" << 56.0;
        QTest::newRow("past the maximum stops at it") << "999" << 300.0;
        QTest::newRow("past the minimum stops at it") << "-500" << -100.0;
        QTest::newRow("too large for a double stops at the maximum") << "1e999" << 300.0;
    }
    void typingSetsTheValueWithoutACallback() {
        QFETCH(QString, text);
        QFETCH(double, value);
        Fixture f(56, -100, 300, 1);
        f.s.textEdited(text);
        QCOMPARE(f.s.value(), value);
        // The field must show the value taken over, not the text typed: "12a" turns into 12, and
        // "abc" goes back to 56.
        QCOMPARE(f.s.displayText(), TextUtil::shortest(value));
        QVERIFY(f.at.isEmpty());
    }

    // A commit (Enter, focus leaving, a screen's button) reports typed text once, as a step does; with
    // nothing typed since the last step or commit it reports nothing.
    void aCommitReportsTypedTextOnce_data() {
        QTest::addColumn<QStringList>("actions"); // "t:<text>", "commit", "step"
        QTest::addColumn<int>("reports");
        QTest::addColumn<double>("value");
        QTest::newRow("typed, committed") << QStringList{"t:72", "commit"} << 1 << 72.0;
        QTest::newRow("committed twice") << QStringList{"t:72", "commit", "commit"} << 1 << 72.0;
        QTest::newRow("nothing typed") << QStringList{"commit"} << 0 << 56.0;
        QTest::newRow("a step already reported it") << QStringList{"t:72", "step", "commit"} << 1 << 73.0;
        QTest::newRow("past the maximum, committed") << QStringList{"t:999", "commit"} << 1 << 300.0;
        QTest::newRow("letters keep the value") << QStringList{"t:abc", "commit"} << 1 << 56.0;
        QTest::newRow("typed again after a commit")
            << QStringList{"t:7", "commit", "t:70", "commit"} << 2 << 70.0;
    }
    // Plays the actions of a row in order; a word that is neither "t:" with text nor "commit" is
    // one short press of the plus arrow. With 72 typed, a step moves on to 73 and reports it, so
    // the commit after it has nothing left to report. Letters count as typing too: "abc" is
    // reported once, with the value still at 56.
    void aCommitReportsTypedTextOnce() {
        QFETCH(QStringList, actions);
        QFETCH(int, reports);
        QFETCH(double, value);
        Fixture f(56, 0, 300, 1);
        f.s.setArg(QStringLiteral("fat"));
        QSignalSpy committed(&f.s, &NumericStepper::committed);
        int commits = 0;
        for (const QString& a : actions) {
            if (a.startsWith("t:")) {
                // mid(2) cuts off the "t:" and leaves the typed text.
                f.s.textEdited(a.mid(2));
            } else if (a == "commit") {
                f.s.commit();
                ++commits;
            } else {
                f.s.pressInc();
                f.s.release();
            }
        }
        QCOMPARE(f.args.size(), reports);
        for (const auto& arg : f.args)
            QCOMPARE(arg, std::optional<QString>(QStringLiteral("fat")));
        QCOMPARE(f.s.value(), value);
        // The signal is sent for each commit, even one that reports nothing through
        // updateFunction, so the field is refreshed in that case too.
        QCOMPARE(committed.size(), commits); // the look shows the value in force at every commit
    }

    // Empty text is not read as 0: the 7 typed before stays, both as value and in the field.
    void clearingTheFieldLeavesTheValue() {
        Fixture f(56, 0, 300, 1);
        f.s.textEdited(QStringLiteral("7"));
        f.s.textEdited(QString());
        QCOMPARE(f.s.value(), 7.0);
        QCOMPARE(f.s.displayText(), QStringLiteral("7"));
    }

    // After "x" the increment starts from the 56 still in force and gives 57. "60x" after "60"
    // leaves the value at 60, and the field must still drop the x.
    void textThatIsNotANumberNeverBecomesTheValue() {
        Fixture f(56, 0, 300, 1);
        f.s.textEdited(QStringLiteral("x"));
        f.s.pressInc();
        f.s.release();
        QCOMPARE(f.s.value(), 57.0);
        f.s.textEdited(QStringLiteral("60"));
        f.s.textEdited(QStringLiteral("60x"));
        QCOMPARE(f.s.value(), 60.0);
        QCOMPARE(f.s.displayText(), QStringLiteral("60"));
    }

    // Bounds of 0 and 0 mean that no range is set. Taken literally they would force the 72 to 0.
    void anUnsetRangeDoesNotClamp() {
        TestEnv env;
        NumericStepper s; // bounds left at 0 and 0
        s.textEdited(QStringLiteral("72"));
        QCOMPARE(s.value(), 72.0);
    }

    // A half is decided on the exact fraction, not on v·10 + 0.5, which rounds up just below a half.
    void roundingIsExactJustBelowAHalf_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.049999999999999996 → 0") << 0.049999999999999996 << 0.0;
        QTest::newRow("−0.049999999999999996 → −0") << -0.049999999999999996 << 0.0;
        QTest::newRow("0.05 → 0.1") << 0.05 << 0.1;
        QTest::newRow("0.15 → 0.2") << 0.15 << 0.2;
        QTest::newRow("72.349 → 72.3") << 72.349 << 72.3;
        QTest::newRow("−2.25 → −2.2") << -2.25 << -2.2;
    }
    void roundingIsExactJustBelowAHalf() {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // QCOMPARE compares doubles with a small tolerance and takes negative zero as equal to
        // 0.0, which the second row needs. Against 0.0 it still rejects 0.1, so a value just below
        // the half that was rounded up is caught.
        QCOMPARE(NumericStepper::round(value), rounded);
    }

    // Setting the value it already has must send no second valueChanged, so listeners are not
    // called for nothing.
    void theFieldFollowsTheValue() {
        TestEnv env;
        NumericStepper s;
        QSignalSpy changed(&s, &NumericStepper::valueChanged);
        s.setValue(56.5);
        QCOMPARE(s.displayText(), QStringLiteral("56.5"));
        QCOMPARE(changed.size(), 1);
        s.setValue(56.5);
        QCOMPARE(changed.size(), 1);
    }

    // The ripple's centre is the touch point measured from the middle of the button, with the
    // fraction cut toward zero. On 48 × 40 the middle is (24, 20): 30.9 - 24 = 6.9 gives 6, and
    // 5.5 - 20 = -14.5 gives -14, where rounding down would give -15.
    void pressRipplesTheArrowAtTheTouchPoint() {
        Fixture f(5, 0, 10, 1);
        f.s.incBtn()->setSize(48, 40);
        f.s.pressInc(30.9, 5.5);
        QCOMPARE(f.s.incBtn()->centerH(), 6);
        QCOMPARE(f.s.incBtn()->centerV(), -14);
        QVERIFY(f.s.incBtn()->animating());
        QCOMPARE(f.s.decBtn()->rippleWidth(), 0);
    }

    // The keyboard calls in twice, before it comes up and once it is there, and the caret has to
    // be sent to the end both times, so the second call must not be swallowed as a repeat.
    void keyboardPutsTheCaretAtTheEnd() {
        TestEnv env;
        NumericStepper s;
        QSignalSpy caret(&s, &NumericStepper::caretToEnd);
        s.keyboardActivating(); // about to come up
        s.keyboardActivating(); // came up
        QCOMPARE(caret.size(), 2);
    }
};

// The stepper is tested as a plain object, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(tst_NumericStepper)
#include "tst_NumericStepper.moc"
