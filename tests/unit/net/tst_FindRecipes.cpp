/*
 * Checks how a recipe page is chosen, downloaded, split into cover, title, calories, steps and
 * ingredients, and remembered for the next time. The parsing cases hand fixture text straight to
 * FindRecipes::read; the loading cases construct a FindRecipes against a local PageServer and
 * watch the handler, the trace and the stored path. The choice depends on shared state: the random
 * source, the table of links, the recipe folder and the stored path. All of it must be set before
 * the object is constructed, because the page is picked in the constructor.
 */
#include "PageServer.h"
#include "TestEnv.h"

#include "model/RecipeLinksDB.h"
#include "net/FindRecipes.h"

#include <QFile>
#include <QtTest>

namespace {
// Ends in a slash because folder names are appended directly. read() gets its text from the test,
// so this host is never contacted.
const QString FOLDER = QStringLiteral("http://site.test/r/");

// Needs NORVEL_FIXTURES to name the fixture directory. A missing file aborts the run: returned as
// empty text, it could let the unreadable-page rows pass for the wrong reason.
QString fixture(const QString& name) {
    QFile f(qEnvironmentVariable("NORVEL_FIXTURES") + QStringLiteral("/recipes/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

// Gives an empty string when nothing is stored, so tests can compare the path without a separate
// check.
QString storedPath() {
    const auto v = Shared::getData(Shared::RECIPE_PATH);
    return v ? v->toString() : QString();
}

// What the handler received. The initial storedDuringCall differs from an empty string, which
// means that the handler ran while no path was stored.
struct Result {
    int calls = 0;
    QString cover, title, kkal;
    QList<RecipeVO> steps;
    QList<IngredientVO> ingredients;
    QString storedDuringCall = QStringLiteral("<not called>");
};

// The handler keeps a reference to r, so the Result must outlive the download that reports into
// it.
FindRecipes::Handler recordInto(Result& r) {
    return [&r](const QString& cover, const QString& title, const QString& kkal, const QList<RecipeVO>& steps,
                const QList<IngredientVO>& ingredients) {
        ++r.calls;
        r.cover = cover;
        r.title = title;
        r.kkal = kkal;
        r.steps = steps;
        r.ingredients = ingredients;
        // Read inside the call, to tell whether the path was stored before or after the handler.
        r.storedDuringCall = storedPath();
    };
}
} // namespace

class tst_FindRecipes : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, failed ones too. Both members
    // are static, so a fixed random source or a filled table would otherwise carry over into the
    // next case.
    void cleanup() {
        FindRecipes::random = nullptr;
        RecipeLinksDB::_db.clear();
    }

    void readsEveryPart() {
        // Must exist before read() is called, or the check for ERROR lines at the end would have
        // nothing to look at.
        TraceCapture trace;
        const auto page = FindRecipes::read(fixture(QStringLiteral("full.htm")), FOLDER);
        QVERIFY(page);
        // Entities are not decoded: &amp; reaches the caller as it stands.
        QCOMPARE(page->title, QStringLiteral("«Щи» &amp; каша «"));
        QCOMPARE(page->kkal, QStringLiteral("321"));
        // The cover lies in the steps' folder, whatever folder the page's own cover tag names.
        QCOMPARE(page->cover,
                 QStringLiteral("http://site.test/r/%D0%A9%D0%B8%20%D1%81%20%D0%BA%D0%B0%D0%BF%D1%83%D1%81%D1%82"
                                "%D0%BE%D0%B9/cover.jpg"));
        const QString folder = FOLDER + QStringLiteral("Щи с капустой/");
        // Descriptions may hold markup, here &nbsp; and a strong tag, so whoever shows them must
        // not expect plain text.
        const QList<RecipeVO> steps = {
            {folder + QStringLiteral("step-1.jpg"), QStringLiteral("Нарежьте капусту.")},
            {folder + QStringLiteral("step-2.jpg"), QStringLiteral("Варите 20&nbsp;минут.")},
            // The last step shows the cover, unencoded like every step photo.
            {folder + QStringLiteral("cover.jpg"), QStringLiteral("Подавайте<strong>горячими")},
        };
        QCOMPARE(page->steps, steps);
        QVERIFY(!trace.contains(QStringLiteral("ERROR")));
    }

    // Each row looks at one of the ten ingredients of full.htm by its index. Certain units written
    // with &nbsp; or &#160; are replaced by a readable form, whichever of the two entities is
    // used.
    void units_data() {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        // The leading blank is part of the result; the teaspoon form further down has none.
        QTest::newRow("nbsp tablespoon") << 0 << "Мука"
                                         << "2"
                                         << " стол. ложки";
        QTest::newRow("#160 tablespoon") << 1 << "Масло"
                                         << "1"
                                         << " стол. ложки";
        QTest::newRow("#160 to taste, no amount") << 2 << "Соль"
                                                  << ""
                                                  << " по вкусу";
        QTest::newRow("nbsp to taste, no amount") << 3 << "Перец"
                                                  << ""
                                                  << " по вкусу";
        QTest::newRow("#160 teaspoon") << 4 << "Сахар"
                                       << "1"
                                       << "чайная ложка";
        QTest::newRow("nbsp teaspoon") << 5 << "Сода"
                                       << "0.5"
                                       << "чайная ложка";
        QTest::newRow("plain unit") << 6 << "Молоко"
                                    << "200"
                                    << "мл";
        // The whole unit must match a known form. This one only begins like one, and the next has
        // a blank too many, so both keep their entities.
        QTest::newRow("merely starts with a form") << 7 << "Сливки"
                                                   << "3"
                                                   << "стол.&nbsp;ложки";
        QTest::newRow("form plus a blank") << 8 << "Уксус"
                                           << "1"
                                           << "стол.&#160;л ";
        QTest::newRow("other entities kept") << 9 << "Вода"
                                             << "1"
                                             << "&frac12;&nbsp;стакана";
    }
    void units() {
        QFETCH(int, at);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, type);
        const auto page = FindRecipes::read(fixture(QStringLiteral("full.htm")), FOLDER);
        QVERIFY(page);
        // Checked first, since at() must not be given an index past the end of the list.
        QCOMPARE(page->ingredients.size(), 10);
        const IngredientVO& i = page->ingredients.at(at);
        QCOMPARE(i.name, name);
        QCOMPARE(i.value, value);
        QCOMPARE(i.type, type);
    }

    void lastFolderWinsAndMissingParts() {
        const auto page = FindRecipes::read(fixture(QStringLiteral("folders.htm")), FOLDER);
        QVERIFY(page);
        // With steps in two folders the cover takes the last one, second [2]%, and is
        // percent-encoded; the step photos below keep their own folders and stay unencoded.
        QCOMPARE(page->cover, QStringLiteral("http://site.test/r/second%20%5B2%5D%25/cover.png"));
        QCOMPARE(page->steps.size(), 2);
        QCOMPARE(page->steps[0], RecipeVO(FOLDER + QStringLiteral("first/a.png"), QStringLiteral("A")));
        // No paragraph: an empty description.
        QCOMPARE(page->steps[1], RecipeVO(FOLDER + QStringLiteral("second [2]%/cover.png"), QString()));
        // A page without ingredients is still readable and gives an empty list.
        QVERIFY(page->ingredients.isEmpty());
    }

    void badIngredientEndsTheList() {
        TraceCapture trace;
        const auto page = FindRecipes::read(fixture(QStringLiteral("bad_ingredient.htm")), FOLDER);
        QVERIFY(page);
        // Ingredients before the bad one are kept and the page still counts as read; the failure
        // shows only in the trace.
        QCOMPARE(page->ingredients,
                 QList<IngredientVO>({{QStringLiteral("Яйцо"), QStringLiteral("2"), QStringLiteral("шт")}}));
        QCOMPARE(trace.lines.count(QStringLiteral("ERROR can't parse ingredients")), 1);
        // The calories are text and may include the unit, unlike the bare 321 of full.htm, so they
        // can't be taken for a number as they are.
        QCOMPARE(page->kkal, QStringLiteral("100 ккал"));
        // No cover tag and no steps: the folder alone.
        QCOMPARE(page->cover, FOLDER);
        QVERIFY(page->steps.isEmpty());
    }

    // Title, calories and each step's photo are required: without one of them read() gives no page
    // at all. A missing cover tag, paragraph or ingredient list is tolerated.
    void unreadablePages_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("no title") << "no_title.htm";
        QTest::newRow("title marker in other case") << "upper_case_title.htm";
        QTest::newRow("no calories") << "no_calories.htm";
        QTest::newRow("a step without its photo") << "no_step_photo.htm";
        QTest::newRow("a photo without the lazy source") << "no_lazy_source.htm";
    }
    void unreadablePages() {
        QFETCH(QString, file);
        QVERIFY(!FindRecipes::read(fixture(file), FOLDER));
    }

