/*
 * Checks the two short lists of foods picked from the diary: frequent holds foods eaten at least
 * twice in the last 30 days, most often first, and recent holds other foods, latest first. from
 * takes the whole diary oldest first, while fromNewest pulls it in pages newest first, and one
 * table checks that both give the same lists. The current day is passed in as an argument, so the
 * fixed TODAY keeps results independent of the clock.
 */
#include "model/Diary.h"
#include "model/RecentFoods.h"

#include <QtTest>

namespace {
const QDate TODAY(2026, 3, 5);

// An entry eaten `ago` days before TODAY: 100 kcal per 100 g at `grams`.
ProductVO eaten(const QString& name, int ago, double grams = 100) {
    // addDays crosses month ends: 5 days before 5 March 2026 is 28 February. The date text holds
    // just day and month, here 28.02, so the year has to be set separately.
    const QDate d = TODAY.addDays(-ago);
    ProductVO p(name, grams, grams / 10, grams / 20, grams / 5, grams,
                QStringLiteral("%1.%2")
                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                    .arg(d.month(), 2, 10, QLatin1Char('0')));
    p.year = d.year();
    return p;
}
QStringList names(const QList<RecentFoods::Food>& l) {
    QStringList out;
    for (const RecentFoods::Food& f : l)
        out << f.product.name + QLatin1Char('x') + QString::number(f.times);
    return out;
}
} // namespace

class tst_RecentFoods : public QObject {
    Q_OBJECT
private slots:
    // Entries are listed oldest first, as the diary keeps them.
    void lists_data() {
        QTest::addColumn<QList<ProductVO>>("entries");
        QTest::addColumn<QStringList>("frequent");
        QTest::addColumn<QStringList>("recent");
        // Чай and Кефир were both eaten twice; Чай leads because its latest entry is one day old
        // and that of Кефир two. Хлеб was eaten once and so goes to recent.
        QTest::newRow("most often first, ties go to the latest")
            << QList<ProductVO>{eaten("Каша", 5),  eaten("Кефир", 4), eaten("Каша", 3), eaten("Чай", 3),
                                eaten("Кефир", 2), eaten("Каша", 1),  eaten("Чай", 1),  eaten("Хлеб", 0)}
            << QStringList{"Кашаx3", "Чайx2", "Кефирx2"} << QStringList{"Хлебx1"};
        // The three entries of Суп are older than the window and count as none, so it misses
        // frequent but still appears in recent with 0 times.
        QTest::newRow("only the last 30 days count")
            << QList<ProductVO>{eaten("Суп", 40), eaten("Суп", 35), eaten("Суп", 31), eaten("Рис", 29),
                                eaten("Рис", 0)}
            << QStringList{"Рисx2"} << QStringList{"Супx0"};
        QTest::newRow("water, coffee and calories alone are no food")
            << QList<ProductVO>{Diary::waterEntry(250, "05.03", 2026), Diary::waterEntry(250, "05.03", 2026),
                                ProductVO("Без названия, только калории", 250, 0, 0, 0, 0, "05.03"),
                                ProductVO("Без названия, только калории", 250, 0, 0, 0, 0, "05.03"),
                                ProductVO("200 мл. кофе", 0, 0, 0, 0, 0, "05.03")}
            << QStringList{} << QStringList{};
        // Read from the end, the 90-day-old Торт comes first, so the search must not stop at the
        // first entry outside the window.
        QTest::newRow("an old entry moved to the end by an edit does not hide the rest")
            << QList<ProductVO>{eaten("Омлет", 1), eaten("Омлет", 0), eaten("Торт", 90)}
            << QStringList{"Омлетx2"} << QStringList{"Тортx0"};
        QTest::newRow("names are told apart as stored")
            << QList<ProductVO>{eaten("кефир", 1), eaten("Кефир", 0)} << QStringList{}
            << QStringList{"Кефирx1", "кефирx1"};
    }
    void lists() {
        QFETCH(QList<ProductVO>, entries);
        const RecentFoods::Lists l = RecentFoods::from(PFCTaskVO({}, entries), TODAY);
        QFETCH(QStringList, frequent);
        QFETCH(QStringList, recent);
        QCOMPARE(names(l.frequent), frequent);
        QCOMPARE(names(l.recent), recent);
    }

