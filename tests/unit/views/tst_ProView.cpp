/*
 * Checks the recipe screen from its first search to the finished column, using a loopback server
 * with test pages in place of the recipe site. Opening the screen shows a searching state, a
 * delayed search then picks the stored page or one from RecipeLinksDB, and the page that arrives
 * fills the labels and the rows. A page that arrives and can be read is stored as the next one to
 * open; a failed one leaves the screen searching. Timers are stepped by hand through env.clock,
 * but pages come over the event loop, so tests wait for findMoreVisible() before they read the
 * rows.
 */
#include "PageServer.h"
#include "TestEnv.h"

#include "SkinSettings.h"
#include "model/Diary.h"
#include "model/RecipeLinksDB.h"
#include "net/FindRecipes.h"
#include "net/GCM.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/ProView.h"
#include "views/render/RecipeColumn.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

#include <QFile>
#include <QtTest>

namespace {
// The folder comes from the NORVEL_FIXTURES environment variable. A missing file aborts the whole
// run through qFatal, so that an empty page is not served and mistaken for a fault in the screen.
QByteArray fixture(const QString& name) {
    QFile f(qEnvironmentVariable("NORVEL_FIXTURES") + QStringLiteral("/recipes/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// Gives an empty string when no page has been stored.
QString storedPath() {
    const auto v = Shared::getData(Shared::RECIPE_PATH);
    return v ? v->toString() : QString();
}

using Kind = RecipeColumn::Kind;

// The column as (kind, text) pairs, for comparing whole.
QList<QPair<int, QString>> shape(const RecipeColumn* c) {
    QList<QPair<int, QString>> out;
    for (const auto& r : c->rows())
        out.append({int(r.kind), r.text});
    return out;
}

// A started app whose recipe site is a loopback server with the test pages.
struct Fixture {
    TestEnv env;
    PageServer server;
    Fixture() {
        env.start();
        // Set before any address is built: the link table below and page() both start from this
        // folder, and it contains the server's own address.
        Settings::RECIPE_FOLDER = server.baseUrl() + QStringLiteral("/r/");
        for (const char* page : {"full.htm", "folders.htm", "no_title.htm", "bad_ingredient.htm"})
            server.put(QStringLiteral("/r/") + page, fixture(QString::fromLatin1(page)));
        // A path listed here gets no answer, which is how the failed download is produced.
        server.silent << QStringLiteral("/r/silent.htm");
        // With a single link in the table, a search for another recipe can only end at full.htm,
        // so tests can name the result.
        RecipeLinksDB::_db = {{Settings::RECIPE_FOLDER + "full.htm", 321}};
    }
    QString page(const char* name) const { return Settings::RECIPE_FOLDER + QString::fromLatin1(name); }
    // Returns with the search started but the page usually still on its way. Tests that look at
    // the state before the search push the view themselves.
    ProView* open() {
        auto* v = env.norvel->navigator()->push<ProView>();
        env.clock.advance(ProView::FIND_DELAY_MS);
        return v;
    }
    // Counts only direct children of the app object. Tests take the number before a search and
    // expect it to be one higher afterwards.
    int pushClients() const { return int(env.norvel->findChildren<GCM*>(Qt::FindDirectChildrenOnly).size()); }
};

// A failing check returns from this helper only: the test is marked as failed, but its remaining
// lines still run.
void verifySearching(ProView* v, const QString& info) {
    QCOMPARE(v->infoLabel(), info);
    QVERIFY(v->needArrow());
    QVERIFY(!v->findMoreVisible());
    QVERIFY(!v->fotterColor());
    QVERIFY(v->titleLabel().isEmpty() && v->kkalLabel().isEmpty() && v->kkalLabel2().isEmpty());
    QVERIFY(v->img().isEmpty());
    QCOMPARE(v->vGroupContainer()->count(), ProView::LAYOUT_ROWS);
}
} // namespace

class tst_ProView : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test and each data row. These values are shared by the whole
    // process, so a link table or tablet mode left behind would change the next test.
    void cleanup() {
        RecipeLinksDB::_db.clear();
        FindRecipes::random = nullptr;
        Settings::setTablet(false);
    }

    void opensSearchingWithTodaysCalories() {
        Fixture f;
        FPCConfigVO norm;
        norm.kkal = 2000;
        Shared::FPCConfigSO(norm);
        const QString today = TextUtil::date();
        Diary::add(ProductVO(QStringLiteral("Каша"), 150.9, 5, 3, 20, 200, today));
        Diary::add(ProductVO(QStringLiteral("Сыр"), 99.5, 7, 9, 0, 30, today));
        Diary::add(ProductVO(QStringLiteral("Вчера"), 500, 7, 9, 0, 30, QStringLiteral("01.01")));
        // Today's day and month a year ago is not today.
        PFCTaskVO d = Shared::PFCTaskSO();
        // Same day and month as today but one year less. Were the year ignored, its 700 would be
        // added and the total below could not be 249.
        ProductVO lastYear(QStringLiteral("Год назад"), 700, 7, 9, 0, 30, today);
        lastYear.year = TextUtil::today().year - 1;
        // d is a copy, so the change takes effect only when it is written back on the next line.
        d.products.prepend(lastYear);
        Shared::PFCTaskSO(d);
        Norvel::backCounter = 1;
        // Taken as a baseline, so the checks below depend on the difference and not on how many
        // clients the app already has.
        const int clients = f.pushClients();

        // Pushed directly because open() would skip the 300 ms in which the screen is checked
        // here.
        auto* v = f.env.norvel->navigator()->push<ProView>();
        QCOMPARE(f.env.norvel->header()->text(), QStringLiteral("Диета"));
        QCOMPARE(Norvel::backCounter, 0);
        QCOMPARE(quint32(v->bgColor()), SkinSettings::COLORS[SkinSettings::colorIndex]);
        verifySearching(v, QStringLiteral("Ищем что-нибудь перекусить..."));
        // Each addition cut to a whole number: 150, then 249.
        QCOMPARE(v->fromKkal(), 249);
        // The norm less what was eaten: 2000 - 249 = 1751. The sum is cut after each addition,
        // 150.9 to 150 and then 249.5 to 249.
        QCOMPARE(v->toKkal(), 1751);

        // The search starts 300 ms later, with a push client of its own.
        f.env.clock.advance(ProView::FIND_DELAY_MS - 1);
        QCOMPARE(f.pushClients(), clients);
        f.env.clock.advance(1);
        QCOMPARE(f.pushClients(), clients + 1);
        QTRY_VERIFY(v->findMoreVisible());
    }

    void firstOpeningShowsTheStoredPage() {
        Fixture f;
        Shared::setData(Shared::RECIPE_PATH, f.page("folders.htm"));
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        // A single request shows that the stored page is used and the link table is not consulted.
        QCOMPARE(f.server.requested, QStringList({"/r/folders.htm"}));
        QCOMPARE(v->titleLabel(), QStringLiteral("Две папки"));
        QCOMPARE(v->kkalLabel(), QStringLiteral("90"));
        QCOMPARE(v->kkalLabel2(), QStringLiteral("ккал"));
        QCOMPARE(v->infoLabel(), ProView::INFO_FOUND);
        // The cover lies in the second folder and the first photo row in the first one. Space,
        // brackets and percent sign appear percent-encoded in the address; only the end is
        // compared because the start is the server's address.
        QVERIFY(v->img().endsWith(QStringLiteral("/r/second%20%5B2%5D%25/cover.png")));
        QVERIFY(!v->needArrow());
        QVERIFY(v->fotterColor());
        QVERIFY(v->shadowVisible());

        // No ingredients: no heading for them.
        const QList<QPair<int, QString>> rows = {
            {Kind::Layout, "cover"},
            {Kind::Layout, "info"},
            {Kind::Heading, "Описание рецепта:"},
            {Kind::Photo, ""},
            {Kind::Label, "A"},
            {Kind::Photo, ""},
            {Kind::Label, ""},
            {Kind::Credit, "Спасибо " + Settings::RECIPE_SITE_NAME + " за вкусные рецепты"},
        };
        QCOMPARE(shape(v->vGroupContainer()), rows);
        // Rows 0 and 1 are layout and row 2 is the heading, so row 3 is the first photo.
        const RecipeColumn::Row& photo = v->vGroupContainer()->at(3);
        QCOMPARE(photo.source, f.page("first/a.png"));
        QCOMPARE(photo.width, 360.0);
        // 360 × 0.67889 = 244.4004: the height follows from the width by a fixed ratio. The
        // comparison is fuzzy because the product is a rounded double.
        QVERIFY(qFuzzyCompare(photo.height, 244.4004));
        // Starts after the two layout rows. Photos take the full width without indent, while text
        // rows are indented.
        for (int i = 2; i < v->vGroupContainer()->count(); ++i) {
            const RecipeColumn::Row& r = v->vGroupContainer()->at(i);
            QCOMPARE(r.width, 360.0);
            QCOMPARE(r.indent, r.kind == Kind::Photo ? 0 : ProView::INDENT);
        }
        QCOMPARE(storedPath(), f.page("folders.htm"));
    }

    void anotherRecipeChangesAndStoresThePage() {
        Fixture f;
        Shared::setData(Shared::RECIPE_PATH, f.page("folders.htm"));
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        const int clients = f.pushClients();

        v->findMore()->tap(10, 10);
        // One step of 300 ms is enough for the tap to take effect, clear the old recipe and start
        // a search with its own push client.
        f.env.clock.advance(300);
        // Until the new page arrives, the column holds its two layout elements only.
        verifySearching(v, QStringLiteral("Сейчас приложение постарается ещё что-нибудь найти..."));
        QVERIFY(!v->shadowVisible());
        QCOMPARE(f.pushClients(), clients + 1);
        QVERIFY(std::count(f.env.tracker->events.begin(), f.env.tracker->events.end(),
                           std::pair<QString, QString>("btn", "load_new_recipe")) == 1);

        QTRY_VERIFY(v->findMoreVisible());
        // The entity is expected as it stands, still written &amp;, and so is the leftover strong
        // tag in row 19.
        QCOMPARE(v->titleLabel(), QStringLiteral("«Щи» &amp; каша «"));
        QCOMPARE(storedPath(), f.page("full.htm"));
        // Rows by index: 2 is the first heading, 3 to 12 are ingredients, 13 is the second
        // heading, 14 to 19 belong to the steps and 20 is the credit, which makes 21.
        const RecipeColumn* c = v->vGroupContainer();
        QCOMPARE(c->at(2).text, QStringLiteral("Ингредиенты:"));
        QCOMPARE(c->at(3).text, QStringLiteral("Мука - 2  стол. ложки"));
        // No amount and " по вкусу": three blanks in all between the dash and the unit.
        QCOMPARE(c->at(5).text, QStringLiteral("Соль -   по вкусу"));
        QCOMPARE(c->at(7).text, QStringLiteral("Сахар - 1 чайная ложка"));
        QCOMPARE(c->at(13).text, QStringLiteral("Описание рецепта:"));
        QCOMPARE(c->at(14).kind, Kind::Photo);
        QCOMPARE(c->at(19).text, QStringLiteral("Подавайте<strong>горячими"));
        QCOMPARE(c->at(20).kind, Kind::Credit);
        QCOMPARE(c->count(), 21);
    }

    void recipeWithoutStepsHasNoStepsHeading() {
        Fixture f;
        Shared::setData(Shared::RECIPE_PATH, f.page("bad_ingredient.htm"));
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        // With no steps, the credit follows the last ingredient directly.
        const QList<QPair<int, QString>> rows = {{Kind::Layout, "cover"},
                                                 {Kind::Layout, "info"},
                                                 {Kind::Heading, "Ингредиенты:"},
                                                 {Kind::Label, "Яйцо - 2 шт"},
                                                 {Kind::Credit, ProView::creditText()}};
        QCOMPARE(shape(v->vGroupContainer()), rows);
    }

    void failedDownloadKeepsSearching_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("no answer") << "silent.htm";
        QTest::newRow("unreadable page") << "no_title.htm";
    }
    void failedDownloadKeepsSearching() {
        QFETCH(QString, page);
        Fixture f;
        // Created before the view opens, because the trace line is the only sign of failure to
        // wait for: the screen itself stays as it was.
        TraceCapture trace;
        Shared::setData(Shared::RECIPE_PATH, f.page(qPrintable(page)));
        ProView* v = f.open();
        QTRY_VERIFY(trace.contains(QStringLiteral("LoadXml error")) ||
                    trace.contains(QStringLiteral("not read")));
        // Lets events that were queued along with the failure run first, so that a late change to
        // the screen would be seen by the checks below.
        QCoreApplication::processEvents();
        verifySearching(v, ProView::INFO_SEARCH);
        QVERIFY(!f.env.norvel->toastVisible());
        QCOMPARE(storedPath(), f.page(qPrintable(page)));
    }

    // A reader that answers with nothing: the unit, the result's text, the credit and the button only.
    void emptyAnswerShowsCreditOnly() {
        Fixture f;
        // Has to come after the Fixture, whose constructor fills the table. With no link to load
        // the answer comes at once, so plain QVERIFY is used without waiting.
        RecipeLinksDB::_db.clear();
        ProView* v = f.open();
        QVERIFY(v->findMoreVisible());
        QCOMPARE(v->kkalLabel2(), QStringLiteral("ккал"));
        QCOMPARE(v->infoLabel(), ProView::INFO_FOUND);
        const QList<QPair<int, QString>> rows = {
            {Kind::Layout, "cover"}, {Kind::Layout, "info"}, {Kind::Credit, ProView::creditText()}};
        QCOMPARE(shape(v->vGroupContainer()), rows);
        // Asking again answers at once too; the answer is not cleared away.
        v->loadNewRecipeHandler();
        QVERIFY(v->findMoreVisible());
        QCOMPARE(v->vGroupContainer()->count(), 3);
    }

    void tabletRowsAreHalfWidth() {
        Fixture f;
        // Both settings come before open(), since the row widths are worked out for the screen in
        // force. Half of 1280 is 640, and the rows are 6 narrower, 634.
        Settings::setTablet(true);
        Settings::setScreen(1280, 800);
        Shared::setData(Shared::RECIPE_PATH, f.page("folders.htm"));
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        for (int i = 2; i < v->vGroupContainer()->count(); ++i)
            QCOMPARE(v->vGroupContainer()->at(i).width, 634.0);
        QVERIFY(qFuzzyCompare(v->vGroupContainer()->at(3).height, 634 * Settings::RATION2));
    }

    void hugeRecipeIsCapped() {
        Fixture f;
        QByteArray page = "<h1 class=\"fn\">Много</h1><span class=\"calories\">1</span>";
        // Far more entries than may be shown. Uncapped, the column would have 2 + 1 + 10000 + 1 +
        // 20000 + 1 = 30005 rows; with 50 of each it has 155.
        for (int i = 0; i < 10000; ++i)
            page +=
                "<li class=\"ingredient\"><span class=\"name\">x</span><span class=\"type\">г</span></li>";
        for (int i = 0; i < 10000; ++i)
            page += "<div class=\"type step fix\"><span class=\"step-photo\"><img class=\"lazy\" "
                    "src=\"./m/s.png\"></span><p>s</p></div>";
        f.server.put(QStringLiteral("/r/many.htm"), page);
        Shared::setData(Shared::RECIPE_PATH, f.page("many.htm"));
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        // Layout, heading + 50 ingredients, heading + 50 × (photo, text), credit.
        QCOMPARE(v->vGroupContainer()->count(), 2 + 1 + ProView::MAX_SHOWN + 1 + 2 * ProView::MAX_SHOWN + 1);
    }

    void picturesOnlyOverHttp_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("kept");
        QTest::newRow("http") << "http://127.0.0.1/a.png" << true;
        QTest::newRow("https") << "https://h.test/a%20b.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("resource") << "qrc:/NorvelApp/icons/logo.svg" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        // A relative address is refused too, so it has to be joined to the page's folder before it
        // gets here.
        QTest::newRow("relative") << "a.png" << false;
    }
    void picturesOnlyOverHttp() {
        QFETCH(QString, address);
        QFETCH(bool, kept);
        // An accepted address comes back unchanged, with %20 still encoded; a refused one becomes
        // an empty string.
        QCOMPARE(ProView::pictureAddress(address), kept ? address : QString());
    }
};

QTEST_MAIN(tst_ProView)
#include "tst_ProView.moc"
