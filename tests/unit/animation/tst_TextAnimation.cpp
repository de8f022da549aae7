/*
 * Checks the counting animation of a label against a test clock that is moved by hand, so the text
 * can be read at exact milliseconds. Each animation is made as a temporary that ends with its own
 * statement, and the label is then read after each advance. The TestEnv comes first in each test
 * because its clock drives the ticks, and its pending count shows whether timers are left over.
 */
#include "TestEnv.h"
#include "animation/TextAnimation.h"

#include <QtTest>

class tst_TextAnimation : public QObject {
    Q_OBJECT
private slots:
    void countsUpInSixteenTicks_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QStringList>("ticks"); // after ticks 1, 8, 15, 16
        // Tick n shows value * n / 16 cut down to a whole number: 1509 * 8 / 16 is 754.5 and reads
        // 754.
        QTest::newRow("kcal") << 1509.0 << "ккал" << 100
                              << QStringList{"94 ккал", "754 ккал", "1414 ккал", "1509 ккал"};
        QTest::newRow("no unit ends in the space")
            << 20.0 << "" << 100 << QStringList{"1 ", "10 ", "18 ", "20 "};
        QTest::newRow("other delay") << 2132.0 << "мл" << 250
                                     << QStringList{"133 мл", "1066 мл", "1998 мл", "2132 мл"};
    }
    void countsUpInSixteenTicks() {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(int, delay);
        QFETCH(QStringList, ticks);
        TestEnv env;
        TextLabel label;
        label.setText(QStringLiteral("old"));
        TextAnimation(value, &label, unit, delay);
        QCOMPARE(label.text(), QStringLiteral("0 ") + unit);
        // The first tick comes 50 ms after the delay, so one millisecond earlier the label still
        // shows the starting 0.
        env.clock.advance(delay + 49);
        QCOMPARE(label.text(), QStringLiteral("0 ") + unit);
        env.clock.advance(1);
        QCOMPARE(label.text(), ticks[0]);
        env.clock.advance(7 * 50);
        QCOMPARE(label.text(), ticks[1]);
        env.clock.advance(7 * 50);
        QCOMPARE(label.text(), ticks[2]);
        env.clock.advance(50);
        QCOMPARE(label.text(), ticks[3]);
        env.clock.advance(5000);
        QCOMPARE(label.text(), ticks[3]);
        QCOMPARE(env.clock.pending(), 0);
    }

    void defaultDelayIs100() {
        TestEnv env;
        TextLabel label;
        TextAnimation(16, &label);
        env.clock.advance(149);
        QCOMPARE(label.text(), QStringLiteral("0 "));
        env.clock.advance(1);
        QCOMPARE(label.text(), QStringLiteral("1 "));
    }

    void aLabelGoneStopsItsAnimation() {
        TestEnv env;
        auto* label = new TextLabel;
        TextAnimation(100, label);
        // At 200 ms the default delay and two ticks have passed, so the label goes in mid-count.
        env.clock.advance(200);
        delete label;
        env.clock.advance(2000);
        QCOMPARE(env.clock.pending(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_TextAnimation)
#include "tst_TextAnimation.moc"
