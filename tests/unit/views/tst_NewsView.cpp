/*
 * Drives the news feed screen against a fake news server and checks its timing, its requests and
 * what its cards hold. Each test builds its own app and server, then moves the app's timers by
 * hand through env.clock, while replies arrive over the event loop and are awaited with the QTRY
 * macros. Some tests hold replies back and release them by offset, which fixes the order of
 * arrival. Counters such as Norvel::backCounter and SkinSettings::colorIndex are shared beyond one
 * fixture, so a test whose result depends on their starting value sets it first.
 */
#include "Message.h"
#include "NewsFixture.h"

#include "SkinSettings.h"
#include "views/Navigator.h"
#include "views/NewsView.h"
#include "views/ScreenTable.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"
#include "views/subprofile/NewsDetailsView.h"
#include "views/ui/Header.h"

#include <QtTest>
#include <algorithm>

namespace {
struct Fixture : NewsFixture {
    NewsView* open() { return qobject_cast<NewsView*>(ScreenTable::push(Settings::NEWS_VIEW)); }
    Navigator* nav() { return env.norvel->navigator(); }
    // Five requests sent together may reach the server in any order, so tests compare a sorted
    // copy; server.offsets itself keeps the order of arrival.
    QList<int> sortedOffsets() const {
        QList<int> o = server.offsets;
        std::sort(o.begin(), o.end());
        return o;
    }
};

// Both ends are included: range(0, 4) gives five numbers, the ids of a fresh feed's cards. If to
// is below from, the list is empty.
QList<int> range(int from, int to) {
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}
} // namespace

class tst_NewsView : public QObject {
    Q_OBJECT
private slots:
    void opening() {
        Fixture fx;
        // Set to a nonzero value so that the check for 0 below proves that opening the screen
        // resets it.
        Norvel::backCounter = 1;
        NewsView* v = fx.open();
        QVERIFY(v && v->keepAlive());
        QCOMPARE(fx.env.norvel->header()->text(), QStringLiteral("Лента"));
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(v->loaderVisible());
        // The steps of 299 and 1 bracket the delay: no card at 299 ms, all five at 300 ms. The
        // other timers below are pinned in the same way.
        fx.env.clock.advance(299);
        QCOMPARE(v->cards()->count(), 0);
        fx.env.clock.advance(1);
        QCOMPARE(v->cards()->count(), 5);
        // This is the id of the last card, not the number of cards: five cards have ids 0 to 4.
        QCOMPARE(Settings::lastNewsId, 4);
        // Placeholder gone 1000 ms after showNews, the button there 3000 ms after it.
        fx.env.clock.advance(999);
        QVERIFY(v->loaderVisible());
        fx.env.clock.advance(1);
        QVERIFY(!v->loaderVisible());
        QVERIFY(!v->addNewsBtnVisible());
        // The clock stands 1300 ms after opening here, so this step reaches 3299 ms and the next
        // one 3300 ms, which is 300 + 3000.
        fx.env.clock.advance(1999);
        QVERIFY(!v->addNewsBtnVisible());
        fx.env.clock.advance(1);
        QVERIFY(v->addNewsBtnVisible());
    }

    void theHintShowsOnceAfterTwoSeconds() {
        Fixture fx;
        fx.open();
        fx.env.clock.advance(1999);
        QVERIFY(fx.env.norvel->toastMessage() != Message::FirstRunNews);
        fx.env.clock.advance(1);
        QVERIFY(fx.env.norvel->toastVisible());
        QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Лучшие паблики вконтакта о еде"));
        fx.env.clock.advance(3000);
        QVERIFY(!fx.env.norvel->toastVisible());
        // Reading the flag from reopened stores shows that it was saved, not only changed in
        // memory. The second feed then gets 5000 ms, well past the 2000 ms at which the first one
        // showed its hint.
        fx.env.reopenStores();
        QVERIFY(!Shared::FirstRunSO().firstRunNews);
        fx.open();
        fx.env.clock.advance(5000);
        QVERIFY(!fx.env.norvel->toastVisible());
    }

