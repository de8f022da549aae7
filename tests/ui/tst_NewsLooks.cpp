/*
 * Runs the app in a QML window against a loopback news server and checks both the C++ screens and
 * the items their looks create. Each test gets a new LooksHarness and a new FakeNewsServer, whose
 * address goes into Settings::NEWS_API before a news screen is pushed. Two kinds of time run here:
 * the app's own delays pass when env->clock is advanced by hand, while replies and pictures need
 * the real event loop, hence the QTRY_ macros. Items are looked up by name under the window's
 * content item, so renaming one in the looks breaks these tests.
 */
#include "FakeNewsServer.h"
#include "LooksHarness.h"

#include "SkinSettings.h"
#include "views/FavView.h"
#include "views/Navigator.h"
#include "views/NewsView.h"
#include "views/ScreenTable.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"
#include "views/subprofile/NewsDetailsView.h"
#include "views/ui/Header.h"
#include "views/ui/SwipeMenu.h"

#include <QNetworkAccessManager>
#include <QQmlProperty>

// The news screens in the app's window: cards from a loopback server, a tap opens the item, the star
// stores it, and the favourites show it.
class tst_NewsLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    std::unique_ptr<FakeNewsServer> server;
    QNetworkAccessManager network;
    // Borrowed from the harness, so it is valid between init() and cleanup() and must be fetched
    // again for each test.
    TestEnv* env = nullptr;

    QQuickItem* root() const { return looks->window()->contentItem(); }
    // Returns the first title whose text matches exactly, or nullptr while no such look exists. A
    // card scrolled out of view may have an object but no look, so callers wait with QTRY_VERIFY.
    QQuickItem* titleOf(const QString& text) const {
        for (QQuickItem* t : LooksHarness::allNamed(root(), QStringLiteral("newsTitle")))
            if (t->property("text").toString() == text) return t;
        return nullptr;
    }
    // Only the show delay has passed on return. The replies may still be under way, so callers
    // wait for a title or for hasReply().
    NewsView* openFeed() {
        auto* v = qobject_cast<NewsView*>(ScreenTable::push(Settings::NEWS_VIEW));
        env->clock.advance(NewsView::SHOW_DELAY_MS);
        return v;
    }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        server = std::make_unique<FakeNewsServer>();
        Platform::setNetwork(&network);
        QVERIFY(looks->openApp());
        env->start();
        // Has to precede any push of a news screen, otherwise the cards would not ask this test's
        // server.
        Settings::NEWS_API = server->newsApi();
        QVERIFY(QTest::qWaitForWindowExposed(looks->window()));
        env->clock.advance(5000);
    }
    void cleanup() {
        // The window closes while the server still exists, so no open screen loses its server
        // halfway through a request.
        LOOKS_CLOSE_CLEAN(looks);
        server.reset();
    }

    void cardsAreDelegatesMadeAsTheyScrollIn() {
        NewsView* v = openFeed();
        QTRY_VERIFY(titleOf(QStringLiteral("Новость 0")));
        for (int i = 0; i < 20; ++i)
            v->addNewsHandler();
        QCOMPARE(v->cards()->count(), 65);
        // One answer for each card: a repeated request for the same card would push the count past
        // 65.
        QTRY_COMPARE(server->answered(), 65);
        looks->settle();
        // Every card has its reply; only those near the view have a look.
        QTRY_VERIFY(v->cards()->at(64)->hasReply());
        const int looksMade = LooksHarness::allNamed(root(), QStringLiteral("newsTitle")).size();
        // The lower bound rules out an empty list, the upper one a list that builds a look for
        // each of its 65 cards.
        QVERIFY2(looksMade > 0 && looksMade < 12, qPrintable(QString::number(looksMade)));
        auto* list = LooksHarness::find(root(), QStringLiteral("newsList"));
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 65);
        // Scrolled to the end, the last card gets its look and the button stays last.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        // The button has its own delay on the test clock; settling alone would not bring it.
        env->clock.advance(NewsView::BUTTON_DELAY_MS);
        looks->settle();
        QTRY_VERIFY(titleOf(QStringLiteral("Новость 64")));
        QTRY_VERIFY(LooksHarness::find(root(), QStringLiteral("addNewsBtn")));
        looks->shot(QStringLiteral("news_feed_end"));
    }

    void theItemShowsServerTextAsPlainTextAndTheStarStoresIt() {
        // Set before openFeed(), because the first cards ask for their items as soon as the feed
        // opens. Each reply carries the same markup; only the picture's address differs by offset.
        server->reply = [this](int offset) {
            return FakeNewsServer::item(
                QStringLiteral("<b>Жирный</b> & <a href='http://127.0.0.1:9'>ссылка</a>"),
                QStringLiteral("Строка<br><i>курсив</i> <img src='http://127.0.0.1:9/y.png'>"),
                server->baseUrl() + QStringLiteral("/projects/news/p%1.png").arg(offset), 400, 200);
        };
        NewsView* v = openFeed();
        QTRY_VERIFY(v->cards()->at(0)->hasReply());
        looks->settle();
        QQuickItem* title = LooksHarness::find(root(), QStringLiteral("newsTitle"));
        QVERIFY(title);
        // QML's Text guesses the format by default and would render the tags in this title, so the
        // look has to ask for plain text itself.
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        looks->tapOn(LooksHarness::find(root(), QStringLiteral("newsTapArea")));
        // The tap takes effect after this delay; before it the feed would still be the active
        // screen and the cast below would give null.
        env->clock.advance(SkinSettings::CLICK_IMAGE_DURATION);
        auto* d = qobject_cast<NewsDetailsView*>(env->norvel->navigator()->active());
        QVERIFY(d);
        looks->settle();
        QQuickItem* text = LooksHarness::find(root(), QStringLiteral("newsDetailsText"));
        QVERIFY(text);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // Only the line break tag is translated, to a newline. The other tags stay as visible
        // characters, and the text ends with a newline of its own.
        QCOMPARE(text->property("text").toString(),
                 QStringLiteral("Строка\n<i>курсив</i> <img src='http://127.0.0.1:9/y.png'>\n"));
        QCOMPARE(
            LooksHarness::find(root(), QStringLiteral("newsDetailsTitle"))->property("textFormat").toInt(),
            int(Qt::PlainText));
        QQuickItem* header = LooksHarness::find(root(), QStringLiteral("headerTitle"));
        QCOMPARE(header->property("text").toString(),
                 QStringLiteral("<b>Жирный</b> & <a href='http://127.0.0.1:9'>ссылка</a>"));
        QCOMPARE(header->property("textFormat").toInt(), int(Qt::PlainText));
        // The served picture is 400 by 200, a ratio of 0.5, so a window 360 wide would give an
        // area 180 high. The height is awaited because the size depends on what has been loaded.
        QTRY_COMPARE(LooksHarness::find(root(), QStringLiteral("newsDetailsPictureArea"))->height(),
                     std::round(root()->width() * 0.5));
        QCOMPARE(LooksHarness::allNamed(root(), QStringLiteral("galleryPhoto")).size(), 4);
        looks->shot(QStringLiteral("news_item"));

        QQuickItem* star = LooksHarness::find(root(), QStringLiteral("favoriteStar"));
        QVERIFY(star);
        looks->tapOn(star);
        // The stored value is the item's number. The tapped card is the first one, so the list
        // holds just 0.
        QCOMPARE(Shared::FAVORITES(), QList<int>({0}));
        env->norvel->header()->clickBackHandler();
        looks->settle();
        QVERIFY(!LooksHarness::find(root(), QStringLiteral("favoriteStar")));

        ScreenTable::push(Settings::FAV_VIEW);
        env->clock.advance(300);
        QTRY_VERIFY(titleOf(QStringLiteral("<b>Жирный</b> & <a href='http://127.0.0.1:9'>ссылка</a>")));
        QVERIFY(!LooksHarness::find(root(), QStringLiteral("nonFound")));
    }

    // The loading placeholder goes a second after the cards come; the cards stay where they are.
    void favouritesStayPutWhenThePlaceholderGoes() {
        // Stored before the push so that the screen finds three entries when it opens.
        Shared::FAVORITES({3, 2, 1});
        auto* v = qobject_cast<FavView*>(ScreenTable::push(Settings::FAV_VIEW));
        QVERIFY(v);
        env->clock.advance(FavView::SHOW_DELAY_MS);
        QTRY_VERIFY(titleOf(QStringLiteral("Новость 1")));
        looks->settle();
        // Only the show delay has passed, so cards and placeholder are on screen together. This is
        // the state whose layout must not jump.
        QVERIFY(v->loaderVisible());
        QVERIFY(LooksHarness::find(root(), QStringLiteral("newsLoader")));
        QQuickItem* first = titleOf(QStringLiteral("Новость 1")); // the last stored entry comes first
        const QPointF before = first->mapToScene(QPointF(0, 0));
        looks->shot(QStringLiteral("fav_loading"));
        env->clock.advance(FavView::LOADER_DELAY_MS);
        looks->settle();
        QVERIFY(!v->loaderVisible());
        QTRY_VERIFY(!LooksHarness::find(root(), QStringLiteral("newsLoader")));
        // The title is looked up again instead of reusing the earlier pointer, since its look may
        // have been rebuilt meanwhile.
        QCOMPARE(titleOf(QStringLiteral("Новость 1"))->mapToScene(QPointF(0, 0)), before);
    }

    void emptyFavouritesShowTheNotFoundLabel() {
        // Depends on a new harness starting without stored favourites, whatever the tests before
        // it stored.
        ScreenTable::push(Settings::FAV_VIEW);
        looks->settle();
        QVERIFY(LooksHarness::find(root(), QStringLiteral("nonFound")));
        QVERIFY(!LooksHarness::find(root(), QStringLiteral("addNewsBtn")));
        QVERIFY(!LooksHarness::find(root(), QStringLiteral("newsLoader")));
        looks->shot(QStringLiteral("fav_empty"));
    }

    void aSwipeMovesTheGalleryNotTheMenu() {
        NewsVO vo(QString(), QStringLiteral("Текст\n"), QStringLiteral("Новость"), 0.75);
        vo.ID = 3;
        auto* d = env->norvel->navigator()->push<NewsDetailsView>(vo);
        looks->settle();
        QCOMPARE(d->galleryWidth(), root()->width());
        // The swipe goes to the app's root object, not to the gallery, so this also covers the
        // choice between moving the gallery and opening the menu.
        env->norvel->swipe(-150);
        looks->settle();
        // The clock has not moved since the swipe, so the gallery is still under way and vertical
        // scrolling is locked. It is released once MOVE_MS has passed.
        QVERIFY(!LooksHarness::find(root(), QStringLiteral("newsScroll"))->property("interactive").toBool());
        env->clock.advance(NewsDetailsView::MOVE_MS);
        looks->settle();
        QVERIFY(LooksHarness::find(root(), QStringLiteral("newsScroll"))->property("interactive").toBool());
        QVERIFY(!env->norvel->menu()->isOpen());
    }
};

QTEST_MAIN(tst_NewsLooks)
#include "tst_NewsLooks.moc"
