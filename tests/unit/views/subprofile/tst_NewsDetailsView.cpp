/*
 * Checks the screen of a single news item: its header, its favourite star and its swipeable photo
 * gallery. Fixture starts the app and puts the feed underneath, and its open() pushes the details
 * screen for an item made by record(). Gallery tests set a width, swipe through the shell or call
 * Animation(), then advance the test clock by MOVE_MS to let the slide finish. arrangement() turns
 * the gallery into sources and offsets, so order and position are compared together.
 */
#include "TestEnv.h"

#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/render/PhotoItem.h"
#include "views/subprofile/NewsDetailsView.h"
#include "views/ui/Header.h"
#include "views/ui/SwipeMenu.h"

#include <QtTest>

namespace {
// The default picture address points at the local machine, so the tests depend on no outside
// server. The ID is set afterwards and is the number kept in the favourites list. The 0.5 comes
// back as the screen's imageRation.
NewsVO record(int id, const QString& image = QStringLiteral("http://127.0.0.1:1/p.png")) {
    NewsVO vo(image, QStringLiteral("Абзац\n"), QStringLiteral("Сезонные ягоды"), 0.5);
    vo.ID = id;
    return vo;
}

// The gallery as (source, centre offset), first to last.
QList<std::pair<QString, double>> arrangement(const NewsDetailsView* v) {
    QList<std::pair<QString, double>> out;
    for (const PhotoItem* p : v->gallery())
        out.append({p->source(), p->centerOffset()});
    return out;
}

// Brings the app to the state a user would open an item from. The start needs its 5000 ms of test
// time before the feed is pushed, and the feed must lie below the details screen for closing to
// have a title to restore.
struct Fixture {
    TestEnv env;
    Fixture() {
        env.start();
        env.clock.advance(5000);
        ScreenTable::push(Settings::NEWS_VIEW);
    }
    // The built-in photos are replaced by short names, so the expected gallery order can be
    // written out. A test may pass fewer, or none.
    NewsDetailsView* open(const NewsVO& vo, QStringList builtIn = {"a", "b", "c"}) {
        return env.norvel->navigator()->push<NewsDetailsView>(vo, builtIn);
    }
};
} // namespace

// Each test, or each row of a test with data, gets a Fixture of its own, so favourites and gallery
// order do not leak from one to the next.
class tst_NewsDetailsView : public QObject {
    Q_OBJECT
private slots:
    void openingAndClosing() {
        Fixture fx;
        Header* h = fx.env.norvel->header();
        QCOMPARE(h->text(), QStringLiteral("Лента"));
        // Stands for a back press already counted on the feed. Opening the item must clear it, or
        // the count would carry over to this screen.
        Norvel::backCounter = 1;
        NewsDetailsView* d = fx.open(record(3));
        QVERIFY(d->isSubScreen());
        QVERIFY(h->isBack());
        QCOMPARE(h->text(), QStringLiteral("Сезонные ягоды"));
        QCOMPARE(Norvel::backCounter, 0);
        QCOMPARE(d->imageRation(), 0.5);
        QVERIFY(fx.env.tracker->events.back() ==
                std::make_pair(QStringLiteral("layout"), QStringLiteral("about_news")));
        // The hardware back key closes it and brings the feed's title back.
        fx.env.norvel->backKey();
        QVERIFY(!h->isBack());
        QCOMPARE(h->text(), QStringLiteral("Лента"));
        // One back key press closes the item only; it must not also count as leaving the app.
        QCOMPARE(fx.env.exits, 0);
        QVERIFY(!fx.env.norvel->navigator()->active()->isSubScreen());
    }

    // An ID already in the list shows that toggling appends and removes just this item's: {8}
    // becomes {8, 5} and then {8} again. Reopening the stores proves the change was written at
    // once and not only held in memory.
    void theStarStoresAtOnceAndSurvivesAReload() {
        Fixture fx;
        Shared::FAVORITES({8});
        NewsDetailsView* d = fx.open(record(5));
        QVERIFY(d->favoriteAvailable());
        QVERIFY(!d->isFavorite());
        d->toggleFavorite();
        QVERIFY(d->isFavorite());
        fx.env.reopenStores();
        QCOMPARE(Shared::FAVORITES(), QList<int>({8, 5}));
        // Another item's screen sees it too.
        QVERIFY(fx.open(record(5))->isFavorite());
        // The first screen is toggled while a second one for the same item lies on top of it.
        d->toggleFavorite();
        fx.env.reopenStores();
        QCOMPARE(Shared::FAVORITES(), QList<int>({8}));
        QVERIFY(!d->isFavorite());
    }

    // An ID of −1 has nothing to store in the favourites, so the star is unavailable and a direct
    // call to toggleFavorite() must do nothing.
    void anItemWithoutAPositionHasNoStar() {
        Fixture fx;
        NewsDetailsView* d = fx.open(record(-1, QString()));
        QVERIFY(!d->favoriteAvailable());
        d->toggleFavorite();
        QVERIFY(Shared::FAVORITES().isEmpty());
    }

