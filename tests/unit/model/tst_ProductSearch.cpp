/*
 * Checks product search by name over the user's own products and an optional catalogue. find
 * states the rule: a match anywhere in the name regardless of case, own products displacing
 * catalogue namesakes, and for queries of three or more characters a second pass with the last
 * character dropped, which appends names not listed yet. search must give the same answer through
 * an index, so one table drives both and a large comparison runs them side by side. The remaining
 * case checks how a parsed catalogue cell is described.
 */
#include "model/ProductSearch.h"
#include "utils/LoadXlxs.h"

#include <QFile>
#include <QtTest>

namespace {
// Own products carry kkal 1, catalogue entries kkal 2, so a result tells where it came from.
QList<ProductVO> list(const QStringList& names, double origin) {
    QList<ProductVO> out;
    for (const QString& n : names)
        out.append(ProductVO(n, origin, 0, 0, 0, 0, QString()));
    return out;
}
// Turns results into strings that carry source, name and order, so one comparison checks all
// three. A product whose kkal is not 1 reads as cat.
QStringList shown(const QList<ProductVO>& r) {
    QStringList out;
    for (const ProductVO& p : r)
        out << (p.kkal == 1 ? "own:" : "cat:") + p.name;
    return out;
}
} // namespace

class tst_ProductSearch : public QObject {
    Q_OBJECT
private slots:
    void find_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("catalogue");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("found");
        const QStringList cat{"Кефир", "Кекс", "Какао", "Ы", "", "Ёжик", "Ежевика", "Творог"};