    // Given newest first a few at a time, as the add screen reads the diary, the lists are the same.
    void listsPageByPage_data() { lists_data(); }
    void listsPageByPage() {
        QFETCH(QList<ProductVO>, entries);
        QFETCH(QStringList, frequent);
        QFETCH(QStringList, recent);
        for (int size : {1, 2, 3}) {
            // end and asked start anew for each page size. The callback shares them by reference
            // and walks back from the last entry, returning an empty page once all are given.
            qsizetype end = entries.size();
            int asked = 0;
            const RecentFoods::Lists l = RecentFoods::fromNewest(
                [&] {
                    ++asked;
                    QList<ProductVO> page;
                    for (; end > 0 && page.size() < size; --end)
                        page.append(entries[end - 1]);
                    return page;
                },
                TODAY);
            QCOMPARE(names(l.frequent), frequent);
            QCOMPARE(names(l.recent), recent);
            // Bounds the number of calls: 8 entries in pages of 3 take three filled pages and an
            // empty one, which is 8 / 3 + 2 = 4 in whole division. Asking on after the end would
            // break it.
            QVERIFY(asked <= entries.size() / size + 2);
        }
    }

    // A food comes back per 100 g with the weight of its latest entry, so picking it and adding gives
    // that entry again.
    void perHundredGramsWithTheLastWeight() {
        // Both entries work out at 52 kcal per 100 g (26 for 50 g, 78 for 150 g), so the weight of
        // 150 is what shows that the later one was used.
        QList<ProductVO> d{ProductVO("Яблоко", 26, 0.75, 0.25, 7, 50, "01.03"),
                           ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "04.03")};
        d[0].year = d[1].year = 2026;
        const RecentFoods::Lists l = RecentFoods::from(PFCTaskVO({}, d), TODAY);
        QCOMPARE(l.frequent.size(), 1);
        const ProductVO& p = l.frequent[0].product;
        QCOMPARE(p.weight, 150.0);
        QCOMPARE(p.kkal, 52.0);
        QCOMPARE(p.protaine, 1.5);
        QCOMPARE(p.fat, 0.5);
        QCOMPARE(p.carbone, 14.0);
        // Scaling back leaves no binary noise for the description to show.
        const RecentFoods::Lists odd =
            RecentFoods::from(PFCTaskVO({}, {ProductVO("Сыр", 0.3 * 0.7, 0, 0, 0, 70, "05.03")}), TODAY);
        QCOMPARE(TextUtil::shortest(odd.recent[0].product.kkal), QStringLiteral("0.3"));
    }

    void atMostFiveOfEach() {
        QList<ProductVO> d;
        for (int i = 0; i < 12; ++i) {
            d << eaten(QStringLiteral("Часто %1").arg(i), 2) << eaten(QStringLiteral("Часто %1").arg(i), 1);
            d << eaten(QStringLiteral("Раз %1").arg(i), 1);
        }
        const RecentFoods::Lists l = RecentFoods::from(PFCTaskVO({}, d), TODAY);
        QCOMPARE(l.frequent.size(), RecentFoods::FREQUENT);
        QCOMPARE(l.recent.size(), RecentFoods::RECENT);
        // The foods eaten once all share a date, so their position in the diary decides: the one
        // added last leads.
        QCOMPARE(l.recent.first().product.name, QStringLiteral("Раз 11"));
    }
};

QTEST_GUILESS_MAIN(tst_RecentFoods)
#include "tst_RecentFoods.moc"