    void freshFeedThenLoadMoreAskEachPositionOnce() {
        Fixture fx;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        // Asked at creation, with nothing drawn.
        QTRY_COMPARE(fx.server.offsets.size(), 5);
        QCOMPARE(fx.sortedOffsets(), range(0, 4));
        // Each call adds three cards: ids 5 to 7 here and 8 to 10 next. That takes lastNewsId from
        // 4 to 7 to 10 and the requests from 5 to 8 to 11; a sorted list equal to range(0, 10)
        // rules out both gaps and repeats.
        v->addNewsHandler();
        QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Загружаем…"));
        QCOMPARE(Settings::lastNewsId, 7);
        QTRY_COMPARE(fx.server.offsets.size(), 8);
        v->addNewsHandler();
        QCOMPARE(Settings::lastNewsId, 10);
        QTRY_COMPARE(fx.server.offsets.size(), 11);
        QCOMPARE(fx.sortedOffsets(), range(0, 10));
        QCOMPARE(v->cards()->count(), 11);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(v->cards()->at(i)->id(), i);
        // Every request asks for one item.
        for (const QByteArray& p : fx.server.paths)
            QVERIFY2(p.endsWith("&count=1"), p.constData());
    }

    void outOfOrderRepliesFillTheirOwnCard() {
        Fixture fx;
        // Must be set before the feed opens, since the requests go out at once. The server then
        // keeps each reply until release() is called with its offset.
        fx.server.hold = true;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        QTRY_COMPARE(fx.server.offsets.size(), 5);
        // Waiting for each card before releasing the next reply makes the arrival order certain:
        // 3, then 0, then 4.
        for (int offset : {3, 0, 4}) {
            fx.server.release(offset);
            QTRY_VERIFY(v->cards()->at(offset)->hasReply());
        }
        // The last two are released together, so either may land first; the check waits for both.
        fx.server.release(1);
        fx.server.release(2);
        QTRY_VERIFY(v->cards()->at(1)->hasReply() && v->cards()->at(2)->hasReply());
        for (int i = 0; i < 5; ++i) {
            const NewsItem* c = v->cards()->at(i);
            // Title and picture carry the offset, so a reply put into the wrong card would show up
            // as a mismatch here.
            QCOMPARE(c->title(), QStringLiteral("Новость %1").arg(i));
            QCOMPARE(c->image(), fx.server.baseUrl() + QStringLiteral("/projects/news/pic%1.png").arg(i));
            QCOMPARE(c->imageRation(), 0.75);
            QCOMPARE(c->text(), QStringLiteral("Первый абзац.\nВторой абзац.\n"));
        }
    }

    void failedAndUnreadableRepliesLeaveTheCardEmpty() {
        Fixture fx;
        fx.server.dropped = {1};
        // The lambda declares no return type, so its returns must all have the same one; the
        // literals are wrapped in QByteArray for that reason. Offset 2 gets a body of the wrong
        // format, offset 3 a well-formed list with no item, and offset 4 a readable item with a
        // file address for its picture.
        fx.server.reply = [&](int offset) {
            if (offset == 2) return QByteArray("<html>Bad Gateway</html>");
            if (offset == 3) return QByteArray("({\"news\":[]});");
            if (offset == 4) return FakeNewsServer::item("Мёд", "", "file:///etc/hostname", 200, 100);
            return fx.server.defaultReply(offset);
        };
        // Created before the feed opens, so that the lines for the first requests are caught too.
        TraceCapture trace;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        QTRY_VERIFY(fx.server.offsets.size() >= 5);
        QTRY_VERIFY(v->cards()->at(0)->hasReply() && v->cards()->at(4)->hasReply());
        QTRY_VERIFY(trace.contains(QStringLiteral("LoadXml error")));
        // The two lines belong to offsets 2 and 3. The dropped connection of offset 1 is reported
        // as a LoadXml error instead.
        QTRY_COMPARE(trace.lines.filter(QStringLiteral("news reply not read")).size(), 2);
        for (int i : {1, 2, 3}) {
            const NewsItem* c = v->cards()->at(i);
            QVERIFY(!c->hasReply());
            QVERIFY(c->title().isEmpty());
            QVERIFY(c->image().isEmpty());
            // A card without a reply still has a ratio of 0.75, so a ratio alone does not show
            // that an answer came.
            QCOMPARE(c->imageRation(), 0.75);
        }
        // A picture address that is not http(s) is never handed to the look.
        QCOMPARE(v->cards()->at(4)->title(), QStringLiteral("Мёд"));
        QVERIFY(v->cards()->at(4)->image().isEmpty());
        // The item was sent with 200 and 100, and 100 / 200 = 0.5. The ratio is taken even though
        // the picture address was refused.
        QCOMPARE(v->cards()->at(4)->imageRation(), 0.5);
        // Never retried.
        fx.env.clock.advance(10000);
        // Counts the app's own request lines, one per card, after another 10 seconds of app time.
        QCOMPARE(trace.lines.filter(QStringLiteral("api NEWS")).size(), 5);
    }

