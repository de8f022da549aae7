/*
 * Checks a food catalogue held as a workbook with one text cell per entry, and its agreement with
 * a tab-separated source. The setup picks one folder for the whole run, and m_shipped remembers
 * whether it is the real catalogue or the small fixture. Each test then reads the workbook afresh
 * through LoadXlxs and looks at the raw cells, the parsed entries or the search results built from
 * them.
 */
#include "model/ProductSearch.h"
#include "catalogue/CatalogueCheck.h"
#include "utils/LoadXlxs.h"

#include <QFile>
#include <QtTest>
#include <cmath>

// The shipped catalogue: every entry sound, and the workbook the one its text source makes.
class tst_Catalogue : public QObject {
    Q_OBJECT
    QString m_folder;
    bool m_shipped = false;

private slots:
    void initTestCase() {
        m_folder = qEnvironmentVariable("NORVEL_SOURCE_DIR") + "/assets";
        m_shipped = QFile::exists(m_folder + "/data.xlsx") && QFile::exists(m_folder + "/catalogue.tsv");
        // Both files have to be there. With one of them missing the whole run moves to the fixture
        // folder, so a workbook is not compared with a source from another place.
        if (!m_shipped) {
            // Not in this tree yet: the same checks over a small catalogue of the same form.
            m_folder = qEnvironmentVariable("NORVEL_FIXTURES") + "/catalogue";
            qWarning("assets/data.xlsx or assets/catalogue.tsv missing: checking %s", qPrintable(m_folder));
        }
    }

    void everyEntryIsSound() {
        QString error;
        const std::optional<QStringList> cells = LoadXlxs::readCells(m_folder + "/data.xlsx", &error);
        QVERIFY2(cells, qPrintable(error));
        QVERIFY(!cells->isEmpty());
        QStringList problems;
        // The second argument turns on the check of the number of entries, which the small fixture
        // catalogue could not pass.
        for (const CatalogueCheck::Problem& p : CatalogueCheck::check(*cells, m_shipped))
            problems << CatalogueCheck::describe(p);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        // Runs after the rule check, so a failure here means that a cell was accepted but its
        // parsed numbers are infinite or not numbers.
        for (const ProductVO& p : LoadXlxs::entries(*cells))
            QVERIFY2(std::isfinite(p.kkal) && std::isfinite(p.protaine) && std::isfinite(p.fat) &&
                         std::isfinite(p.carbone),
                     qPrintable(p.name));
    }

    // Entries, not bytes: the workbook says what catalogue.tsv says, row for row.
    void workbookMatchesItsSource() {
        QFile tsv(m_folder + "/catalogue.tsv");
        QVERIFY(tsv.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(tsv.readAll()).split('\n');
        // A file that ends in a newline splits into one empty last piece, which is not an entry.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.takeFirst(), QStringLiteral("name\tkcal\tprotein\tfat\tcarbs\ttag"));

        const std::optional<QStringList> cells = LoadXlxs::readCells(m_folder + "/data.xlsx");
        QVERIFY(cells);
        // Equal sizes are settled first because the loop uses one index for both lists.
        QCOMPARE(cells->size(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList f = lines[i].split('\t');
            QVERIFY2(f.size() == 5 || f.size() == 6, qPrintable(lines[i]));
            const ProductVO got = LoadXlxs::entry(cells->at(i));
            const QString where = QStringLiteral("line %1: %2").arg(i + 2).arg(f[0]);
            QVERIFY2(got.name == f[0], qPrintable(where + " / " + got.name));
            // The source fields go through the loader's own number parser, so the values can be
            // compared exactly, without a tolerance.
            const double want[4] = {LoadXlxs::number(f[1]), LoadXlxs::number(f[2]), LoadXlxs::number(f[3]),
                                    LoadXlxs::number(f[4])};
            const double have[4] = {got.kkal, got.protaine, got.fat, got.carbone};
            for (int k = 0; k < 4; ++k)
                QVERIFY2(have[k] == want[k], qPrintable(where));
            // The tag is read from the raw cell. A missing sixth field gives an empty string on
            // both sides, so an untagged entry matches an untagged line.
            QVERIFY2(cells->at(i).section('|', 5, 5) == f.value(5), qPrintable(where + ": tag"));
        }
    }

    // Matches come in catalogue order, so a basic food must stand before the dishes made of it.
    void aBasicFoodComesBeforeItsDishes_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::newRow("apple, not the pies") << "Яблоко"
                                             << "Яблоко";
        QTest::newRow("cottage cheese, not the pastries") << "Творог"
                                                          << "Творог обезжиренный 0%";
        QTest::newRow("egg, not the pie with egg") << "Яйцо"
                                                   << "Яйцо куриное";
        QTest::newRow("cheese, not the macaroni with it") << "Сыр Р"
                                                          << "Сыр Российский";
        QTest::newRow("banana") << "Банан"
                                << "Банан";
    }
    void aBasicFoodComesBeforeItsDishes() {
        QFETCH(QString, query);
        QFETCH(QString, first);
        // The fixture catalogue need not hold these foods, so the order is judged on the shipped
        // one only.
        if (!m_shipped) QSKIP("the shipped catalogue is not in this tree");
        const std::optional<QStringList> cells = LoadXlxs::readCells(m_folder + "/data.xlsx");
        QVERIFY(cells);
        const QList<ProductVO> catalogue = LoadXlxs::entries(*cells);
        const ProductSearch::Result r = ProductSearch::find(query, {}, &catalogue);
        QVERIFY(r.found);
        // With an empty result value(0) gives a default entry, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(r.products.value(0).name, first);
    }
};

QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_Catalogue.moc"
