#include "TestEnv.h"
#include "model/Diary.h"
#include "model/GameModel.h"

#include <QtTest>
#include <cmath>

class tst_Diary : public QObject {
    Q_OBJECT
private slots:
    void totalsAddToEveryMatchingDayAndAppendWhenNone() {
        PFCTaskVO d;
        Diary::addToTotals(d, ProductVO("a", 78, 2.25, 0.75, 21, 150, "05.03"), "05.03");
        QCOMPARE(d.pfc.size(), 1);
        Diary::addToTotals(d, ProductVO("b", 10, 1, 1, 1, 10, "05.03"), "05.03");
        QCOMPARE(d.pfc.size(), 1);
        QCOMPARE(d.pfc[0].kkal, 88.0);
        d.pfc.append(PFCVO(1, 1, 1, 1, "05.03")); // a second total of the same day also grows
        Diary::addToTotals(d, ProductVO("c", 2, 0, 0, 0, 1, "05.03"), "05.03");
        QCOMPARE(d.pfc[0].kkal, 90.0);
        QCOMPARE(d.pfc[1].kkal, 3.0);
        Diary::takeFromTotals(d, ProductVO("a", 78, 2.25, 0.75, 21, 150, "05.03"));
        QCOMPARE(d.pfc[0].kkal, 12.0);
        QCOMPARE(d.pfc.size(), 2); // nothing removed
    }

    void daySumsTruncateAtEveryAddition() {
        PFCTaskVO d;
        d.products << ProductVO("a", 10.6, 0, 0, 0, 1, "05.03") << ProductVO("b", 10.6, 0, 0, 0, 1, "05.03")
                   << ProductVO("c", 500, 0, 0, 0, 1, "04.03");
        QCOMPARE(Diary::daySums(d, "05.03").kkal, 20);
    }

    // An unreadable value must not wipe out the day's sums or poison its total for good.
    void notANumberCountsAsZero() {
        PFCTaskVO d;
        const ProductVO good("a", 100, 5, 5, 5, 100, "05.03");
        const ProductVO junk("b", 50, NAN, NAN, NAN, 100, "05.03");
        d.products << good << junk;
        Diary::addToTotals(d, good, "05.03");
        Diary::addToTotals(d, junk, "05.03");
        const Diary::Sums s = Diary::daySums(d, "05.03");
        QCOMPARE(s.kkal, 150);
        QCOMPARE(s.protaine, 5);
        QCOMPARE(d.pfc[0].protaine, 5.0);
        Diary::takeFromTotals(d, junk);
        QCOMPARE(d.pfc[0].kkal, 100.0);
        QVERIFY(std::isfinite(d.pfc[0].fat));
    }

    void removeTakesThatVeryEntry() {
        TestEnv env;
        const ProductVO a("Гречка", 100, 1, 1, 1, 100, "05.03");
        const ProductVO b("Кефир", 40, 3, 1, 4, 100, "05.03");
        Diary::add(a);
        Diary::add(b);
        Diary::add(a);
        QVERIFY(Diary::remove(a, 2));
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 2);
        QCOMPARE(d.products[0].name, a.name);
        QCOMPARE(d.products[1].name, b.name);
        QCOMPARE(d.pfc[0].kkal, 140.0);
        QVERIFY(Settings::needUpdateKkal);
        QVERIFY(!Diary::remove(ProductVO("нет", 1, 1, 1, 1, 1, "05.03"), 0));
    }

    void removingAWaterEntryCreditsTheDay() {
        TestEnv env;
        env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, 750, 2132, "05.03"));
        Diary::add(Diary::waterEntry(250, "05.03"));
        Diary::add(ProductVO("Кефир", 40, 3, 1, 4, 100, "05.03"));
        QVERIFY(Diary::remove(Diary::waterEntry(250, "05.03"), 0));
        QCOMPARE(env.norvel->gameModel()->findWaterTaskByDate("05.03")->drunk, 500);
        QCOMPARE(Shared::PFCTaskSO().pfc[0].kkal, 40.0); // totals untouched
        QVERIFY(Settings::needUpdateWater);
    }
};

QTEST_GUILESS_MAIN(tst_Diary)
#include "tst_Diary.moc"
