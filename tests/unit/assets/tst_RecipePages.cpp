/*
 * Reads each recipe page named in the app's link table from the site's source folder and checks
 * that it parses fully and that its pictures exist. The setup finds the folder, loads the settings
 * and constructs a RecipeLinksDB before the tests walk the static table. Page and picture
 * addresses become local files through fileOf, so no network is needed.
 */
#include "TestEnv.h"

#include "model/RecipeLinksDB.h"
#include "net/FindRecipes.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QtTest>

// Every page in the app's recipe table, read from the shipped site with the app's own reader.
class tst_RecipePages : public QObject {
    Q_OBJECT
    QString m_root;

    // The file behind an address under the recipe folder.
    QString fileOf(const QString& address) const {
        // An address outside the recipe folder gives an empty path, which cannot be opened and
        // does not exist, so the calling check fails.
        if (!address.startsWith(Settings::RECIPE_FOLDER)) return QString();
        return m_root + address.mid(Settings::RECIPE_FOLDER.size());
    }

private slots:
    void initTestCase() {
        m_root = qEnvironmentVariable("NORVEL_SOURCE_DIR") + QStringLiteral("/server/content/recipes/");
        // A skip in initTestCase skips the test functions of the class too.
        if (!QDir(m_root).exists()) QSKIP("the recipe site's pages are not in this tree");
        Settings::load(QStringLiteral("/nonexistent/norvel.conf"));
        RecipeLinksDB db;
    }

    void tableSpansTheRange() {
        const QList<RecipeLinksDB::Link>& links = RecipeLinksDB::_db;
        QCOMPARE(links.size(), 41);
        int lo = INT_MAX, hi = INT_MIN;
        for (const auto& l : links) {
            lo = std::min(lo, l.kkal);
            hi = std::max(hi, l.kkal);
            QVERIFY2(l.path.endsWith(QStringLiteral(".htm")), qPrintable(l.path));
        }
        QCOMPARE(lo, 57);
        QCOMPARE(hi, 601);
    }

    void everyPageReads_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kkal");
        for (const auto& l : RecipeLinksDB::_db)
            QTest::newRow(qPrintable(l.path.mid(Settings::RECIPE_FOLDER.size()))) << l.path << l.kkal;
    }
    void everyPageReads() {
        QFETCH(QString, path);
        QFETCH(int, kkal);
        QFile f(fileOf(path));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        // Has to stand before the read, since the test also demands that parsing leaves no trace
        // line.
        TraceCapture trace;
        const auto page = FindRecipes::read(QString::fromUtf8(f.readAll()), Settings::RECIPE_FOLDER);
        QVERIFY(page);
        QVERIFY(!page->title.trimmed().isEmpty());
        bool number = false;
        // Text that is not a number converts to 0 and clears the flag, so the flag tells a real 0
        // from a failed conversion.
        QCOMPARE(page->kkal.toInt(&number), kkal);
        QVERIFY(number);
        QVERIFY(!page->ingredients.isEmpty());
        QVERIFY(!page->steps.isEmpty());
        QVERIFY2(trace.lines.isEmpty(), qPrintable(trace.lines.join('\n')));
        for (const IngredientVO& i : page->ingredients)
            QVERIFY(!i.name.isEmpty());
        // The addresses the screen will load lead to shipped pictures.
        const QString cover = QString::fromUtf8(QByteArray::fromPercentEncoding(page->cover.toLatin1()));
        QVERIFY2(QFile::exists(fileOf(cover)), qPrintable(cover));
        for (const RecipeVO& s : page->steps) {
            QVERIFY2(QFile::exists(fileOf(s.image)), qPrintable(s.image));
            QVERIFY(!s.desc.trimmed().isEmpty());
        }
    }
};

QTEST_MAIN(tst_RecipePages)
#include "tst_RecipePages.moc"
