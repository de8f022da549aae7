#include "TestEnv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>

class tst_Shared : public QObject {
    Q_OBJECT
private slots:
    void firstStartDefaults() {
        TestEnv env;
        const GameVO g = Shared::GameSO();
        QCOMPARE(g.myWeight, 56);
        QCOMPARE(g.myHeight, 165);
        QCOMPARE(g.myAge, 25.0);
        QCOMPARE(g.myGender, QStringLiteral("female"));
        QCOMPARE(g.myActivity2, 1.1);
        QCOMPARE(g.myWaterCapacity, 250);
        QVERIFY(g.waterTasks.isEmpty());
        const PFCTaskVO t = Shared::PFCTaskSO();
        QCOMPARE(t.kkal, -1.0);
        QCOMPARE(t.carbone, -1.0);
        QVERIFY(t.pfc.isEmpty() && t.products.isEmpty());
        const FPCConfigVO c = Shared::FPCConfigSO();
        QCOMPARE(c, FPCConfigVO(FPCConfigVO::STANDART, 0, 0, 0, 0, 0, 0, 0));
        QCOMPARE(Shared::FirstRunSO(), FirstRunVO(true, true, true, true, true));
        QCOMPARE(Shared::RateSO(), false);
        QCOMPARE(Shared::AllowVKSO(), true);
        QVERIFY(!Shared::getData(Shared::RECIPE_PATH).has_value());
    }

    void nonFiniteRealsSurviveADiskRoundTrip() {
        TestEnv env;
        PFCTaskVO t = Shared::PFCTaskSO();
        t.products.append(ProductVO(QStringLiteral("x"), NAN, INFINITY, -INFINITY, 1.5, 0, QStringLiteral("05.03")));
        Shared::PFCTaskSO(t);
        env.reopenStores();
        const ProductVO p = Shared::PFCTaskSO().products.value(0);
        QVERIFY(std::isnan(p.kkal));
        QCOMPARE(p.protaine, double(INFINITY));
        QCOMPARE(p.fat, -double(INFINITY));
        QCOMPARE(p.carbone, 1.5);
        QCOMPARE(Shared::PFCTaskSO().kkal, -1.0);  // the four −1 written back after a first read
    }
};

QTEST_GUILESS_MAIN(tst_Shared)
#include "tst_Shared.moc"