    void theFooterShows600msAfterTheReply() {
        Fixture fx;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        NewsItem* c = v->cards()->at(0);
        QTRY_VERIFY(c->hasReply());
        QVERIFY(!c->imageFooterVisible());
        // The wait above runs in real time and leaves env.clock where it was, so the full 600 ms
        // is still to come.
        fx.env.clock.advance(599);
        QVERIFY(!c->imageFooterVisible());
        fx.env.clock.advance(1);
        QVERIFY(c->imageFooterVisible());
    }

    void cardsTakeThePaletteInTurn() {
        Fixture fx;
        // The palette position is shared, so it needs a known start. From 0, card 0 takes entry 1
        // and card 4 takes entry 5.
        SkinSettings::colorIndex = 0;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(quint32(v->cards()->at(i)->bgColor()), SkinSettings::COLORS[(i + 1) % 6]);
    }

    void aTapOpensTheItemAndBackShowsTheFeedAsItWas() {
        Fixture fx;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        NewsItem* c = v->cards()->at(2);
        QTRY_VERIFY(c->hasReply());
        // Brings the feed to 3300 ms, past its loader, hint and button timers, so that only the
        // tap's own delay is pending below.
        fx.env.clock.advance(3000);
        c->tap(100, 40, 360, 300);
        // The tap is measured from the middle of the card: 100 - 360 / 2 = -80 across and 40 - 300
        // / 2 = -110 down.
        QCOMPARE(c->clickRectCenterH(), -80.0);
        QCOMPARE(c->clickRectCenterV(), -110.0);
        fx.env.clock.advance(299);
        QCOMPARE(fx.nav()->active(), v);
        fx.env.clock.advance(1);
        auto* d = qobject_cast<NewsDetailsView*>(fx.nav()->active());
        QVERIFY(d);
        QCOMPARE(d->title(), QStringLiteral("Новость 2"));
        QCOMPARE(d->text(), QStringLiteral("Первый абзац.\nВторой абзац.\n"));
        QCOMPARE(d->image(), c->image());
        QCOMPARE(d->news().ID, 2);
        QCOMPARE(fx.env.norvel->header()->text(), QStringLiteral("Новость 2"));
        QVERIFY(fx.env.norvel->header()->isBack());
        // Started only now, so that a request line found later can only come from going back.
        TraceCapture trace;
        fx.env.norvel->header()->clickBackHandler();
        QCOMPARE(fx.nav()->active(), v);
        QCOMPARE(fx.env.norvel->header()->text(), QStringLiteral("Лента"));
        QCOMPARE(v->cards()->count(), 5);
        // The same pointer means that the card was kept, not built again with equal contents.
        QCOMPARE(v->cards()->at(2), c);
        fx.env.clock.advance(5000);
        QVERIFY(!trace.contains(QStringLiteral("api NEWS")));
    }

