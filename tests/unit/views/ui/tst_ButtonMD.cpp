/*
 * Checks the buttons that play a ripple and run their action when it ends, 300 ms after the tap.
 * ButtonMD and ButtonMDDialog share tests through the RippleButton base; ButtonMDNS and
 * MyCoolButton have their own. Time moves when a test advances the clock, so the state during the
 * ripple can be looked at between the tap and the advance. Enabled state and look belong together:
 * a disabled button is shown filled, and enabling it clears the fill.
 */
#include "TestEnv.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/ButtonMDDialog.h"
#include "views/ui/ButtonMDNS.h"
#include "views/ui/MyCoolButton.h"

#include <QtTest>

namespace {
// ButtonMD's label is GREEN at rest and WHITE while pressed or disabled.
constexpr int GREEN = 0x8BC34A;
constexpr int WHITE = 0xFFFFFF;

// Records every action with its argument and the clock's time. The callback keeps a reference to
// this object and to the clock, so both must outlive the button's last ripple.
struct Calls {
    QList<std::optional<QString>> args;
    QList<qint64> at;
    void attach(RippleButton& b, ManualScheduler& clock) {
        b.clickFunction = [this, &clock](std::optional<QString> p) {
            args << p;
            at << clock.elapsedMs();
        };
    }
};
} // namespace

class tst_ButtonMD : public QObject {
    Q_OBJECT
    static std::unique_ptr<RippleButton> make(bool dialog) {
        if (dialog) return std::make_unique<ButtonMDDialog>();
        return std::make_unique<ButtonMD>();
    }

    static void kinds() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("ButtonMD") << false;
        QTest::newRow("ButtonMDDialog") << true;
    }

