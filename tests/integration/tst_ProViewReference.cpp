// The diet screen against the real norvel-server and its shipped recipe pages, over loopback.
#include "ReferenceServer.h"
#include "TestEnv.h"

#include "model/RecipeLinksDB.h"
#include "net/FindRecipes.h"
#include "views/Navigator.h"
#include "views/ProView.h"
#include "views/ScreenTable.h"
#include "views/render/RecipeColumn.h"
#include "views/ui/ButtonMD.h"

#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The page's own markers, read straight from the shipped file: what the screen must end up showing.
struct ShippedPage {
    QString title, kkal;
    int ingredients = 0, steps = 0;
};

ShippedPage shippedPage(const QString& relative) {
    QFile f(ReferenceServer::shippedContent() + QStringLiteral("/recipes/") + relative);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(relative));
    const QString html = QString::fromUtf8(f.readAll());
    ShippedPage p;
    p.title = QRegularExpression(QStringLiteral("<h1 class=\"fn\">(.*?)</h1>")).match(html).captured(1);
    p.title.replace(QStringLiteral("&#8220;"), QStringLiteral("«"))
        .replace(QStringLiteral("&#8221;"), QStringLiteral("»"));
    p.kkal =
        QRegularExpression(QStringLiteral("<span class=\"calories\">(\\d+)</span>")).match(html).captured(1);
    p.ingredients = int(html.count(QStringLiteral("<li class=\"ingredient\">")));
    p.steps = int(html.count(QStringLiteral("<div class=\"type step fix\">")));
    return p;
}

// The app's settings for one run, given the way a deployment gives them.
struct DeploymentEnv {
    explicit DeploymentEnv(const QString& base) {
        qputenv("NORVEL_RECIPE_FOLDER", (base + QStringLiteral("/recipes/")).toUtf8());
        qputenv("NORVEL_SERVER", (base + QStringLiteral("/projects/norvel/")).toUtf8());
    }
    ~DeploymentEnv() {
        qunsetenv("NORVEL_RECIPE_FOLDER");
        qunsetenv("NORVEL_SERVER");
    }
};

struct Fixture {
    ReferenceServer server;
    DeploymentEnv deployment{server.baseUrl()};
    TestEnv env;
    QNetworkAccessManager network;
    TraceCapture trace;

    Fixture() {
        Platform::setNetwork(&network);
        // The push clients the screen starts send nothing, so a failed download is the page's own.
        env.push.token.clear();
        env.start();
        env.clock.advance(5000);
    }
    ProView* open() {
        auto* v = qobject_cast<ProView*>(ScreenTable::push(Settings::PRO_VIEW));
        env.clock.advance(ProView::FIND_DELAY_MS);
        return v;
    }
    static QString storedPath() {
        const auto v = Shared::getData(Shared::RECIPE_PATH);
        return v ? v->toString() : QString();
    }
    static QString relative(const QString& page) { return page.mid(Settings::RECIPE_FOLDER.size()); }
    // The recipe pages the server was asked for, as logged (the pictures are the test's own fetches).
    QList<ReferenceServer::Access> pageRequests() {
        QList<ReferenceServer::Access> out;
        for (const ReferenceServer::Access& a : server.requests())
            if (a.path().startsWith("/recipes/") && a.path().endsWith(".htm")) out << a;
        return out;
    }
    // The address fetched by a side manager: its status and the picture it holds.
    std::pair<int, QImage> fetchPicture(const QString& address) {
        QNetworkAccessManager side;
        std::unique_ptr<QNetworkReply> r(side.get(QNetworkRequest(QUrl(address))));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(r->isFinished(), 10000); }();
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QImage::fromData(r->readAll())};
    }
    // The screen shows the shipped page at `page`, with every picture it names served.
    void verifyShows(const ProView* v, const QString& page) {
        const ShippedPage expected = shippedPage(relative(page));
        QVERIFY(!expected.title.isEmpty());
        QCOMPARE(v->titleLabel(), expected.title);
        QCOMPARE(v->kkalLabel(), expected.kkal);
        QCOMPARE(v->infoLabel(), ProView::INFO_FOUND);
        QVERIFY(v->findMoreVisible() && v->shadowVisible() && !v->needArrow());
        // Labels under the ingredients heading, photos under the steps heading.
        int ingredients = 0, photos = 0;
        QString section;
        QStringList pictures{v->img()};
        for (const RecipeColumn::Row& r : v->vGroupContainer()->rows()) {
            if (r.kind == RecipeColumn::Heading) section = r.text;
            if (r.kind == RecipeColumn::Photo && section == ProView::STEPS) ++photos, pictures << r.source;
            if (r.kind == RecipeColumn::Label && section == ProView::INGREDIENTS) ++ingredients;
        }
        QCOMPARE(ingredients, expected.ingredients);
        QCOMPARE(photos, expected.steps);
        QCOMPARE(v->vGroupContainer()->rows().last().kind, RecipeColumn::Credit);
        for (const QString& picture : pictures) {
            const auto [status, image] = fetchPicture(picture);
            QVERIFY2(status == 200 && !image.isNull(), qPrintable(picture));
        }
    }
};

void verifySearching(const ProView* v, const QString& info) {
    QCOMPARE(v->infoLabel(), info);
    QVERIFY(v->needArrow());
    QVERIFY(!v->findMoreVisible() && !v->shadowVisible() && !v->fotterColor());
    QVERIFY(v->titleLabel().isEmpty() && v->kkalLabel().isEmpty() && v->img().isEmpty());
    QCOMPARE(v->vGroupContainer()->count(), ProView::LAYOUT_ROWS);
}