    void theGalleryHoldsThePictureThenTheBuiltInOnes_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("http picture")
            << "http://127.0.0.1:1/p.png" << QStringList({"http://127.0.0.1:1/p.png", "a", "b", "c"});
        QTest::newRow("no picture") << "" << QStringList({"a", "b", "c"});
        // A local file path must not be loaded as a picture. It is dropped from the gallery, and
        // image() comes back empty just as when there is none.
        QTest::newRow("file picture refused") << "file:///etc/hostname" << QStringList({"a", "b", "c"});
    }
    void theGalleryHoldsThePictureThenTheBuiltInOnes() {
        QFETCH(QString, image);
        QFETCH(QStringList, sources);
        Fixture fx;
        NewsDetailsView* d = fx.open(record(1, image));
        QStringList got;
        for (const auto& [s, x] : arrangement(d))
            got << s;
        QCOMPARE(got, sources);
        // Four sources mean the picture was accepted; with three, only the built-in ones are left.
        QCOMPARE(d->image(), sources.size() == 4 ? image : QString());
    }

    // At rest the first photo sits at 0 and the others wait one width to the right. A right swipe
    // puts the last photo, c, in front of the list at 0 at once, and then a slides from 0 to 360
    // to uncover it.
    void swipeRightBringsTheLastPhotoIn() {
        Fixture fx;
        NewsDetailsView* d = fx.open(record(1, QString()));
        d->setGalleryWidth(360);
        using A = QList<std::pair<QString, double>>;
        QCOMPARE(arrangement(d), A({{"a", 0}, {"b", 360}, {"c", 360}}));
        // Routed by the shell while this screen is active.
        fx.env.norvel->swipe(120);
        QCOMPARE(arrangement(d), A({{"c", 0}, {"a", 0}, {"b", 360}}));
        QVERIFY(d->moving());
        // The photo that moves is the old first one, now second in the list, not the one being
        // brought in.
        QCOMPARE(d->activePhoto(), d->gallery()[1]);
        QCOMPARE(d->swipeFrom(), 0.0);
        QCOMPARE(d->swipeTo(), 360.0);
        // Page scrolling is locked for the length of the slide and must be given back at its end.
        QVERIFY(!d->scrollEnabled());
        QVERIFY(!fx.env.norvel->menu()->isOpen());
        fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        QVERIFY(!d->moving());
        QVERIFY(d->scrollEnabled());
        QCOMPARE(arrangement(d), A({{"c", 0}, {"a", 360}, {"b", 360}}));
    }

    // The mirror case works in a different order: b slides from 360 to 0 over a, and the list
    // stays as it was until the slide ends. Only then does a go to the back and wait at 360.
    void swipeLeftSlidesTheNextPhotoOver() {
        Fixture fx;
        NewsDetailsView* d = fx.open(record(1, QString()));
        d->setGalleryWidth(360);
        using A = QList<std::pair<QString, double>>;
        fx.env.norvel->swipe(-80);
        QVERIFY(d->moving());
        QCOMPARE(d->activePhoto()->property("source").toString(), QStringLiteral("b"));
        QCOMPARE(d->swipeFrom(), 360.0);
        QCOMPARE(d->swipeTo(), 0.0);
        QVERIFY(!d->scrollEnabled());
        QCOMPARE(arrangement(d), A({{"a", 0}, {"b", 360}, {"c", 360}}));
        fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        QCOMPARE(arrangement(d), A({{"b", 0}, {"c", 360}, {"a", 360}}));
        // Three moves to the left come back round; a right one undoes a left one.
        for (int i = 0; i < 2; ++i) {
            // −1 moves left and 1 moves right. Together with the swipe above this makes three left
            // moves, which take three photos through bca and cab back to abc.
            d->Animation(-1);
            fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        }
        QCOMPARE(arrangement(d), A({{"a", 0}, {"b", 360}, {"c", 360}}));
        d->Animation(-1);
        fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        d->Animation(1);
        fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        QCOMPARE(arrangement(d), A({{"a", 0}, {"b", 360}, {"c", 360}}));
    }

    // Both directions are tried halfway through a left move. The result must be that of the one
    // move alone, neither queued up nor reversed.
    void aSwipeDuringAMoveIsIgnored() {
        Fixture fx;
        NewsDetailsView* d = fx.open(record(1, QString()));
        d->setGalleryWidth(360);
        d->Animation(-1);
        fx.env.clock.advance(NewsDetailsView::MOVE_MS / 2);
        d->Animation(-1);
        d->Animation(1);
        fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        using A = QList<std::pair<QString, double>>;
        QCOMPARE(arrangement(d), A({{"b", 0}, {"c", 360}, {"a", 360}}));
    }

    // With fewer than two photos there is no neighbour to bring in, and an offset of 0 has no
    // direction. The empty rows also guard against reaching for a first or last photo that does
    // not exist.
    void nothingMoves_data() {
        QTest::addColumn<QStringList>("builtIn");
        QTest::addColumn<double>("offset");
        QTest::newRow("empty gallery, right") << QStringList() << 50.0;
        QTest::newRow("empty gallery, left") << QStringList() << -50.0;
        QTest::newRow("one photo, right") << QStringList({"a"}) << 50.0;
        QTest::newRow("one photo, left") << QStringList({"a"}) << -50.0;
        QTest::newRow("offset 0") << QStringList({"a", "b"}) << 0.0;
    }
    void nothingMoves() {
        QFETCH(QStringList, builtIn);
        QFETCH(double, offset);
        Fixture fx;
        NewsDetailsView* d = fx.open(record(1, QString()), builtIn);
        d->setGalleryWidth(360);
        const auto before = arrangement(d);
        // Catches a move that starts and ends again unseen, which comparing the arrangement before
        // and after would miss.
        QSignalSpy moves(d, &NewsDetailsView::moveChanged);
        fx.env.norvel->swipe(offset);
        fx.env.clock.advance(NewsDetailsView::MOVE_MS);
        QCOMPARE(arrangement(d), before);
        QCOMPARE(moves.size(), 0);
        QVERIFY(d->scrollEnabled());
        // The swipe is the gallery's: the menu stays shut.
        QVERIFY(!fx.env.norvel->menu()->isOpen());
    }
};

QTEST_GUILESS_MAIN(tst_NewsDetailsView)
#include "tst_NewsDetailsView.moc"