    // Characters outside the kept set become the percent codes of their UTF-8 bytes, so Щ turns
    // into the two codes %D0%A9. Square brackets are encoded although the other reserved
    // characters stay.
    void encodesCover_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("blank") << "http://h.test/a b/c.png"
                               << "http://h.test/a%20b/c.png";
        QTest::newRow("cyrillic") << "http://h.test/Щ/c.png"
                                  << "http://h.test/%D0%A9/c.png";
        QTest::newRow("percent") << "http://h.test/100%/c.png"
                                 << "http://h.test/100%25/c.png";
        QTest::newRow("brackets") << "http://[h]/c.png"
                                  << "http://%5Bh%5D/c.png";
        QTest::newRow("reserved kept") << "http://h.test:1/a?b#c@d!$&'()*+,;="
                                       << "http://h.test:1/a?b#c@d!$&'()*+,;=";
        QTest::newRow("unreserved kept") << "http://h.test/aZ09-._~"
                                         << "http://h.test/aZ09-._~";
        QTest::newRow("others") << "http://h.test/<>\"{}|\\^`"
                                << "http://h.test/%3C%3E%22%7B%7D%7C%5C%5E%60";
    }
    void encodesCover() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(FindRecipes::encodeCover(in), out);
    }

    // The results follow r * (n - 1) rounded with halves going up: for three pages 0.2499 gives
    // 0.4998, so 0, and 0.25 gives 0.5, so 1. The first and last page thus get half the share of a
    // middle one. With no page the index is -1.
    void pickIndex_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("index");
        QTest::newRow("start") << 0.0 << 3 << 0;
        QTest::newRow("just below a half") << 0.2499 << 3 << 0;
        QTest::newRow("a half goes up") << 0.25 << 3 << 1;
        QTest::newRow("below the next half") << 0.7499 << 3 << 1;
        QTest::newRow("next half goes up") << 0.75 << 3 << 2;
        QTest::newRow("near one") << 0.9999 << 41 << 40;
        QTest::newRow("one page") << 0.9 << 1 << 0;
        QTest::newRow("no page") << 0.5 << 0 << -1;
    }
    void pickIndex() {
        QFETCH(double, r);
        QFETCH(int, n);
        QFETCH(int, index);
        QCOMPARE(FindRecipes::pickIndex(r, n), index);
    }

    // The choice keeps to the pages the missing calories allow, and to all when none fits.
    void choosesByMissingCalories_data() {
        QTest::addColumn<int>("toKkal");
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("page");
        QTest::newRow("fits: first") << 300 << 0.0 << "a57";
        // 300 allows a57 and b200; 0.5 * (2 - 1) is 0.5, which rounds up to index 1.
        QTest::newRow("fits: last of the fitting") << 300 << 0.5 << "b200";
        QTest::newRow("limit is inclusive") << 350 << 0.99 << "c350";
        QTest::newRow("none fits: all") << 10 << 0.99 << "d601";
        // With all four pages allowed, 0.5 * 3 is 1.5 and rounds up to index 2, c350.
        QTest::newRow("nothing missing: all") << 0 << 0.5 << "c350";
        QTest::newRow("over the norm: all") << -200 << 0.0 << "a57";
    }
    void choosesByMissingCalories() {
        QFETCH(int, toKkal);
        QFETCH(double, r);
        QFETCH(QString, page);
        TestEnv env;
        // Nobody listens on port 1: the downloads fail and call nothing.
        const QString base = QStringLiteral("http://127.0.0.1:1/");
        RecipeLinksDB::_db = {
            {base + "d601", 601}, {base + "a57", 57}, {base + "c350", 350}, {base + "b200", 200}};
        // The expected pages are positions in path order, which the letters a to d fix; the table
        // above is listed out of order.
        std::sort(RecipeLinksDB::_db.begin(), RecipeLinksDB::_db.end(),
                  [](const auto& a, const auto& b) { return a.path < b.path; });
        FindRecipes::random = [r] { return r; };
        // recipePath can be read at once because the choice is made during construction, without
        // waiting for the download. The null handler is fine here since a failed download calls
        // none.
        FindRecipes f(1000, toKkal, nullptr);
        QCOMPARE(f.recipePath, base + page);
        QCOMPARE(f.toKkal(), toKkal);
    }

    void storedPageShownAndStoredAfterHandler() {
        TestEnv env;
        PageServer server;
        QVERIFY(server.isListening());
        // The server's address is known only once it runs, so the folder and the table are built
        // from it afterwards.
        Settings::RECIPE_FOLDER = server.baseUrl() + QStringLiteral("/r/");
        server.put(QStringLiteral("/r/full.htm"), fixture(QStringLiteral("full.htm")).toUtf8());
        server.put(QStringLiteral("/r/folders.htm"), fixture(QStringLiteral("folders.htm")).toUtf8());
        RecipeLinksDB::_db = {{Settings::RECIPE_FOLDER + "full.htm", 321},
                              {Settings::RECIPE_FOLDER + "folders.htm", 90}};

        // Nothing stored: a page is picked (r = 0.9 → the second), read, then stored.
        FindRecipes::random = [] { return 0.9; };
        Result first;
        // The FindRecipes is a temporary, gone at the end of this statement, while its handler is
        // called later from the event loop; the download doesn't depend on the object staying
        // alive.
        FindRecipes(0, 0, recordInto(first));
        QTRY_COMPARE(first.calls, 1);
        QCOMPARE(first.title, QStringLiteral("Две папки"));
        // Empty, not the initial marker: the handler ran before the path was stored.
        QCOMPARE(first.storedDuringCall, QString());
        QCOMPARE(storedPath(), Settings::RECIPE_FOLDER + "folders.htm");

        // Not forced: the stored page again, whatever the random pick would be.
        FindRecipes::random = [] { return 0.0; };
        Result again;
        FindRecipes(0, 0, recordInto(again));
        QTRY_COMPARE(again.calls, 1);
        QCOMPARE(again.title, QStringLiteral("Две папки"));

        // Forced: a new pick, stored only once its handler has returned.
        Result forced;
        FindRecipes(0, 0, recordInto(forced), true);
        QTRY_COMPARE(forced.calls, 1);
        QCOMPARE(forced.title, QStringLiteral("«Щи» &amp; каша «"));
        // During the call the old path is still in place; the new one replaces it after the
        // handler returns.
        QCOMPARE(forced.storedDuringCall, Settings::RECIPE_FOLDER + "folders.htm");
        QCOMPARE(storedPath(), Settings::RECIPE_FOLDER + "full.htm");
        // The repeated first address shows that a stored page is downloaded again and not kept in
        // memory.
        QCOMPARE(server.requested, QStringList({"/r/folders.htm", "/r/folders.htm", "/r/full.htm"}));
    }

    // Pages that cannot be read or never arrive: no call, the stored page stays.
    void failuresCallNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("traced");
        QTest::newRow("unreadable page") << "/r/no_title.htm"
                                         << "recipe page not read";
        QTest::newRow("not found") << "/r/missing.htm"
                                   << "recipe page not read";
        QTest::newRow("no answer") << "/r/silent.htm"
                                   << "LoadXml error";
        QTest::newRow("over 2 MiB") << "/r/huge.htm"
                                    << "bytes, not read";
    }
    void failuresCallNothing() {
        QFETCH(QString, path);
        QFETCH(QString, traced);
        TestEnv env;
        TraceCapture trace;
        PageServer server;
        server.put(QStringLiteral("/r/no_title.htm"), fixture(QStringLiteral("no_title.htm")).toUtf8());
        // A readable page, padded past the limit.
        server.put(QStringLiteral("/r/huge.htm"), fixture(QStringLiteral("full.htm")).toUtf8() +
                                                      QByteArray(FindRecipes::MAX_PAGE_BYTES, ' '));
        server.silent << QStringLiteral("/r/silent.htm");
        Settings::RECIPE_FOLDER = server.baseUrl() + QStringLiteral("/r/");
        // With a path stored and no force, this address is loaded directly and the table of links
        // can stay empty.
        Shared::setData(Shared::RECIPE_PATH, server.baseUrl() + path);
        Result r;
        FindRecipes(0, 0, recordInto(r));
        // No handler call will come, so the trace line is the only sign that the load has ended;
        // before it, zero calls would prove nothing.
        QTRY_VERIFY(std::any_of(trace.lines.begin(), trace.lines.end(),
                                [&](const QString& l) { return l.contains(traced); }));
        // Qt may send a GET again once when the connection drops unanswered.
        QVERIFY(!server.requested.isEmpty());
        // Every request was for this path: no other page is tried in place of the failed one.
        QCOMPARE(server.requested.count(path), server.requested.size());
        QCOMPARE(r.calls, 0);
        QCOMPARE(storedPath(), server.baseUrl() + path);
    }

    // When no download can start, the handler is called once with empty values, so the caller
    // still gets an answer. This differs from a download that fails, which calls nothing.
    void nothingToStartCallsWithEmpties_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("force");
        QTest::newRow("empty table") << "" << false;
        // Force passes over the stored address and picks from the table, which is empty here.
        QTest::newRow("empty table, forced") << "http://127.0.0.1:1/x.htm" << true;
        QTest::newRow("stored address not http") << "file:///etc/passwd" << false;
        QTest::newRow("stored address not an address") << "::" << false;
    }
    void nothingToStartCallsWithEmpties() {
        QFETCH(QString, stored);
        QFETCH(bool, force);
        TestEnv env;
        TraceCapture trace;
        if (!stored.isEmpty()) Shared::setData(Shared::RECIPE_PATH, stored);
        Result r;
        FindRecipes(0, 0, recordInto(r), force);
        // Compared without waiting: the call happens inside the constructor, before any event loop
        // runs.
        QCOMPARE(r.calls, 1);
        QVERIFY(r.cover.isEmpty() && r.title.isEmpty() && r.kkal.isEmpty());
        QVERIFY(r.steps.isEmpty() && r.ingredients.isEmpty());
        QVERIFY(trace.lines.contains(QStringLiteral("error completeFunction")));
        // An address that can't be used is neither cleared nor replaced.
        QCOMPARE(storedPath(), stored);
    }
};

// Creates the application object that the network classes and the waiting QTRY checks need for
// their event loop.
QTEST_MAIN(tst_FindRecipes)
#include "tst_FindRecipes.moc"
