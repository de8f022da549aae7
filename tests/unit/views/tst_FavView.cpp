/*
 * Checks the favourites screen on a clock the tests move by hand: how many cards each page adds,
 * in what order, what each card requests, and that a return visit shows the current favourites.
 * Tests that expect cards write the stored positions before opening the screen, then advance 300
 * ms, because no card exists at 299 ms. Positions are stored oldest first while cards run newest
 * first, so the expected order is the stored list reversed.
 */
#include "NewsFixture.h"

#include "views/FavView.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"
#include "views/ui/Header.h"

#include <QtTest>

namespace {
struct Fixture : NewsFixture {
    FavView* open() { return qobject_cast<FavView*>(ScreenTable::push(Settings::FAV_VIEW)); }
};

// The values are distinct and rising (n = 3 gives 100, 103, 106), so a repeated, skipped or
// misordered card changes the compared list.
QList<int> stored(int n) {
    QList<int> out;
    for (int i = 0; i < n; ++i)
        out << 100 + i * 3; // any positions, oldest first
    return out;
}

QList<int> shown(const FavView* v) {
    QList<int> out;
    for (int i = 0; i < v->cards()->count(); ++i)
        out << v->cards()->at(i)->posts();
    return out;
}
} // namespace

class tst_FavView : public QObject {
    Q_OBJECT
private slots:
    void paging_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("pages");   // cards shown after the first page and each press
        QTest::addColumn<QList<bool>>("button"); // the load-more button after each of them
        // The first page holds 10 cards and a press adds up to 5: 23 entries give 10, 15, 20, then
        // the remaining 3, then nothing. The button stays visible even when the entries have run
        // out; it is hidden from the start when the first page already shows everything.
        QTest::newRow("23") << 23 << QList<int>{10, 15, 20, 23, 23}
                            << QList<bool>{true, true, true, true, true};
        QTest::newRow("7") << 7 << QList<int>{7} << QList<bool>{false};
        QTest::newRow("10") << 10 << QList<int>{10} << QList<bool>{false};
        // One entry past the first page is the smallest case where the button appears.
        QTest::newRow("11") << 11 << QList<int>{10, 11} << QList<bool>{true, true};
        QTest::newRow("1") << 1 << QList<int>{1} << QList<bool>{false};
    }
    void paging() {
        QFETCH(int, entries);
        QFETCH(QList<int>, pages);
        QFETCH(QList<bool>, button);
        Fixture fx;
        const QList<int> favorites = stored(entries);
        Shared::FAVORITES(favorites);
        QList<int> reversed(favorites.rbegin(), favorites.rend());

        // The second visit runs on the same store and environment, so paging state left over from
        // the first would show up as wrong counts or order.
        for (int visit = 0; visit < 2; ++visit) {
            // Set to a non-zero value so that the later check for 0 proves opening the screen
            // resets it.
            Norvel::backCounter = 1;
            FavView* v = fx.open();
            QCOMPARE(fx.env.norvel->header()->text(), QStringLiteral("Избранное"));
            QCOMPARE(Norvel::backCounter, 0);
            QVERIFY(!v->keepAlive());
            QVERIFY(!v->visibleNonFound());
            fx.env.clock.advance(299);
            QCOMPARE(v->cards()->count(), 0);
            fx.env.clock.advance(1);
            QCOMPARE(v->cards()->count(), pages[0]);
            QVERIFY(v->loaderVisible());
            fx.env.clock.advance(1000);
            QVERIFY(!v->loaderVisible());
            QCOMPARE(v->addNewsBtnVisible(), button[0]);
            for (int p = 1; p < pages.size(); ++p) {
                v->addNewsHandler();
                QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Загружаем…"));
                QCOMPARE(v->cards()->count(), pages[p]);
                QCOMPARE(v->addNewsBtnVisible(), button[p]);
            }
            // The last stored first, each exactly once, the same on every visit.
            QCOMPARE(shown(v), reversed.mid(0, pages.last()));
            for (int i = 0; i < v->cards()->count(); ++i)
                QCOMPARE(v->cards()->at(i)->id(), -1);
        }
        // Showing the list in reverse must leave the stored order untouched.
        QCOMPARE(Shared::FAVORITES(), favorites);
    }

    void emptyShowsTheNotFoundLabelAndNoToast() {
        Fixture fx;
        fx.env.clock.advance(5000); // past the hints of the start
        QVERIFY(!fx.env.norvel->toastVisible());
        FavView* v = fx.open();
        QVERIFY(v->visibleNonFound());
        QVERIFY(!v->loaderVisible());
        QVERIFY(!v->addNewsBtnVisible());
        fx.env.clock.advance(5000);
        QCOMPARE(v->cards()->count(), 0);
        QVERIFY(!fx.env.norvel->toastVisible());
    }

    // Each card asks for the item it stands for, so favourites show titles and pictures.
    void aCardLoadsItsStoredPosition() {
        Fixture fx;
        Shared::FAVORITES({4, 17, 9});
        TraceCapture trace;
        FavView* v = fx.open();
        fx.env.clock.advance(300);
        // Requests need the event loop to run, which advancing the test clock does not guarantee,
        // hence the polling check.
        QTRY_COMPARE(fx.server.offsets.size(), 3);
        // Compared as sets because the order in which requests arrive doesn't matter; the size
        // check above rules out duplicates.
        QCOMPARE(QSet<int>(fx.server.offsets.begin(), fx.server.offsets.end()), QSet<int>({4, 17, 9}));
        QCOMPARE(trace.lines.filter(QStringLiteral("api NEWS")).size(), 3);
        NewsItem* first = v->cards()->at(0);
        QTRY_VERIFY(first->hasReply());
        QCOMPARE(first->title(), QStringLiteral("Новость 9"));
        QCOMPARE(first->feedPosition(), 9);
        QCOMPARE(first->record().ID, 9);
    }

    void rebuiltOnEveryVisit() {
        Fixture fx;
        Shared::FAVORITES({1, 2});
        FavView* v = fx.open();
        fx.env.clock.advance(300);
        QCOMPARE(shown(v), QList<int>({2, 1}));
        ScreenTable::push(Settings::TASK_VIEW);
        Shared::FAVORITES({1, 2, 3});
        fx.env.norvel->navigator()->pop();
        // The screen is fetched from the navigator again, since the earlier pointer need not
        // survive being covered.
        auto* again = qobject_cast<FavView*>(fx.env.norvel->navigator()->active());
        QVERIFY(again);
        fx.env.clock.advance(300);
        QCOMPARE(shown(again), QList<int>({3, 2, 1}));
    }
};

QTEST_GUILESS_MAIN(tst_FavView)
#include "tst_FavView.moc"
