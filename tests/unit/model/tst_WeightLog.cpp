#include "TestEnv.h"
#include "model/DayHistory.h"
#include "model/GameModel.h"
#include "model/WeightLog.h"
#include "views/items/WeightChart.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>

namespace {
using Log = QList<WeightVO>;
WeightVO on(const QDate& d, int kg) {
    return WeightVO(kg, d.toString(QStringLiteral("dd.MM")), d.year());
}
void goTo(TestEnv& env, const QDate& day) {
    env.clock.setNow(QDateTime(day, QTime(12, 0)));
}
} // namespace

class tst_WeightLog : public QObject {
    Q_OBJECT
private slots:
    // Each change of the weight is recorded with its day; the last change of a day is the one kept, and
    // a store that leaves the weight as it was records nothing.
    void oneRecordPerDayTheLastWins() {
        TestEnv env;
        GameModel& m = GameModel::current();
        m.userParam(1.1, 70, 0, 0, QString());
        m.userParam(1.1, 71, 0, 0, QString());
        m.userParam(1.1, 0, 180, 30, QStringLiteral("male")); // no weight given
        m.userParam(1.1, 71, 181, 0, QString());              // the same weight
        QCOMPARE(Shared::WeightLogSO(), Log({on(QDate(2026, 3, 5), 71)}));

        goTo(env, QDate(2026, 3, 6));
        m.userParam(1.1, 72, 0, 0, QString());
        goTo(env, QDate(2026, 3, 9));
        m.userParam(1.1, 70, 0, 0, QString());
        m.userParam(1.1, 71, 0, 0, QString()); // back to the previous day's weight: still today's change
        QCOMPARE(Shared::WeightLogSO(),
                 Log({on(QDate(2026, 3, 5), 71), on(QDate(2026, 3, 6), 72), on(QDate(2026, 3, 9), 71)}));
        // Kept on disk, with the year of each day.
        env.reopenStores();
        QCOMPARE(Shared::WeightLogSO().last(), on(QDate(2026, 3, 9), 71));
        QCOMPARE(Shared::WeightLogSO().last().year, 2026);
    }

    // A step of the profile's weight stepper is what records it; the panel's chart shows it at once.
    void theProfileRecordsItsWeightSteps() {
        TestEnv env;
        ProfileView panel;
        panel.created();
        QVERIFY(!panel.weightChart()->hasRecords());
        panel.myWeight->setValue(64);
        panel.myWeight->updateFunction(std::nullopt);
        QCOMPARE(Shared::WeightLogSO(), Log({on(QDate(2026, 3, 5), 64)}));
        QVERIFY(panel.weightChart()->hasRecords());
        QCOMPARE(panel.weightChart()->values().last(), 64.0);
        // A height step stores the same weight: nothing more is recorded.
        panel.myHeight->setValue(170);
        panel.myHeight->updateFunction(std::nullopt);
        QCOMPARE(Shared::WeightLogSO().size(), 1);
    }

    // The change runs from the weight in force when the period began to the latest one.
    void changeSinceTheStartOfThePeriod_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("text");
        // 80 kg a year and a half ago, 78 in the autumn, 76 a month and a half ago, then 75 and 74.
        QTest::newRow("30 days") << 30 << -2 << QStringLiteral("Изменение за период: −2 кг");
        QTest::newRow("90 days") << 90 << -4 << QStringLiteral("Изменение за период: −4 кг");
        QTest::newRow("a year") << 365 << -6 << QStringLiteral("Изменение за период: −6 кг");
    }
    void changeSinceTheStartOfThePeriod() {
        QFETCH(int, days);
        QFETCH(int, change);
        QFETCH(QString, text);
        TestEnv env; // 05.03.2026
        Shared::WeightLogSO({on(QDate(2024, 9, 1), 80), on(QDate(2025, 11, 1), 78),
                             on(QDate(2026, 1, 20), 76), on(QDate(2026, 2, 10), 75),
                             on(QDate(2026, 3, 1), 74)});
        WeightChart chart;
        chart.load();
        chart.choosePeriod(days);
        QCOMPARE(chart.change(), change);
        QCOMPARE(chart.changeText(), text);
    }

    void aGainAndNoRecords() {
        TestEnv env;
        WeightChart chart;
        chart.load();
        QVERIFY(!chart.hasRecords());
        QCOMPARE(chart.changeText(), QStringLiteral("Нет записей веса за этот период"));
        // Only the period's own records: one, so nothing changed yet.
        Shared::WeightLogSO({on(QDate(2026, 3, 1), 60)});
        chart.load();
        QCOMPARE(chart.changeText(), QStringLiteral("Изменение за период: 0 кг"));
        Shared::WeightLogSO({on(QDate(2026, 3, 1), 60), on(QDate(2026, 3, 5), 62)});
        chart.load();
        QCOMPARE(chart.changeText(), QStringLiteral("Изменение за период: +2 кг"));
    }

    // The 7-day moving average of the first days reaches back before the period; days without a
    // record show no dot, and the average is over the records of the seven days.
    void movingAverageOverSevenDays() {
        TestEnv env; // 05.03.2026: the 30-day period starts on 04.02
        Shared::WeightLogSO({on(QDate(2026, 2, 1), 90), on(QDate(2026, 2, 5), 80), on(QDate(2026, 3, 4), 70),
                             on(QDate(2026, 3, 5), 72)});
        WeightChart chart;
        chart.load();
        QCOMPARE(chart.values().size(), 30);
        QCOMPARE(chart.average().size(), 30);
        QCOMPARE(chart.average()[0], 90.0);                // 04.02: only 01.02 within seven days
        QCOMPARE(chart.average()[1], 85.0);                // 05.02: 01.02 and 05.02
        QCOMPARE(chart.average()[4], 80.0);                // 08.02: 01.02 has left the window
        QVERIFY(DayHistory::isEmpty(chart.average()[10])); // 14.02: nothing in the seven days
        QCOMPARE(chart.average()[29], 71.0);
        QVERIFY(DayHistory::isEmpty(chart.values()[0]));
        QCOMPARE(chart.values()[1], 80.0);
        int dots = 0;
        for (const QVariant& l : chart.levels())
            dots += l.toDouble() >= 0;
        QCOMPARE(dots, 3);
        // The scale holds every dot and every average, 90 included.
        for (const QVariant& l : chart.averageLevels())
            QVERIFY(l.toDouble() <= 1);
        QCOMPARE(chart.topText(), QStringLiteral("91 кг"));
        QCOMPARE(chart.bottomText(), QStringLiteral("69 кг"));
    }
};

QTEST_GUILESS_MAIN(tst_WeightLog)
#include "tst_WeightLog.moc"
