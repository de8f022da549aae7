/*
 * Pins the rules for a catalogue entry of the form name|kcal|protein|fat|carbs with an optional
 * tag. One table feeds single cells to checkCell, and a second test gives whole lists to check for
 * duplicate names and the number of entries. The rows come mostly in pairs on either side of a
 * bound, so a shifted limit shows up as one failing row.
 */
#include "catalogue/CatalogueCheck.h"

#include <QtTest>

class tst_CatalogueCheck : public QObject {
    Q_OBJECT
private slots:
    void cell_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::newRow("sound") << "Кефир|40|3|1|4"
                               << "";
        QTest::newRow("four fields") << "Кефир|40|3|1"
                                     << "4 fields";
        QTest::newRow("seven fields") << "Кефир|40|3|1|4|alcohol|x"
                                      << "7 fields";
        QTest::newRow("unknown tag") << "Кефир|40|3|1|4|спирт"
                                     << "unknown tag";
        // Counting -3 g would give 4 * -3 + 9 * 1 + 4 * 4 = 13 kcal, far enough from 40 to be
        // reported as well. Just one problem is expected, so a bad number keeps the energy rule
        // from adding a second.
        QTest::newRow("negative") << "Кефир|40|-3|1|4"
                                  << "protein -3 is negative";
        QTest::newRow("comma") << "Кефир|40|3,5|1|4"
                               << "protein \"3,5\" is not a number";
        QTest::newRow("empty number") << "Кефир||3|1|4"
                                      << "kcal is empty";
        QTest::newRow("empty name") << " |40|3|1|4"
                                    << "empty name";
        QTest::newRow("blanks around the name") << "Кефир |40|3|1|4"
                                                << "blanks around the name";
        // The energy fits here, 4 * 101 = 404, so the weight rule is the only one broken.
        QTest::newRow("macros over 100 g") << "Сахар|404|0|0|101"
                                           << "protein + fat + carbs = 101 g > 100 g";
        // The energy is 4 * 10 = 40 kcal. A fifth of that is only 8, so the fixed slack of 20
        // applies and 60 is just allowed.
        QTest::newRow("edge of the 20 kcal slack") << "Рис|60|0|0|10"
                                                   << "";
        QTest::newRow("past the 20 kcal slack") << "Рис|61|0|0|10"
                                                << "kcal 61 is outside 20..60";
        // The energy is 4 * 25 + 9 * 27 = 343 kcal, and 20% of it is 68.6, which gives 411.6 as
        // the top.
        QTest::newRow("edge of the 20% slack") << "Сыр|411.6|25|27|0"
                                               << "";
        QTest::newRow("past the 20% slack") << "Сыр|200|25|27|0"
                                            << "kcal 200 is outside";
        QTest::newRow("spirit untagged") << "Водка|235|0|0|0.1"
                                         << "kcal 235 is outside";
        QTest::newRow("spirit tagged") << "Водка|235|0|0|0.1|alcohol"
                                       << "";
        QTest::newRow("alcohol bound") << "Спирт|721|0|0|0|alcohol"
                                       << "kcal 721 is outside 0..720 (4P+9F+4C = 0, alcohol)";
        // The alcohol tag lifts the upper bound only: 70 g of carbs give 280 kcal, and 200 is
        // below 280 - 56 = 224.
        QTest::newRow("alcohol below E") << "Ликёр|200|0|0|70|alcohol"
                                         << "kcal 200 is outside";
        // Untagged, 97 g of carbs would need at least 388 - 77.6 = 310.4 kcal, so 150 passes only
        // through the tag.
        QTest::newRow("polyol tagged") << "Жвачка без сахара|150|0|0|97|polyol"
                                       << "";
        QTest::newRow("polyol too low") << "Жвачка без сахара|100|0|0|97|polyol"
                                        << "kcal 100 is outside 116.4..";
        QTest::newRow("fibre above E still bound") << "Отруби|500|15|4|65|fibre"
                                                   << "kcal 500 is outside";
    }
    void cell() {
        QFETCH(QString, cell);
        QFETCH(QString, problem);
        const QStringList got = CatalogueCheck::checkCell(cell);
        // A faulty cell must give exactly one problem, so a rule that also fires on a neighbouring
        // case is caught.
        if (problem.isEmpty())
            QVERIFY2(got.isEmpty(), qPrintable(got.join("; ")));
        else
            QVERIFY2(got.size() == 1 && got[0].contains(problem), qPrintable(got.join("; ")));
    }

    void duplicatesAndCount() {
        // The last name differs from the first only in case and does not count as a duplicate.
        const QStringList cells{"Кефир|40|3|1|4", "Рис|60|0|0|10", "Кефир|40|3|1|4", "кефир|40|3|1|4"};
        QList<CatalogueCheck::Problem> p = CatalogueCheck::check(cells, false);
        QCOMPARE(p.size(), 1);
        // The index counts from 0, while the description counts from 1.
        QCOMPARE(p[0].index, 2);
        QCOMPARE(CatalogueCheck::describe(p[0]),
                 QStringLiteral("entry 3: Кефир: duplicate name, first at entry 1"));
        p = CatalogueCheck::check(cells, true);
        QCOMPARE(p.size(), 2);
        QCOMPARE(CatalogueCheck::describe(p[1]),
                 QStringLiteral("catalogue: 4 entries, expected 1000 to 1298"));
        QStringList full;
        for (int i = 0; i < 1299; ++i)
            full << QStringLiteral("П%1|60|0|0|10").arg(i);
        // Both ends of the range are allowed, and the count check is on when the second argument
        // is left out.
        QCOMPARE(CatalogueCheck::check(full.mid(0, 1000)).size(), 0);
        QCOMPARE(CatalogueCheck::check(full.mid(0, 1298)).size(), 0);
        QCOMPARE(CatalogueCheck::check(full).size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_CatalogueCheck)
#include "tst_CatalogueCheck.moc"
