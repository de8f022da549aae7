/*
 * Checks how the game model merges new user parameters and daily water records into what is
 * already stored. The cases that touch data build their own TestEnv, write through its model or
 * straight into Shared::GameSO, and read the outcome back. Water records are matched by their date
 * text: an unknown date adds a record, a known one changes the drunk amount in place.
 */
#include "TestEnv.h"
#include "model/GameModel.h"
#include "utils/TextUtil.h"

#include <QtTest>

class tst_GameModel : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the slot of the same name and then calls that slot once per row. A
    // row lists what the second userParam call passes and what must be stored afterwards.
    void userParamLeavesZeroAndEmptyArguments_data() {
        QTest::addColumn<double>("activity");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("expect"); // weight height age gender activity
        QTest::newRow("only the weight") << 0.0 << 70 << 0 << 0 << QString() << "70 180 40 male 1.55";
        QTest::newRow("everything") << 1.725 << 90 << 170 << 33 << "female"
                                    << "90 170 33 female 1.725";
        QTest::newRow("nothing") << 0.0 << 0 << 0 << 0 << QString() << "80 180 40 male 1.55";
        QTest::newRow("any gender text") << 0.0 << 0 << 0 << 0 << "x"
                                         << "80 180 40 x 1.55";
    }
    void userParamLeavesZeroAndEmptyArguments() {
        QFETCH(double, activity);
        QFETCH(int, weight);
        QFETCH(int, height);
        QFETCH(int, age);
        QFETCH(QString, gender);
        QFETCH(QString, expect);
        TestEnv env;
        GameModel& m = *env.norvel->gameModel();
        // The first call fills all five values, so a 0 or empty argument in the second has
        // something to preserve: with weight 70 and the rest blank, 80 becomes 70 while 180, 40,
        // male and 1.55 stay.
        m.userParam(1.55, 80, 180, 40, QStringLiteral("male"));
        m.userParam(activity, weight, height, age, gender);
        // The stores are reopened before the read, so the comparison covers what was saved and not
        // just what the model holds.
        env.reopenStores();
        const GameVO g = Shared::GameSO();
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(g.myWeight)
                     .arg(g.myHeight)
                     .arg(g.myAge)
                     .arg(g.myGender)
                     .arg(g.myActivity2),
                 expect);
        QCOMPARE(m.weight(), g.myWeight);
        QCOMPARE(m.activity(), g.myActivity2);
    }

    void waterPortionsOnThreeDays() {
        TestEnv env;
        GameModel& m = *env.norvel->gameModel();
        m.updateWaterTaskByDate(WaterTaskVO(250, 250, 1800, QStringLiteral("03.03")));
        m.updateWaterTaskByDate(WaterTaskVO(300, 300, 1900, QStringLiteral("04.03")));
        m.updateWaterTaskByDate(WaterTaskVO(200, 200, 2000, QStringLiteral("05.03")));
        QCOMPARE(m.waterTasks().size(), 3);
        // A later portion on the second day changes only its drunk amount.
        m.updateWaterTaskByDate(WaterTaskVO(500, 800, 2500, QStringLiteral("04.03")));
        const QList<WaterTaskVO> w = m.waterTasks();
        QCOMPARE(w, (QList<WaterTaskVO>{WaterTaskVO(250, 250, 1800, QStringLiteral("03.03")),
                                        WaterTaskVO(300, 800, 1900, QStringLiteral("04.03")),
                                        WaterTaskVO(200, 200, 2000, QStringLiteral("05.03"))}));
    }

    void pastDayChangedWhileTodayHasNoRecord() {
        TestEnv env;
        GameModel& m = *env.norvel->gameModel();
        m.updateWaterTaskByDate(WaterTaskVO(250, 250, 1800, QStringLiteral("01.03")));
        // Guards the setup: the update below must find its record by the date passed, with no
        // record for today to lean on.
        QVERIFY(!m.findWaterTaskByDate(TextUtil::date()));
        // A drunk amount of 0 is a real value here and overwrites 250, unlike a 0 given to
        // userParam, which leaves the old value.
        m.updateWaterTaskByDate(WaterTaskVO(250, 0, 1800, QStringLiteral("01.03")));
        QCOMPARE(m.waterTasks(), (QList<WaterTaskVO>{WaterTaskVO(250, 0, 1800, QStringLiteral("01.03"))}));
    }

    void twoRecordsOfOneDayUseTheFirst() {
        TestEnv env;
        GameVO g = Shared::GameSO();
        // The pair is written straight into the store because updateWaterTaskByDate would merge
        // the second into the first.
        g.waterTasks = {WaterTaskVO(100, 100, 1800, QStringLiteral("05.03")),
                        WaterTaskVO(200, 200, 1800, QStringLiteral("05.03"))};
        Shared::GameSO(g);
        GameModel& m = *env.norvel->gameModel();
        QCOMPARE(m.findWaterTaskByDate(QStringLiteral("05.03"))->capacity, 100);
        m.updateWaterTaskByDate(WaterTaskVO(1, 700, 1, QStringLiteral("05.03")));
        QCOMPARE(m.waterTasks(), (QList<WaterTaskVO>{WaterTaskVO(100, 700, 1800, QStringLiteral("05.03")),
                                                     WaterTaskVO(200, 200, 1800, QStringLiteral("05.03"))}));
        QVERIFY(!m.findWaterTaskByDate(QStringLiteral("5.03"))); // exact text only
    }

    void flags() {
        QCOMPARE(GameModel::VK_IS_CONNECTED, false);
        QCOMPARE(GameModel::PUSH_ENABLED, true);
    }
};

QTEST_GUILESS_MAIN(tst_GameModel)
#include "tst_GameModel.moc"
