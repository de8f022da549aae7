/*
 * Checks typo-tolerant name suggestions over own products and an optional catalogue. meet compares
 * one query word with one name word and returns a cost, lower being closer, or -1 for no match.
 * suggest splits the query into words, needs a separate name word for each, and puts the names
 * that fit better and leave fewer words unused first. Unlike the substring rule of ProductSearch,
 * word order does not matter here and е matches ё.
 */
#include "model/ProductSuggest.h"

#include <QtTest>

namespace {
QList<ProductVO> list(const QStringList& names) {
    QList<ProductVO> out;
    for (const QString& n : names)
        out.append(ProductVO(n, 100, 0, 0, 0, 0, QString()));
    return out;
}
const QStringList CATALOGUE{"Горошек зелёный", "Зелёное яблоко", "Яблоко",      "Куриная грудка отварная",
                            "Грудка индейки",  "Курага",         "Сыр твёрдый", "Сырок глазированный",
                            "Молоко 3,2%"};
} // namespace

class tst_ProductSuggest : public QObject {
    Q_OBJECT
private slots:
    void meet_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("cost");
        // The costs add up: 0 for an equal word, 1 when the query is just its beginning, 2 for one
        // typo. So курица against куриная costs 1 + 2 = 3, being the beginning курина with one
        // letter changed.
        QTest::newRow("same") << "сыр"
                              << "сыр" << 0;
        QTest::newRow("beginning") << "кур"
                                   << "куриная" << 1;
        QTest::newRow("changed") << "яблако"
                                 << "яблоко" << 2;
        QTest::newRow("inserted") << "яблокко"
                                  << "яблоко" << 2;
        QTest::newRow("dropped") << "ябоко"
                                 << "яблоко" << 2;
        QTest::newRow("swapped") << "ялбоко"
                                 << "яблоко" << 2;
        // яблок could also be read as яблоко with a letter missing, at cost 2; the cheaper reading
        // as a beginning wins.
        QTest::newRow("last letter dropped") << "яблок"
                                             << "яблоко" << 1;
        QTest::newRow("beginning with a typo") << "курица"
                                               << "куриная" << 3;
        QTest::newRow("a repeated letter dropped") << "аб"
                                                   << "ааб" << -1; // too short for a typo
        QTest::newRow("repeated letter, long enough") << "моолоко"
                                                      << "молоко" << 2;
        // The length of the query decides: at three letters a typo gives -1, while the four
        // letters of сырк may reach сырок with one letter put in.
        QTest::newRow("three letters forgive no typo") << "сир"
                                                       << "сыр" << -1;
        QTest::newRow("four letters forgive one") << "сырк"
                                                  << "сырок" << 2;
        QTest::newRow("two typos") << "яблакка"
                                   << "яблоко" << -1;
        QTest::newRow("longer than the word") << "яблоковый"
                                              << "яблоко" << -1;
        QTest::newRow("a beginning of four letters") << "сыро"
                                                     << "сырок" << 1;
        QTest::newRow("first letter changed") << "жблоко"
                                              << "яблоко" << 2;
    }
    void meet() {
        QFETCH(QString, query);
        QFETCH(QString, word);
        QFETCH(int, cost);
        QCOMPARE(ProductSuggest::meet(query.toStdU16String(), word.toStdU16String()), cost);
    }

    void suggest_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("names");
        // Горошек зелёный stays out even with ё read as е: зеленое and зеленый differ in two
        // letters, one more than is forgiven.
        QTest::newRow("е for ё") << "зеленое" << QStringList{} << QStringList{"Зелёное яблоко"};
        QTest::newRow("any order") << "грудка куриная" << QStringList{}
                                   << QStringList{"Куриная грудка отварная"};
        // гру begins a word in both names at cost 1, but the first name leaves one word unused and
        // the second two. The catalogue lists them the other way round, so the order comes from
        // the ranking.
        QTest::newRow("beginnings of words, fewer extra words first")
            << "гру" << QStringList{} << QStringList{"Грудка индейки", "Куриная грудка отварная"};
        QTest::newRow("one typo") << "яблако" << QStringList{} << QStringList{"Яблоко", "Зелёное яблоко"};
        QTest::newRow("a beginning with one typo")
            << "курица" << QStringList{} << QStringList{"Куриная грудка отварная"};
        QTest::newRow("every word must meet one") << "яблоко индейки" << QStringList{} << QStringList{};
        // Each query word uses up a name word, so the single сыр in Сыр твёрдый cannot answer
        // both.
        QTest::newRow("one name word serves one query word") << "сыр сыр" << QStringList{} << QStringList{};
        // сырк is the beginning of сырки, cost 1, while сыр and сырок are one typo away, cost 2,
        // and keep their catalogue order.
        QTest::newRow("own products first on a tie, each name once")
            << "сырк" << QStringList{"Сырки домашние", "Сырки домашние"}
            << QStringList{"Сырки домашние", "Сыр твёрдый", "Сырок глазированный"};
        QTest::newRow("digits are words") << "молоко 3" << QStringList{} << QStringList{"Молоко 3,2%"};
        QTest::newRow("nothing to go on") << " ,. " << QStringList{} << QStringList{};
    }
    void suggest() {
        QFETCH(QString, query);
        const QList<ProductVO> catalogue = list(CATALOGUE);
        ProductSuggest s;
        QFETCH(QStringList, own);
        QFETCH(QStringList, names);
        QCOMPARE(s.suggest(query, list(own), &catalogue), names);
    }

    void atMostTheLimitAndTheCatalogueMayBeAbsent() {
        QList<ProductVO> many;
        for (int i = 0; i < 20; ++i)
            many.append(ProductVO(QStringLiteral("Суп %1").arg(i), 50, 0, 0, 0, 0, QString()));
        ProductSuggest s;
        QCOMPARE(s.suggest("суп", {}, &many).size(), ProductSuggest::LIMIT);
        QCOMPARE(s.suggest("суп", many.mid(0, 2), nullptr), (QStringList{"Суп 0", "Суп 1"}));
        // A different catalogue of the same size is noticed.
        QList<ProductVO> other = many;
        // Writing to the copy detaches it, so many keeps its Суп 0 and the same ProductSuggest
        // object meets two lists that differ in one name. Words remembered from the first list
        // would miss Борщ.
        other[0].name = QStringLiteral("Борщ");
        QCOMPARE(s.suggest("борщ", {}, &other), QStringList{"Борщ"});
    }
};

QTEST_GUILESS_MAIN(tst_ProductSuggest)
#include "tst_ProductSuggest.moc"
