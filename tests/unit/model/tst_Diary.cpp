/*
 * Checks the food diary: its list of entries, the totals kept for each day, and the way both reach
 * the database. The helpers apply the rules to a plain record in memory, and scripted adds and
 * deletes run against that record and the stored diary side by side. Tests that touch the store
 * build a TestEnv first, and call reopenStores to drop what is in memory so that the next read
 * comes from the database. The expected sums count on today being 05.03 of 2026 in that
 * environment.
 */
#include "SqlValue.h"
#include "TestEnv.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "store/StoreDb.h"
#include "utils/TextUtil.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {
// The script's entries: two foods and water on one day, another day, and the same day key a year back.
ProductVO scriptEntry(QChar c) {
    // A, B and C set no year, so it has to be worked out from the day key; Y, which lands in the
    // default case, carries 2025 and shares its day key with A.
    switch (c.unicode()) {
    case 'A':
        return ProductVO("Гречка", 100, 4.5, 2.25, 21, 150, "05.03");
    case 'B':
        return ProductVO("Кефир", 40, 3, 1, 4, 100, "05.03");
    case 'C':
        return ProductVO("Сыр", 350, 25, 27, 0.5, 100, "04.03");
    case 'W':
        return Diary::waterEntry(250, "05.03");
    default: {
        ProductVO e("Гречка", 100, 4.5, 2.25, 21, 150, "05.03");
        e.year = 2025;
        return e;
    }
    }
}

// The diary's rules on a record in memory, the whole list at hand: what the stored diary must equal.
void addWhole(PFCTaskVO& d, ProductVO e) {
    if (!e.year) e.year = TextUtil::yearOf(e.date);
    d.products.append(e);
    Diary::addToTotals(d, e, e.date, e.year);
}
// Picks the hinted place if it holds an equal entry, else the equal entry nearest the hint, or the
// first one when there is no hint. On equal distance the earlier one stays, because the comparison
// is strict. With A B A C A and hint 3, places 2 and 4 are both one step away and 2 goes.
void removeWhole(PFCTaskVO& d, const ProductVO& e, int hint) {
    int at = -1;
    if (hint >= 0 && hint < d.products.size() && d.products[hint].sameAs(e)) {
        at = hint;
    } else {
        for (int i = 0; i < d.products.size(); ++i)
            if (d.products[i].sameAs(e) &&
                (at < 0 || (hint >= 0 && std::abs(i - hint) < std::abs(at - hint))))
                at = i;
    }
    // No equal entry means no change, to the list or to the totals.
    if (at < 0) return;
    d.products.removeAt(at);
    if (!Diary::isWaterEntry(e)) Diary::takeFromTotals(d, e);
}

// The sizes are checked first because a failed QCOMPARE returns from this helper, which keeps the
// indexing below in range. Order counts for entries and totals alike, and the totals are given a
// small margin for rounding.
void compareDiaries(const PFCTaskVO& got, const PFCTaskVO& want) {
    QCOMPARE(got.products.size(), want.products.size());
    for (qsizetype i = 0; i < want.products.size(); ++i) {
        QCOMPARE(got.products[i].name, want.products[i].name);
        QCOMPARE(got.products[i].date, want.products[i].date);
        QCOMPARE(got.products[i].year, want.products[i].year);
        QCOMPARE(got.products[i].kkal, want.products[i].kkal);
    }
    QCOMPARE(got.pfc.size(), want.pfc.size());
    for (qsizetype i = 0; i < want.pfc.size(); ++i) {
        QCOMPARE(got.pfc[i].date, want.pfc[i].date);
        QCOMPARE(got.pfc[i].year, want.pfc[i].year);
        QVERIFY(qAbs(got.pfc[i].kkal - want.pfc[i].kkal) < 1e-9);
        QVERIFY(qAbs(got.pfc[i].protaine - want.pfc[i].protaine) < 1e-9);
        QVERIFY(qAbs(got.pfc[i].fat - want.pfc[i].fat) < 1e-9);
        QVERIFY(qAbs(got.pfc[i].carbone - want.pfc[i].carbone) < 1e-9);
    }
}
} // namespace

