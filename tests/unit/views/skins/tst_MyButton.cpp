/*
 * Checks the two flat button skins without drawing them: the pointer calls change the state, and
 * the border, fill and label colours follow from the state and one bound colour. The remaining
 * tests cover the corner radius and its change signal, and the rule for when a click is reported.
 */
#include "TestEnv.h"
#include "views/skins/MyButton.h"
#include "views/skins/MyButtonRevert.h"

#include <QtTest>

// toState() is no slot, so Qt Test does not run it as a test. It needs no branch for "up", the
// state a new button already has. For "down" the pointer enters first, as it does with a mouse.
class tst_MyButton : public QObject {
    Q_OBJECT
    static void toState(MyButton& b, const QString& state) {
        if (state == QLatin1String("over")) b.pointerEntered();
        if (state == QLatin1String("down")) {
            b.pointerEntered();
            b.pointerPressed();
        }
        if (state == QLatin1String("disabled")) b.setEnabled(false);
    }

private slots:
    void coloursByState_data() {
        QTest::addColumn<bool>("revert");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("label");
        // In every row fill and label are opposite, one bound colour and one white, so the label
        // stays readable. The reverted skin keeps a coloured border when pressed, but has a white
        // one on white when hovered or disabled.
        const int B = 0x123456; // the bound colour
        const int W = 0xFFFFFF;
        QTest::newRow("MyButton up") << false << "up" << B << W << B;
        QTest::newRow("MyButton over") << false << "over" << B << B << W;
        QTest::newRow("MyButton down") << false << "down" << B << B << W;
        QTest::newRow("MyButton disabled") << false << "disabled" << B << B << W;
        QTest::newRow("MyButtonRevert up") << true << "up" << B << B << W;
        QTest::newRow("MyButtonRevert over") << true << "over" << W << W << B;
        QTest::newRow("MyButtonRevert down") << true << "down" << B << W << B;
        QTest::newRow("MyButtonRevert disabled") << true << "disabled" << W << W << B;
    }
    void coloursByState() {
        QFETCH(bool, revert);
        QFETCH(QString, state);
        QFETCH(int, border);
        QFETCH(int, fill);
        QFETCH(int, label);
        TestEnv env;
        MyButton plain;
        MyButtonRevert rev;
        MyButton& b = revert ? static_cast<MyButton&>(rev) : plain;
        // The two skins take their colour through different setters, so this is done on the
        // concrete objects; everything after it goes through the common base reference.
        if (revert)
            rev.setMyColor(0x123456);
        else
            plain.setBoundColor(0x123456);
        toState(b, state);
        QCOMPARE(b.state(), state);
        QCOMPARE(b.borderColor(), border);
        QCOMPARE(b.fillColor(), fill);
        QCOMPARE(b.labelColor(), label);
    }

    void startsUpWithRadiusTwoAndTakesTheStyledRadius() {
        TestEnv env;
        MyButton b;
        QCOMPARE(b.state(), QStringLiteral("up"));
        QCOMPARE(b.cornerRadius(), 2.0);
        QSignalSpy radius(&b, &MyButton::cornerRadiusChanged);
        b.layout(2);
        // Laying out with the radius already in use must not emit; only the change from 2 to 6
        // does, once.
        QCOMPARE(radius.size(), 0);
        b.layout(6);
        QCOMPARE(b.cornerRadius(), 6.0);
        QCOMPARE(radius.size(), 1);
    }

    // A release without a press before it, such as a pointer dragged in from elsewhere, is no
    // click. A disabled button ignores the full press and release, so the count stays at 1.
    void clickOnlyOnReleaseAfterPress() {
        TestEnv env;
        MyButton b;
        int clicks = 0;
        b.clickFunction = [&] { ++clicks; };
        b.pointerReleased();
        QCOMPARE(clicks, 0);
        b.pointerPressed();
        b.pointerReleased();
        QCOMPARE(clicks, 1);
        b.setEnabled(false);
        b.pointerPressed();
        b.pointerReleased();
        QCOMPARE(clicks, 1);
    }
};

QTEST_GUILESS_MAIN(tst_MyButton)
#include "tst_MyButton.moc"