        QTest::newRow("empty query: names of two characters or more")
            << "" << QStringList{"Я", "Яйцо"} << cat
            << QStringList{"own:Яйцо", "cat:Кефир",   "cat:Кекс",  "cat:Какао",
                           "cat:Ёжик", "cat:Ежевика", "cat:Творог"}
            << true;
        QTest::newRow("empty query, only short names")
            << "" << QStringList{"Я"} << QStringList{"Ы", ""} << QStringList{} << false;
        QTest::newRow("one character, whole only")
            << "к" << QStringList{} << cat
            << QStringList{"cat:Кефир", "cat:Кекс", "cat:Какао", "cat:Ёжик", "cat:Ежевика"} << true;
        QTest::newRow("two characters, no second pass")
            << "ке" << QStringList{} << cat << QStringList{"cat:Кефир", "cat:Кекс"} << true;
        // кек finds Кекс, then ке finds Кефир and Кекс. Кекс is already listed, so just Кефир is
        // appended, behind the full match although the catalogue has it first.
        QTest::newRow("three characters add the shortened query")
            << "кек" << QStringList{} << cat << QStringList{"cat:Кекс", "cat:Кефир"} << true;
        QTest::newRow("shortened pass alone still finds")
            << "кеш" << QStringList{} << cat << QStringList{"cat:Кефир", "cat:Кекс"} << true;
        QTest::newRow("shortened pass adds nothing twice")
            << "кефи" << QStringList{} << cat << QStringList{"cat:Кефир"} << true;
        QTest::newRow("own first, catalogue namesake dropped")
            << "кефи" << QStringList{"Кефир"} << cat << QStringList{"own:Кефир"} << true;
        // Duplicate names are dropped for catalogue entries but not among own products, so two own
        // records with the same name both stay.
        QTest::newRow("two own namesakes both listed") << "кефир" << QStringList{"Кефир", "Кефир"} << cat
                                                       << QStringList{"own:Кефир", "own:Кефир"} << true;
        // Matching ignores case but the duplicate check does not: both names match the query, yet
        // кефир and Кефир count as different products.
        QTest::newRow("names compared as stored: case differs, both listed")
            << "кефир" << QStringList{"кефир"} << cat << QStringList{"own:кефир", "cat:Кефир"} << true;
        QTest::newRow("catalogue namesakes listed once")
            << "сыр" << QStringList{} << QStringList{"Сыр", "Сыр", "Сырок"}
            << QStringList{"cat:Сыр", "cat:Сырок"} << true;
        QTest::newRow("capitals in Cyrillic")
            << "КЕФИР" << QStringList{} << cat << QStringList{"cat:Кефир"} << true;
        QTest::newRow("ё is not е") << "ёж" << QStringList{} << cat << QStringList{"cat:Ёжик"} << true;
        QTest::newRow("е is not ё") << "ежи" << QStringList{} << cat << QStringList{"cat:Ежевика"} << true;
        QTest::newRow("nothing") << "шоколад" << QStringList{"Кефир"} << cat << QStringList{} << false;
    }
    void find() {
        QFETCH(QString, query);
        QFETCH(QStringList, own);
        QFETCH(QStringList, catalogue);
        QFETCH(QStringList, results);
        QFETCH(bool, found);
        const QList<ProductVO> c = list(catalogue, 2);
        const ProductSearch::Result r = ProductSearch::find(query, list(own, 1), &c);
        QCOMPARE(shown(r.products), results);
        QCOMPARE(r.found, found);
    }

    void absentCatalogueSearchesOwnProducts() {
        const ProductSearch::Result r = ProductSearch::find("кеф", list({"Кефир", "Сыр"}, 1), nullptr);
        QCOMPARE(shown(r.products), QStringList{"own:Кефир"});
        QVERIFY(r.found);
        QVERIFY(!ProductSearch::find("кеф", {}, nullptr).found);
    }

    // The indexed search gives what the rule gives, row for row of the table above.
    void indexedSearch_data() { find_data(); }
    void indexedSearch() {
        QFETCH(QString, query);
        QFETCH(QStringList, own);
        QFETCH(QStringList, catalogue);
        const QList<ProductVO> c = list(catalogue, 2);
        ProductSearch s;
        const ProductSearch::Result r = s.search(query, list(own, 1), &c);
        QFETCH(QStringList, results);
        QFETCH(bool, found);
        QCOMPARE(shown(r.products), results);
        QCOMPARE(r.found, found);
        // The same object is asked again without a catalogue, so entries indexed by the first call
        // must not show up in the second.
        const ProductSearch::Result alone = s.search(query, list(own, 1), nullptr);
        QCOMPARE(shown(alone.products), shown(ProductSearch::find(query, list(own, 1), nullptr).products));
    }

    // Over the shipped catalogue and own products that share, repeat and vary its names: every query
    // (pieces of every name, capitals, ё, characters the index cannot hold, misses) gets the same
    // results in the same order, and the same found flag, as the rule, while the own list changes
    // between searches as the store's reads change it.
    void indexedSearchMatchesTheRuleOverTheCatalogue() {
        QString path = qEnvironmentVariable("NORVEL_SOURCE_DIR") + "/assets/data.xlsx";
        // The fixture copy is used when the source tree does not hold the file. If neither can be
        // read, the check on cells fails the test instead of letting it run on the few entries
        // added below.
        if (!QFile::exists(path)) path = qEnvironmentVariable("NORVEL_FIXTURES") + "/catalogue/data.xlsx";
        const std::optional<QStringList> cells = LoadXlxs::readCells(path, nullptr);
        QVERIFY(cells && !cells->isEmpty());
        QList<ProductVO> catalogue = LoadXlxs::entries(*cells);
        // These bring in accented Latin letters, an emoji that takes two UTF-16 units, a
        // one-letter name and an empty one.
        catalogue << ProductVO("Crème brûlée", 300, 4, 20, 25, 0, "")
                  << ProductVO("🍎 Яблоко", 52, 0, 0, 14, 0, "") << ProductVO("Ё", 1, 0, 0, 0, 0, "")
                  << ProductVO("", 1, 0, 0, 0, 0, "");
        QList<ProductVO> own;
        // Every seventh catalogue name becomes an own product, up to 400. Those at an index
        // divisible by 3 are put in capitals, so they can match the same query without counting as
        // namesakes.
        for (qsizetype i = 0; i < catalogue.size() && own.size() < 400; i += 7)
            own << ProductVO(i % 3 ? catalogue[i].name : catalogue[i].name.toUpper(), 1, 0, 0, 0, 0, "");
        for (int i = 0; i < 100; ++i)
            own << ProductVO(QStringLiteral("Сырники мой №%1").arg(i % 50), 1, 0, 0, 0, 0, "");

        QStringList queries{"",
                            " ",
                            "ё",
                            "Ё",
                            "е",
                            "ки",
                            "КИ",
                            "мол",
                            "каша гречневая",
                            "яблоко",
                            "№1",
                            "crème",
                            "🍎",
                            "\u00A0",
                            "zzz",
                            "ъъъъ",
                            "сырники мой №4",
                            "o",
                            "%"};
        for (qsizetype i = 0; i < catalogue.size(); i += 6) {
            const QString n = catalogue[i].name;
            // Pieces of 1, 3, 5, 7 and 9 characters are cut from near the start and, in capitals,
            // from the middle, so queries fall on both sides of the three-character limit for the
            // second pass.
            for (int len = 1; len <= 9; len += 2)
                queries << n.mid(int(i % 5), len) << n.mid(n.size() / 2, len).toUpper();
            // With ь added the full query normally misses, and the shortened pass then searches
            // for the name itself.
            queries << n << n + QStringLiteral("ь");
        }
        // One object serves all the queries, so an index left over from an earlier own list would
        // show up as a difference.
        ProductSearch s;
        for (qsizetype k = 0; k < queries.size(); ++k) {
            QList<ProductVO> ownNow = own;
            // The names stay the same and a value changes, so results must come from the list just
            // passed and not from a remembered copy.
            if (k % 5 == 1) ownNow[3].kkal = 7; // a fresh read, same names
            // The added own product repeats a catalogue name, so where the query matches it the
            // catalogue entry must give way.
            if (k % 11 == 2)
                ownNow.append(ProductVO(catalogue[k % catalogue.size()].name, 1, 0, 0, 0, 0, ""));
            // Removing the first product shifts each one after it, which makes positions
            // remembered from an earlier search wrong.
            if (k % 13 == 3) ownNow.removeFirst();
            const ProductSearch::Result want = ProductSearch::find(queries[k], ownNow, &catalogue);
            const ProductSearch::Result got = s.search(queries[k], ownNow, &catalogue);
            QCOMPARE(got.found, want.found);
            // The sizes are compared first because the loop below indexes got by the length of
            // want.
            QCOMPARE(got.products.size(), want.products.size());
            for (qsizetype i = 0; i < want.products.size(); ++i)
                QVERIFY2(
                    got.products[i].sameAs(want.products[i]),
                    qPrintable(queries[k] + ": " + got.products[i].name + " / " + want.products[i].name));
        }
    }

    void description_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("description");
        QTest::newRow("Кефир") << "Кефир|40|3|1|4"
                               << "ккал: 40; бел.: 3; жир.: 1; угл.: 4";
        QTest::newRow("fractions") << "Яблоко|52|0.3|0.2|14"
                                   << "ккал: 52; бел.: 0.3; жир.: 0.2; угл.: 14";
        // An empty field reads as 0, while a field that is absent altogether, as in the row for
        // Соль, becomes NaN.
        QTest::newRow("four empty fields") << "Вода||||"
                                           << "ккал: 0; бел.: 0; жир.: 0; угл.: 0";
        QTest::newRow("name and one number") << "Соль|12.5"
                                             << "ккал: 12.5; бел.: NaN; жир.: NaN; угл.: NaN";
    }
    void description() {
        QFETCH(QString, cell);
        QFETCH(QString, description);
        QCOMPARE(ProductSearch::description(LoadXlxs::entry(cell)), description);
    }
};

QTEST_GUILESS_MAIN(tst_ProductSearch)
#include "tst_ProductSearch.moc"