    void aTapBeforeTheReplyOpensAnEmptyItem() {
        Fixture fx;
        fx.server.hold = true;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        v->cards()->at(0)->tap(10, 10, 360, 300);
        fx.env.clock.advance(300);
        auto* d = qobject_cast<NewsDetailsView*>(fx.nav()->active());
        QVERIFY(d);
        QVERIFY(d->title().isEmpty());
        QVERIFY(d->text().isEmpty());
        QVERIFY(d->image().isEmpty());
        QCOMPARE(fx.env.norvel->header()->text(), QString());
        // The late reply fills the feed's card, not the item already open.
        QTRY_COMPARE(fx.server.offsets.size(), 5);
        fx.server.release(0);
        QTRY_VERIFY(v->cards()->at(0)->hasReply());
        QVERIFY(d->title().isEmpty());
    }

    // The item opens over the feed it was tapped in, not over a screen opened in the meantime, and not
    // at all once the card is gone.
    void aTapOpensNothingOnceItsFeedIsLeft_data() {
        QTest::addColumn<QString>("next");
        QTest::newRow("settings over the feed") << Settings::SETTINGS_VIEW;
        QTest::newRow("favourites over the feed") << Settings::FAV_VIEW;
        QTest::newRow("a new feed") << Settings::NEWS_VIEW;
    }
    void aTapOpensNothingOnceItsFeedIsLeft() {
        QFETCH(QString, next);
        Fixture fx;
        NewsView* v = fx.open();
        fx.env.clock.advance(300);
        QTRY_VERIFY(v->cards()->at(1)->hasReply());
        v->cards()->at(1)->tap(10, 10, 360, 300);
        // The tap opens its item after 300 ms, so the other screen is pushed with 200 ms left.
        fx.env.clock.advance(100);
        Screen* other = ScreenTable::push(next);
        QVERIFY(other && other != v);
        // Taken after the push, so an item slipped in beneath the new screen would also change it.
        const int depth = fx.nav()->depth();
        fx.env.clock.advance(200);
        QCOMPARE(fx.nav()->active(), other);
        QCOMPARE(fx.nav()->depth(), depth);
        fx.env.clock.advance(5000);
        QVERIFY(!qobject_cast<NewsDetailsView*>(fx.nav()->active()));
    }

    void aNewFeedStartsAgainAtZero() {
        Fixture fx;
        NewsView* first = fx.open();
        fx.env.clock.advance(300);
        first->addNewsHandler();
        QCOMPARE(Settings::lastNewsId, 7);
        NewsView* second = fx.open();
        fx.env.clock.advance(300);
        QCOMPARE(Settings::lastNewsId, 4);
        QCOMPARE(second->cards()->at(0)->id(), 0);
        // The first feed asked 5 + 3 times and the second 5 times, 13 in all; only the second
        // opening asks for offset 0 again.
        QTRY_COMPARE(fx.server.offsets.size(), 13);
        QCOMPARE(fx.server.offsets.count(0), 2);
    }

    void aReplyAfterItsCardIsGoneIsDropped() {
        Fixture fx;
        fx.server.hold = true;
        TraceCapture trace;
        // Made without ScreenTable::push, so the test owns the view, calls created() itself to
        // start loading, and can delete it while the replies are still held.
        auto* v = new NewsView;
        v->created();
        fx.env.clock.advance(300);
        QTRY_COMPARE(fx.server.offsets.size(), 5);
        delete v;
        for (int i = 0; i < 5; ++i)
            fx.server.release(i);
        // The bodies arrive (LoadXml outlives the card) and reach no card.
        QTRY_COMPARE(fx.server.answered(), 5);
        fx.env.clock.advance(1000);
        QVERIFY(!trace.contains(QStringLiteral("news reply not read")));
    }
};

QTEST_GUILESS_MAIN(tst_NewsView)
#include "tst_NewsView.moc"