private slots:

    void actionRunsWhenTheRippleEnds_data() { kinds(); }
    void actionRunsWhenTheRippleEnds() {
        QFETCH(bool, dialog);
        TestEnv env;
        auto b = make(dialog);
        Calls c;
        c.attach(*b, env.clock);
        b->setSize(120, 44);
        b->tap(10, 10);
        // One millisecond short of the end nothing may have run yet; the next one brings the
        // action and stops the animation.
        env.clock.advance(299);
        QVERIFY(c.at.isEmpty());
        QVERIFY(b->animating());
        env.clock.advance(1);
        QCOMPARE(c.at, QList<qint64>{300});
        QVERIFY(!b->animating());
    }

    void disabledButtonIgnoresTaps_data() { kinds(); }
    void disabledButtonIgnoresTaps() {
        QFETCH(bool, dialog);
        TestEnv env;
        auto b = make(dialog);
        Calls c;
        c.attach(*b, env.clock);
        b->setSize(120, 44);
        b->setEnabled(false);
        // Read after disabling, because disabling itself turns ButtonMD's label white. What is
        // checked is that the tap changes nothing further.
        const int label = b->labelColor();
        QSignalSpy started(b.get(), &RippleButton::rippleStarted);
        b->tap(30, 20);
        env.clock.advance(1000);
        QVERIFY(c.at.isEmpty());
        QCOMPARE(started.size(), 0);
        // Still 0 since the tap was ignored; a live button 120 wide would have 30 − 60 = −30.
        QCOMPARE(b->centerH(), 0);
        QCOMPARE(b->labelColor(), label);
    }

    void paramIsPassedOnlyWhenNotEmpty_data() {
        QTest::addColumn<QString>("param");
        QTest::addColumn<std::optional<QString>>("expected");
        // An empty parameter reaches the action as an empty optional, not as an empty string, so
        // the action can tell that none was set.
        QTest::newRow("empty: no argument") << QString() << std::optional<QString>();
        QTest::newRow("given") << "male" << std::optional<QString>(QStringLiteral("male"));
    }
    void paramIsPassedOnlyWhenNotEmpty() {
        QFETCH(QString, param);
        QFETCH(std::optional<QString>, expected);
        TestEnv env;
        ButtonMD b;
        Calls c;
        c.attach(b, env.clock);
        b.setParam(param);
        b.tap(0, 0);
        env.clock.advance(300);
        QCOMPARE(c.args, QList<std::optional<QString>>{expected});
    }

    void tapShowsThePressedLookCentredAtTheTouch() {
        TestEnv env;
        ButtonMD b;
        b.setSize(121, 45);
        b.tap(10.7, 3.2);
        QCOMPARE(b.labelColor(), WHITE);
        QVERIFY(b.bgVisible());
        QCOMPARE(b.centerH(), -49); // 10.7 − 60.5, fraction cut off toward zero
        QCOMPARE(b.centerV(), -19); // 3.2 − 22.5
        QVERIFY(b.rippleWidth() > 0);
        env.clock.advance(300);
        QCOMPARE(b.labelColor(), GREEN);
        QVERIFY(!b.bgVisible());
        QCOMPARE(b.rippleWidth(), 0);
        QCOMPARE(b.rippleHeight(), 0);
    }

    void disabledAfterAnimationKeepsThePressedLook() {
        TestEnv env;
        ButtonMD b;
        Calls c;
        c.attach(b, env.clock);
        b.setSize(100, 40);
        b.setDisabledAfterAnimation(true);
        b.tap(50, 20);
        // Taken during the ripple, to check that the same size is still there after it has ended.
        const int ripple = b.rippleWidth();
        env.clock.advance(300);
        QCOMPARE(c.at.size(), 1); // the action runs in every case
        QCOMPARE(b.labelColor(), WHITE);
        QVERIFY(b.bgVisible());
        QCOMPARE(b.rippleWidth(), ripple);
        // Enabling clears the held look even though the button was not disabled before.
        b.setEnabled(true); // the owner lets it go
        QCOMPARE(b.rippleWidth(), 0);
        QCOMPARE(b.labelColor(), GREEN);
        QVERIFY(!b.bgVisible());
    }

    void disablingFillsAndEnablingClears() {
        TestEnv env;
        ButtonMD b;
        b.setSize(100, 40);
        QSignalSpy enabled(&b, &RippleButton::enabledChanged);
        b.setEnabled(false);
        QVERIFY(b.bgVisible());
        // The fill is a square twice the button's width, 2 · 100, so it covers the height as well.
        QCOMPARE(b.rippleWidth(), 200);
        QCOMPARE(b.rippleHeight(), 200);
        QCOMPARE(b.labelColor(), WHITE);
        b.setEnabled(true);
        QVERIFY(!b.bgVisible());
        QCOMPARE(b.rippleWidth(), 0);
        QCOMPARE(b.labelColor(), GREEN);
        QCOMPARE(enabled.size(), 2);
    }

    void dialogLabelKeepsItsColour() {
        TestEnv env;
        ButtonMDDialog b;
        b.setSize(100, 40);
        // The dialog kind does not recolour its label, so one reading serves for the rest state,
        // the pressed state and the disabled state.
        const int label = b.labelColor();
        b.tap(5, 5);
        QCOMPARE(b.labelColor(), label);
        b.setEnabled(false);
        QCOMPARE(b.labelColor(), label);
        QVERIFY(b.bgVisible());
        QCOMPARE(b.rippleWidth(), 200);
    }

    void disabledBeforeItsSizeIsKnownCoversOnceItIs() {
        TestEnv env;
        ButtonMD b;
        b.setEnabled(false); // a screen sets its choice in its constructor
        QVERIFY(b.bgVisible());
        QCOMPARE(b.labelColor(), WHITE);
        // Disabling before the layout leaves no width to work from, so the fill must be worked out
        // again when the size arrives: 2 · 90 = 180.
        b.setSize(90, 44);
        QCOMPARE(b.rippleWidth(), 180);
    }

    void choiceGroupTheChosenOptionIsTheDisabledOne() {
        TestEnv env;
        ButtonMD male, female;
        QStringList chosen;
        auto choose = [&](std::optional<QString> p) {
            // Both are enabled first and then one is disabled, so exactly one option is off after
            // each choice, whichever was off before.
            chosen << p.value_or(QString());
            male.setEnabled(true);
            female.setEnabled(true);
            (p == QStringLiteral("male") ? male : female).setEnabled(false);
        };
        male.setParam(QStringLiteral("male"));
        female.setParam(QStringLiteral("female"));
        male.clickFunction = female.clickFunction = choose;
        // Called directly to set the starting choice. It also leaves the one entry that the list
        // must still hold after the tap on the disabled option.
        choose(QStringLiteral("female"));
        female.tap(1, 1); // the chosen one ignores taps
        env.clock.advance(300);
        QCOMPARE(chosen, QStringList{QStringLiteral("female")});
        male.tap(1, 1);
        env.clock.advance(300);
        QCOMPARE(chosen.last(), QStringLiteral("male"));
        QVERIFY(!male.enabled() && male.bgVisible());
        QVERIFY(female.enabled() && !female.bgVisible() && female.labelColor() == GREEN);
    }

    void buttonGoneBeforeTheRippleEndsIsNoCrash() {
        TestEnv env;
        auto b = std::make_unique<ButtonMD>();
        bool called = false;
        b->clickFunction = [&](std::optional<QString>) { called = true; };
        b->tap(1, 1);
        // The button goes while its ripple is still due on the clock. Advancing past 300 ms must
        // neither touch the destroyed object nor run its action.
        b.reset();
        env.clock.advance(300);
        QVERIFY(!called);
    }

    void rippleLayerFollowsItsOwner() {
        TestEnv env;
        ButtonMDNS n;
        n.setSize(48, 48);
        n.clickHandler(40, 4); // no enabled test
        // The touch point is measured from the middle of the 48 by 48 layer: 40 − 24 = 16 across
        // and 4 − 24 = −20 down.
        QCOMPARE(n.centerH(), 16);
        QCOMPARE(n.centerV(), -20);
        QVERIFY(n.rippleWidth() > 0);
        env.clock.advance(300);
        QCOMPARE(n.rippleWidth(), 0);
        n.setDisabledAfterAnimation(true);
        n.clickHandler(1, 1);
        env.clock.advance(300);
        // With the setting on, the ripple outlasts its 300 ms and stays until the layer is enabled
        // again.
        QVERIFY(n.rippleWidth() > 0);
        n.setEnabled(false);
        // Three times the width here, 3 · 48, where ButtonMD fills with twice its width.
        QCOMPARE(n.rippleWidth(), 144);
        QCOMPARE(n.rippleHeight(), 144);
        n.setEnabled(true);
        QCOMPARE(n.rippleWidth(), 0);
    }

    void coolButtonKeepsTheMaskOfItsFirstTap() {
        TestEnv env;
        MyCoolButton b;
        int calls = 0;
        b.callFunction = [&] { ++calls; };
        b.setSize(200, 45);
        QVERIFY(!b.hasMask());
        // The mask is made by this tap from the size at that moment, so the size has to be set
        // before it.
        b.tap(20, 20);
        QVERIFY(b.hasMask());
        QCOMPARE(b.maskWidth(), 200);
        QCOMPARE(b.maskHeight(), 45);
        QCOMPARE(b.maskRadius(), 22); // half the height, fraction cut off
        QVERIFY(b.fillAfterClickVisible());
        QCOMPARE(b.clickRectCenterH(), -80);
        // 20 − 22.5 = −2.5, cut toward zero.
        QCOMPARE(b.clickRectCenterV(), -2);
        env.clock.advance(300);
        QCOMPARE(calls, 1);
        QVERIFY(!b.fillAfterClickVisible());
        QCOMPARE(b.rippleWidth(), 0);
        // The button grows, but the mask stays at the 200 by 45 of the first tap, corner radius
        // included.
        b.setSize(240, 60);
        b.tap(5, 5);
        QCOMPARE(b.maskWidth(), 200);
        QCOMPARE(b.maskHeight(), 45);
        QCOMPARE(b.maskRadius(), 22);
    }

    void coolButtonLeavesIsCheckToItsOwner() {
        TestEnv env;
        MyCoolButton b;
        b.setIsCheck(true);
        // The button does not flip isCheck by itself; the owner's action does. That is why it
        // still reads true during the ripple and changes at 300 ms.
        b.callFunction = [&] { b.setIsCheck(!b.isCheck()); };
        b.tap(1, 1);
        QVERIFY(b.isCheck());
        env.clock.advance(300);
        QVERIFY(!b.isCheck());
    }
};

QTEST_GUILESS_MAIN(tst_ButtonMD)
#include "tst_ButtonMD.moc"
