/*
 * Drives the button and stepper looks with real mouse and key events and checks what reaches the
 * C++ objects behind them. Each test makes its objects through the harness, loads a look bound to
 * them as subject, sends input to the window, then compares the object's state and the field's
 * text. Delayed callbacks and arrow repeats run on env's manual clock, so a test must advance it
 * to see them, while focus changes are awaited in real time. Cleanup closes the harness and fails
 * the test on any collected warning.
 */
#include "LooksHarness.h"
#include "views/skins/MyButton.h"
#include "views/skins/MyButtonRevert.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/ButtonMDDialog.h"
#include "views/ui/MyCoolButton.h"
#include "views/ui/NumericStepper.h"

// The control looks load cleanly and hand taps, with their coordinates, to their objects.
class tst_Controls : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // Borrowed from looks, as is window; both are set again in init() and must not be used after
    // cleanup().
    TestEnv* env = nullptr;
    QQuickWindow* window = nullptr;

    // Focuses the field with a tap and types text over what it held.
    void typeInto(QQuickItem* field, const QString& text) {
        // Without focus the keys below would not reach the field, hence the wait before the first
        // one.
        QTest::mouseClick(window, Qt::LeftButton, {}, LooksHarness::centreOf(field));
        QTRY_VERIFY(field->hasActiveFocus());
        // Select all and delete, since focusing leaves the caret at the end and typing would
        // otherwise append to the old text.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Delete);
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no value, focus
    // or clock time carries over.
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        QVERIFY(looks->openWindow(360, 640));
        window = looks->window();
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    void buttonLookForwardsTapsWithCoordinates() {
        ButtonMD& b = looks->make<ButtonMD>();
        b.setText(QStringLiteral("Мужской"));
        b.setParam(QStringLiteral("male"));
        std::vector<std::optional<QString>> calls;
        b.clickFunction = [&](std::optional<QString> p) { calls.push_back(p); };
        QQuickItem* item = looks->load("ButtonMD { view: subject; width: 120; height: 44 }", &b);
        QVERIFY(item);
        // The look reports its size to its object, which needs it to measure a tap from the
        // centre: half of 120 × 44 is (60, 22).
        QCOMPARE(b.width(), 120.0);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 30));
        QVERIFY(b.animating());
        QCOMPARE(b.centerH(), 40); // 100 − 60
        QCOMPARE(b.centerV(), 8);  // 30 − 22
        // The click starts the animation first; the callback comes only once the clock has moved
        // on, and then once, with the param set above.
        QVERIFY(calls.empty());
        env->clock.advance(300);
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0], std::optional<QString>(QStringLiteral("male")));
    }

    // Loading is the whole check here: a null look fails at once, and a binding that warns fails
    // in cleanup().
    void everyControlLookLoads() {
        QVERIFY(looks->load("ButtonMDDialog { view: subject }", &looks->make<ButtonMDDialog>()));
        QVERIFY(looks->load("MyCoolButton { view: subject }", &looks->make<MyCoolButton>()));
        QVERIFY(looks->load("NumericStepper { view: subject; y: 100 }", &looks->make<NumericStepper>()));
        QVERIFY(looks->load("MyButton { view: subject }", &looks->make<MyButton>()));
        QVERIFY(looks->load("MyButtonRevert { view: subject }", &looks->make<MyButtonRevert>()));
    }

    // The press itself steps once, 56 to 57, and the held arrow repeats twice within 550 ms,
    // giving 59. Each step calls updateFunction, so three calls are expected, and the release must
    // stop the repeating without adding a fourth.
    void stepperArrowsStepWhileHeld() {
        NumericStepper& s = looks->make<NumericStepper>();
        s.setMaximum(300);
        s.setSnapInterval(1);
        s.setValue(56);
        int calls = 0;
        s.updateFunction = [&](std::optional<QString>) { ++calls; };
        QQuickItem* item = looks->load("NumericStepper { view: subject; width: 220 }", &s);
        QVERIFY(item);
        // The up arrow is the right-hand 48 px of the row under the caption.
        const QPoint up(220 - 24, int(item->height()) - 24);
        QTest::mousePress(window, Qt::LeftButton, {}, up);
        QCOMPARE(s.value(), 57.0);
        env->clock.advance(550);
        QCOMPARE(s.value(), 59.0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, up);
        QVERIFY(!s.repeating());
        QCOMPARE(calls, 3);
        // Holding the arrow leaves no ripple behind on its button.
        QCOMPARE(s.incBtn()->rippleWidth(), 0);
    }

    void focusingTheFieldPutsTheCaretAtTheEnd() {
        NumericStepper& s = looks->make<NumericStepper>();
        s.setValue(123.5);
        QQuickItem* item = looks->load("NumericStepper { view: subject; width: 220 }", &s);
        QVERIFY(item);
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QVERIFY(field);
        // A press at the start of the text would leave the caret there.
        const QPointF start = field->mapToScene(QPointF(2, field->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, start.toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        // The text "123.5" has five characters, so position 5 is its end. The wait allows for a
        // caret that is moved after focus arrives.
        QTRY_COMPARE(field->property("cursorPosition").toInt(), 5);
        // Equal start and end mean that nothing is selected, so the next key adds to the number
        // instead of replacing it.
        QCOMPARE(field->property("selectionStart").toInt(), 5);
        QCOMPARE(field->property("selectionEnd").toInt(), 5);
    }

    // While typing the field keeps what was typed; once focus goes to a button it shows the value in
    // force, which is the last number typed, kept inside the range.
    void theFieldShowsTheValueInForceOnceAButtonIsPressed_data() {
        // Columns are the keys typed, the value in force while typing, and the text once focus has
        // left. The object starts at 250 with a range up to 1000, so "abc" leaves 250, "12ab"
        // keeps the 12 read before the letters, and "9999" is held at 1000.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "abc" << 250.0 << "250";
        QTest::newRow("a number then letters") << "12ab" << 12.0 << "12";
        QTest::newRow("past the maximum") << "9999" << 1000.0 << "1000";
        QTest::newRow("a minus sign first") << "-500" << 0.0 << "0";
        QTest::newRow("a dangling point") << "330." << 330.0 << "330";
        // Typed numbers are not rounded to the snap interval of 50. This text also fills the five
        // characters that setMaxChars allows.
        QTest::newRow("a fraction") << "135.2" << 135.2 << "135.2";
    }
    void theFieldShowsTheValueInForceOnceAButtonIsPressed() {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        NumericStepper& s = looks->make<NumericStepper>();
        s.setMaximum(1000);
        s.setSnapInterval(50);
        s.setMaxChars(5);
        s.setValue(250);
        ButtonMD& b = looks->make<ButtonMD>();
        b.setText(QStringLiteral("Выпить"));
        // Starts at a value no row expects, so a callback that never ran cannot pass the last
        // comparison.
        double used = -1;
        b.clickFunction = [&](std::optional<QString>) { used = s.value(); };
        QQuickItem* item = looks->load("NumericStepper { view: subject; width: 220 }", &s);
        QVERIFY(looks->load("ButtonMD { view: subject; y: 200; width: 120 }", &b));
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QVERIFY(field);
        typeInto(field, typed);
        QCOMPARE(field->property("text").toString(), typed); // left as typed while editing
        // The object follows each key while the field still shows the raw text, so the two may
        // differ here: "9999" on screen, 1000 in the object.
        QCOMPARE(s.value(), value);
        // Lands on the button, 22 px below its top at y 200. The press has to take focus from the
        // field, which is what makes the field show the value in force.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(60, 222));
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), shown);
        // The button's callback is delayed, so it reads the stepper after the edit has ended and
        // must find the same number that the field shows.
        env->clock.advance(300);
        QCOMPARE(used, value);
    }

    // Enter ends an edit as focus leaving does: the field shows the value in force (the bound of a
    // portion typed out of range) and the screen's update runs once.
    void enterCommitsTheTypedText_data() {
        // With a range of 50 to 1000, "-500" and "0" both end at 50 and "9999" at 1000; "330"
        // stays, though it is no multiple of the snap interval.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below the minimum") << QStringLiteral("-500") << "50";
        QTest::newRow("zero") << QStringLiteral("0") << "50";
        QTest::newRow("past the maximum") << QStringLiteral("9999") << "1000";
        QTest::newRow("in range") << QStringLiteral("330") << "330";
    }
    void enterCommitsTheTypedText() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        NumericStepper& s = looks->make<NumericStepper>();
        s.setMinimum(50);
        s.setMaximum(1000);
        s.setSnapInterval(50);
        s.setMaxChars(5);
        s.setValue(250);
        int calls = 0;
        s.updateFunction = [&](std::optional<QString>) { ++calls; };
        QQuickItem* item = looks->load("NumericStepper { view: subject; width: 220 }", &s);
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QVERIFY(field);
        typeInto(field, typed);
        QCOMPARE(field->property("text").toString(), typed);
        // Typing changes the value silently; updateFunction is held back until the edit is
        // committed.
        QCOMPARE(calls, 0);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(field->property("text").toString(), shown);
        QCOMPARE(calls, 1);
        // Focus leaving afterwards has nothing new to report.
        field->setFocus(false);
        QCOMPARE(calls, 1);
    }

    // An arrow pressed while typing steps from the value in force and shows the result.
    void anArrowPressEndsTheEdit() {
        NumericStepper& s = looks->make<NumericStepper>();
        s.setMaximum(300);
        s.setSnapInterval(1);
        s.setValue(56);
        QQuickItem* item = looks->load("NumericStepper { view: subject; width: 220 }", &s);
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QTest::mouseClick(window, Qt::LeftButton, {}, LooksHarness::centreOf(field));
        QTRY_VERIFY(field->hasActiveFocus());
        // The tap has put the caret at the end, so the letter gives "56x". That is no number, and
        // 56 stays in force.
        QTest::keyClick(window, Qt::Key_X);
        QCOMPARE(field->property("text").toString(), QStringLiteral("56x"));
        const QPoint up(220 - 24, int(item->height()) - 24);
        QTest::mouseClick(window, Qt::LeftButton, {}, up);
        // Stepped from 56, the value in force, not from the text; the field then drops the stray
        // letter and shows 57.
        QCOMPARE(s.value(), 57.0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("57"));
    }

    // A screen that sets a stepper's value from another stepper's arrow (the edit screen scales the
    // kcal from the weight) while the user is typing in the first: the field shows the new value, which
    // is the one a save will use.
    void aValueSetByTheScreenWhileTypingShows() {
        NumericStepper& weight = looks->make<NumericStepper>();
        weight.setMaximum(5000);
        weight.setSnapInterval(10);
        weight.setValue(200);
        NumericStepper& kkal = looks->make<NumericStepper>();
        kkal.setMaximum(20000);
        kkal.setSnapInterval(1);
        kkal.setMaxChars(6);
        kkal.setValue(500);
        // Scales from the fixed pair 500 and 200, not from the current kkal value, so a half-typed
        // number does not enter the result.
        weight.updateFunction = [&](std::optional<QString>) { kkal.setValue(500 * weight.value() / 200); };
        QQuickItem* w = looks->load("NumericStepper { view: subject; width: 220 }", &weight);
        QQuickItem* k = looks->load("NumericStepper { view: subject; y: 100; width: 220 }", &kkal);
        QVERIFY(w && k);
        auto* field = k->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QTest::mouseClick(window, Qt::LeftButton, {}, LooksHarness::centreOf(field));
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(field->property("text").toString(), QStringLiteral("50"));
        // Removing the last digit of "500" has already set the object to 50, which the weight's
        // callback must now overwrite.
        QCOMPARE(kkal.value(), 50.0);
        const QPoint up(220 - 24, int(w->height()) - 24);
        QTest::mouseClick(window, Qt::LeftButton, {}, up);
        // One arrow step adds 10 to 200, and the callback then sets 500 × 210 / 200 = 525.
        QCOMPARE(weight.value(), 210.0);
        QCOMPARE(kkal.value(), 525.0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("525"));
        // Typing goes on from the value shown.
        QTest::keyClick(window, Qt::Key_End);
        // Deletes from "525", giving 52. Had the field kept its old "50" underneath, the value
        // would have become 5.
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(kkal.value(), 52.0);
    }

    // The value follows the keys, 56 to 5 to 72, while updateFunction stays uncalled, since
    // neither Enter, an arrow nor a loss of focus ends the edit before the last check.
    void typingInTheFieldSetsTheValueWithoutACallback() {
        NumericStepper& s = looks->make<NumericStepper>();
        s.setValue(56);
        int calls = 0;
        s.updateFunction = [&](std::optional<QString>) { ++calls; };
        QQuickItem* item = looks->load("NumericStepper { view: subject; width: 220 }", &s);
        auto* field = item->findChild<QQuickItem*>(QStringLiteral("stepperField"));
        QVERIFY(field);
        QTest::mouseClick(window, Qt::LeftButton, {},
                          field->mapToScene(QPointF(field->width() / 2, 10)).toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_End);
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(s.value(), 5.0);
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(s.value(), 5.0); // an empty field leaves the value
        // The field is empty at this point, so the digits build 7 and then 72 with nothing left
        // over from the 5 still in force.
        QTest::keyClick(window, Qt::Key_7);
        QTest::keyClick(window, Qt::Key_2);
        QCOMPARE(s.value(), 72.0);
        QCOMPARE(calls, 0);
    }
};

// Supplies main(), which runs the private slots as tests; a slot ending in _data feeds its rows to
// the test of the same name. The class is declared in this .cpp, so its moc output has to be
// included below.
QTEST_MAIN(tst_Controls)
#include "tst_Controls.moc"