enum class Folder { Plain, WithBlank, NotAscii };

// The first shipped page whose folder name is of that kind.
QString pageWith(Folder kind) {
    for (const RecipeLinksDB::Link& l : RecipeLinksDB::_db) {
        const QString folder = Fixture::relative(l.path).section(u'/', 0, 0);
        const bool ascii =
            std::all_of(folder.begin(), folder.end(), [](QChar c) { return c.unicode() < 0x80; });
        if ((kind == Folder::Plain && ascii && !folder.contains(u' ')) ||
            (kind == Folder::WithBlank && folder.contains(u' ')) || (kind == Folder::NotAscii && !ascii))
            return l.path;
    }
    return {};
}
} // namespace

class tst_ProViewReference : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { FindRecipes::random = nullptr; }

    void firstOpeningShowsTheStoredPage_data() {
        QTest::addColumn<Folder>("folder");
        QTest::newRow("plain folder") << Folder::Plain;
        QTest::newRow("blank in the folder name") << Folder::WithBlank;
        QTest::newRow("Cyrillic folder name") << Folder::NotAscii;
    }
    void firstOpeningShowsTheStoredPage() {
        QFETCH(Folder, folder);
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        // The table follows the configured folder.
        QVERIFY(!RecipeLinksDB::_db.isEmpty());
        for (const RecipeLinksDB::Link& l : RecipeLinksDB::_db)
            QVERIFY2(l.path.startsWith(f.server.baseUrl() + QStringLiteral("/recipes/")), qPrintable(l.path));
        const QString page = pageWith(folder);
        QVERIFY2(!page.isEmpty(), "no shipped page of this kind");
        Shared::setData(Shared::RECIPE_PATH, page);

        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        f.verifyShows(v, page);
        const QList<ReferenceServer::Access> asked = f.pageRequests();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].path(), QUrl(page).path(QUrl::FullyEncoded).toLatin1());
        QCOMPARE(asked[0].status, 200);
        QCOMPARE(Fixture::storedPath(), page);
        // The calories shown are the table's for that page.
        const auto link = std::find_if(RecipeLinksDB::_db.begin(), RecipeLinksDB::_db.end(),
                                       [&](const RecipeLinksDB::Link& l) { return l.path == page; });
        QCOMPARE(v->kkalLabel(), QString::number(link->kkal));
    }

    void anotherRecipeChangesThePageAndStoresIt() {
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        const QString first = RecipeLinksDB::_db.first().path;
        Shared::setData(Shared::RECIPE_PATH, first);
        // The last page the choice may give: never the first one while there are two or more.
        FindRecipes::random = [] { return 0.999; };
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        f.verifyShows(v, first);

        v->findMore()->tap(10, 10);
        f.env.clock.advance(300);
        verifySearching(v, ProView::INFO_SEARCH_MORE);
        QTRY_VERIFY(v->findMoreVisible());
        const QString second = Fixture::storedPath();
        QVERIFY(second != first);
        QVERIFY(std::any_of(RecipeLinksDB::_db.begin(), RecipeLinksDB::_db.end(),
                            [&](const RecipeLinksDB::Link& l) { return l.path == second; }));
        f.verifyShows(v, second);
        const QList<ReferenceServer::Access> asked = f.pageRequests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].path(), QUrl(second).path(QUrl::FullyEncoded).toLatin1());

        // The next opening shows the stored page again.
        ProView* again = f.open();
        QTRY_VERIFY(again->findMoreVisible());
        QCOMPARE(again->titleLabel(), v->titleLabel());
        QCOMPARE(f.pageRequests().size(), 3);
    }

    void stoppedServerLeavesTheScreenSearching() {
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        const QString page = RecipeLinksDB::_db.first().path;
        Shared::setData(Shared::RECIPE_PATH, page);
        QCOMPARE(f.server.stop(), 0);
        ProView* v = f.open();
        QTRY_VERIFY(f.trace.contains(QStringLiteral("LoadXml error")));
        QCoreApplication::processEvents();
        f.env.clock.advance(10000);
        verifySearching(v, ProView::INFO_SEARCH);
        QVERIFY(!f.env.norvel->toastVisible());
        QCOMPARE(Fixture::storedPath(), page);
        // No retry.
        QCOMPARE(f.trace.lines.filter(QStringLiteral("LoadXml error")).size(), 1);
    }

    // The server goes while a recipe is shown: asking for another leaves the screen searching, and the
    // page shown stays the stored one.
    void anotherRecipeWithTheServerGoneKeepsSearching() {
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        const QString page = RecipeLinksDB::_db.first().path;
        Shared::setData(Shared::RECIPE_PATH, page);
        FindRecipes::random = [] { return 0.999; };
        ProView* v = f.open();
        QTRY_VERIFY(v->findMoreVisible());
        QCOMPARE(f.server.stop(), 0);
        v->findMore()->tap(10, 10);
        f.env.clock.advance(300);
        QTRY_VERIFY(f.trace.contains(QStringLiteral("LoadXml error")));
        QCoreApplication::processEvents();
        f.env.clock.advance(10000);
        verifySearching(v, ProView::INFO_SEARCH_MORE);
        QVERIFY(!f.env.norvel->toastVisible());
        QCOMPARE(Fixture::storedPath(), page);
    }
};

QTEST_GUILESS_MAIN(tst_ProViewReference)
#include "tst_ProViewReference.moc"