class tst_Diary : public QObject {
    Q_OBJECT
private slots:
    // Adds and deletes change only their own rows; the store must hold, in memory and after a restart,
    // what the rules give on the whole record. "+X" adds, "-X@n" deletes with hint n (-X: no hint),
    // "=" stores the whole diary back with its day totals in reverse order, "2" gives a day a second
    // total.
    void rowChangesEqualTheWholeRecordsRules_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("adds to one day and a new day") << "+A +B +C +A";
        // A hint counts places in the list as it stands at that moment: after -B@1 turns A B C B
        // into A C B, the second B is at 2.
        QTest::newRow("delete by hint, middle and end") << "+A +B +C +B -B@1 -B@2";
        QTest::newRow("delete with a wrong hint takes the nearest") << "+A +B +A +C +A -A@3 -A";
        QTest::newRow("same key another year") << "+A +Y +Y -A@0 +A";
        QTest::newRow("water taken out leaves the totals") << "+W +A +W -W@0 -W@1";
        QTest::newRow("a second total of the day grows too") << "+A +C 2 +A -A@0";
        // The list runs A C C A, then A C A after -C@2, then A C A Y; the final -A has no hint and
        // takes place 0, leaving C A Y, to which B is added.
        QTest::newRow("after a whole write the places are new") << "+A +C = +C +A -C@2 +Y = -A +B";
        QTest::newRow("deleting everything") << "+A +C -A@0 -C@0 +B";
    }
    void rowChangesEqualTheWholeRecordsRules() {
        QFETCH(QString, script);
        TestEnv env;
        PFCTaskVO want;
        for (const QString& op : script.split(' ')) {
            if (op == "=") {
                // Reversing the totals in both records makes a whole write that changes their
                // order, so later row changes must find the totals at their new places.
                PFCTaskVO d = Shared::PFCTaskSO();
                std::reverse(d.pfc.begin(), d.pfc.end());
                std::reverse(want.pfc.begin(), want.pfc.end());
                Shared::PFCTaskSO(d);
                continue;
            }
            if (op == "2") {
                PFCTaskVO d = Shared::PFCTaskSO();
                // The year is set by hand because this total bypasses Diary; it must equal the
                // year worked out for 05.03 to count as the same day.
                PFCVO extra(1, 1, 1, 1, "05.03");
                extra.year = 2026;
                d.pfc.append(extra);
                want.pfc.append(extra);
                Shared::PFCTaskSO(d);
                continue;
            }
            const ProductVO e = scriptEntry(op[1]);
            if (op[0] == '+') {
                Diary::add(e);
                addWhole(want, e);
            } else {
                const int hint = op.contains('@') ? op.section('@', 1).toInt() : -1;
                ProductVO stored = e;
                if (!stored.year) stored.year = TextUtil::yearOf(stored.date);
                Diary::remove(stored, hint);
                removeWhole(want, stored, hint);
            }
        }
        compareDiaries(Shared::PFCTaskSO(), want);
        // The comparison above reads the diary in memory; reopening makes the next one read what
        // was written, which catches a change that never reached its row.
        env.reopenStores();
        compareDiaries(Shared::PFCTaskSO(), want);
    }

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
        // The sum is cut to a whole number after each addition: 10.6 becomes 10, then 20.6 becomes
        // 20. Cutting once at the end would give 21. The entry of 04.03 stays out.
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
        // Taking the junk entry back subtracts its 50 kcal and nothing for the unreadable fields,
        // so 150 returns to 100 and fat stays finite.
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
        // The two a entries are equal, so the hint decides which goes: place 2, leaving a then b.
        // The day's total falls from 240 to 140.
        QVERIFY(Diary::remove(a, 2));
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 2);
        QCOMPARE(d.products[0].name, a.name);
        QCOMPARE(d.products[1].name, b.name);
        QCOMPARE(d.pfc[0].kkal, 140.0);
        QVERIFY(Settings::needUpdateKkal);
        // A hint to an existing place is not enough; without an equal entry remove returns false.
        QVERIFY(!Diary::remove(ProductVO("нет", 1, 1, 1, 1, 1, "05.03"), 0));
    }

    // A day's entries read from that day's rows must be what the whole diary holds for the day, year
    // by year; entries stored without a year take it from the whole list. Each entry is date/year/kcal.
    void dayEntriesAreTheWholeDiarysOnes_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("year");
        QTest::newRow("the same day key in other years")
            << QStringList{"05.03/2024/1", "04.03/2026/2", "05.03/2025/3", "05.03/2026/4", "05.03/2026/5"}
            << 2026;
        QTest::newRow("a year back") << QStringList{"05.03/2025/1", "05.03/2026/2", "05.03/2025/3"} << 2025;
        QTest::newRow("entries without their year")
            << QStringList{"05.03/0/1", "01.01/0/2", "05.03/0/3", "04.03/0/4", "05.03/0/5"} << 2026;
        QTest::newRow("none of the day") << QStringList{"04.03/2026/1"} << 2026;
        QTest::newRow("no diary") << QStringList{} << 2026;
    }
    void dayEntriesAreTheWholeDiarysOnes() {
        QFETCH(QStringList, entries);
        QFETCH(int, year);
        TestEnv env;
        // With no entries nothing is written, so that row reads a store that never held a diary.
        if (!entries.isEmpty()) {
            PFCTaskVO d;
            for (const QString& e : entries) {
                ProductVO p("Еда " + e, e.section('/', 2).toDouble(), 1, 1, 1, 100, e.section('/', 0, 0));
                p.year = e.section('/', 1, 1).toInt();
                d.products.append(p);
            }
            Shared::PFCTaskSO(d);
        }
        env.reopenStores();
        // The day must be read before the whole diary, since loading the list would make the
        // answer come from memory and skip the day's rows.
        const QList<ProductVO> got = Shared::dayEntriesSO("05.03", year);
        const Diary::Sums today = Diary::storedTodaySums();
        env.reopenStores();
        const PFCTaskVO whole = Shared::PFCTaskSO();
        QList<ProductVO> want;
        for (const ProductVO& p : whole.products)
            if (TextUtil::sameDay(p.date, p.year, "05.03", year)) want.append(p);
        QCOMPARE(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            QCOMPARE(got[i].name, want[i].name);
            QCOMPARE(got[i].year, want[i].year);
        }
        QCOMPARE(today.kkal, Diary::todaySums(whole).kkal);
        // Once the diary is in memory the same answer comes from there.
        QCOMPARE(Shared::dayEntriesSO("05.03", year).size(), want.size());
    }

    // A database made before the day index gets it at its next opening, and the day's read still
    // answers from it.
    void aDatabaseWithoutTheDayIndexGetsIt() {
        TestEnv env;
        Diary::add(ProductVO("Гречка", 100, 1, 1, 1, 100, "05.03"));
        Diary::add(ProductVO("Сыр", 350, 1, 1, 1, 100, "04.03"));
        env.reopenStores();
        // Runs SQL straight on the database file, apart from the stores, to look at the index and
        // to drop it.
        auto query = [&](const char* sql) { return sqlValue(env.dataDir() + "/norvel.db", sql); };
        const char* count = "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='rows_day'";
        QCOMPARE(query(count), "1");
        query("DROP INDEX rows_day");
        QCOMPARE(query(count), "0");
        const QList<ProductVO> today = Shared::dayEntriesSO("05.03", 2026);
        QCOMPARE(today.size(), 1);
        QCOMPARE(today[0].name, "Гречка");
        env.reopenStores();
        QCOMPARE(query(count), "1");
        QCOMPARE(query("PRAGMA integrity_check"), "ok");
        QCOMPARE(Diary::storedTodaySums().kkal, 100);
        // The day's rows come through the index alone, until the list is in memory.
        StoreDb direct;
        direct.open(env.dataDir());
        const auto rows = direct.rowsOfDay("pfctask", "products", "05.03");
        QVERIFY(rows.has_value());
        QCOMPARE(rows->size(), size_t(1));
        QVERIFY(rows->front().contains("Гречка"));
        // Reading the full list brings it into memory, and from then on rowsOfDay gives no value,
        // which sets this case apart from a day's rows read through the index.
        QCOMPARE(direct.rows("pfctask", "products").size(), size_t(2));
        QVERIFY(!direct.rowsOfDay("pfctask", "products", "05.03").has_value());
    }

    void removingAWaterEntryCreditsTheDay() {
        TestEnv env;
        // The water task starts with 750 drunk, so deleting the 250 entry brings it to 500.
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
