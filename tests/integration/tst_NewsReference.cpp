// The news screens against the real norvel-server and its shipped feed, over loopback.
#include "LoopbackHttp.h"
#include "ReferenceServer.h"
#include "TestEnv.h"

#include "views/FavView.h"
#include "views/Navigator.h"
#include "views/NewsView.h"
#include "views/ScreenTable.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"
#include "views/subprofile/NewsDetailsView.h"
#include "views/ui/Header.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <algorithm>

namespace {
// One item of the shipped feed as its file has it, and the body text the app makes of it.
struct Shipped {
    QString title, picture, text;
    QSize pictureSize;
};

// Read from the content folder itself, so the expectations follow the content.
QList<Shipped> shippedFeed() {
    const QString content = ReferenceServer::shippedContent();
    const QDir items(content + QStringLiteral("/news/items"));
    QList<Shipped> out;
    for (const QString& name : items.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(items.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        Shipped s;
        s.title = lines.value(0).trimmed();
        s.picture = lines.value(1).trimmed();
        // Paragraphs are runs of lines between empty ones; the card ends each with a line break.
        QString paragraph;
        const QStringList body = lines.mid(2) << QString();
        for (const QString& raw : body) {
            const QString line = raw.trimmed();
            if (!line.isEmpty()) {
                paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
            } else if (!paragraph.isEmpty()) {
                s.text += paragraph + u'\n';
                paragraph.clear();
            }
        }
        s.pictureSize = QImageReader(content + QStringLiteral("/news/pictures/") + s.picture).size();
        out.append(s);
    }
    return out;
}

// Server environment holding back the news replies of some offsets ("OFFSET:MS,...").
QProcessEnvironment delayed(const QString& delays) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("NORVEL_SERVER_TEST_DELAYS"), delays);
    return env;
}

// A card that never got a readable reply: placeholder only.
void verifyEmpty(const NewsItem* card) {
    QVERIFY(card);
    QVERIFY(!card->hasReply());
    QVERIFY(card->title().isEmpty() && card->image().isEmpty() && card->text().isEmpty());
    QCOMPARE(card->imageRation(), 0.75);
    QVERIFY(!card->imageFooterVisible());
}

struct Fixture {
    ReferenceServer server;
    TestEnv env;
    QNetworkAccessManager network;
    TraceCapture trace;
    const QList<Shipped> feed = shippedFeed();

    explicit Fixture(const QProcessEnvironment& extra = {}) : server(extra) {
        Platform::setNetwork(&network);
        Settings::NEWS_API = server.baseUrl() + QStringLiteral("/projects/api");
        env.push.token.clear(); // the start's push client sends nothing: the log holds news only
        env.start();
        env.clock.advance(5000);
    }
    Navigator* nav() { return env.norvel->navigator(); }
    NewsView* openFeed() {
        auto* v = qobject_cast<NewsView*>(ScreenTable::push(Settings::NEWS_VIEW));
        env.clock.advance(NewsView::SHOW_DELAY_MS);
        return v;
    }
    // The news offsets the server was asked for, in arrival order.
    QList<int> offsets() {
        QList<int> out;
        for (const ReferenceServer::Access& a : server.requests())
            if (a.path() == "/projects/api")
                out << parseForm(a.query()).value(QStringLiteral("offset")).toInt();
        return out;
    }
    int newsRequestsMade() const { return int(trace.lines.filter(QStringLiteral("api NEWS ")).size()); }
    // The item at `position` as the server serves it, or an empty card past the end.
    void verifyCard(const NewsItem* card, int position) {
        QVERIFY(card);
        QCOMPARE(card->feedPosition(), position);
        if (position >= feed.size()) return verifyEmpty(card);
        const Shipped& s = feed[position];
        QVERIFY(card->hasReply());
        QCOMPARE(card->title(), s.title);
        QCOMPARE(card->text(), s.text);
        QCOMPARE(card->image(), server.baseUrl() + QStringLiteral("/projects/news/") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(s.picture)));
        QCOMPARE(card->imageRation(), double(s.pictureSize.height()) / s.pictureSize.width());
    }
};

QList<int> range(int from, int to) {
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

QList<int> sorted(QList<int> l) {
    std::sort(l.begin(), l.end());
    return l;
}

bool allAnswered(const NewsItemList* cards, int below) {
    for (int i = 0; i < cards->count(); ++i)
        if (cards->at(i)->feedPosition() < below && !cards->at(i)->hasReply()) return false;
    return true;
}
} // namespace

class tst_NewsReference : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (ReferenceServer::program().isEmpty()) QSKIP("norvel-server is not built");
        const QList<Shipped> feed = shippedFeed();
        // The load-more test walks past the end; a longer feed only makes it longer.
        QVERIFY2(feed.size() >= 12 && feed.size() <= 200, qPrintable(QString::number(feed.size())));
        for (const Shipped& s : feed)
            QVERIFY2(!s.title.isEmpty() && s.pictureSize.isValid(), qPrintable(s.picture));
    }

    void freshFeedAsksPositionsZeroToFourOnce() {
        Fixture fx;
        NORVEL_REQUIRE_SERVER(fx.server);
        NewsView* v = fx.openFeed();
        QCOMPARE(v->cards()->count(), 5);
        QTRY_VERIFY(allAnswered(v->cards(), 5));
        for (int i = 0; i < 5; ++i)
            fx.verifyCard(v->cards()->at(i), i);
        QTRY_COMPARE(fx.offsets().size(), 5);
        QCOMPARE(sorted(fx.offsets()), range(0, 4));
        // Nothing but the five news requests, each one item, each answered.
        const QList<ReferenceServer::Access> log = fx.server.requests();
        QCOMPARE(log.size(), 5);
        for (const ReferenceServer::Access& a : log) {
            QCOMPARE(a.method, QByteArray("GET"));
            QCOMPARE(a.status, 200);
            const QMultiMap<QString, QString> q = parseForm(a.query());
            QCOMPARE(q.values(QStringLiteral("type")), QStringList{QStringLiteral("news")});
            QCOMPARE(q.values(QStringLiteral("count")), QStringList{QStringLiteral("1")});
        }
        // No retry and no second request once the screen's timers have all run.
        fx.env.clock.advance(10000);
        QCOMPARE(fx.newsRequestsMade(), 5);
    }

    // Three presses at a time up to and past the end of the feed: every position asked once, the
    // shipped items on their cards and the positions past the end left empty.
    void loadMoreAsksTheNextPositionsOnceEach() {
        Fixture fx;
        NORVEL_REQUIRE_SERVER(fx.server);
        const int size = int(fx.feed.size());
        NewsView* v = fx.openFeed();
        QTRY_VERIFY(allAnswered(v->cards(), 5));
        while (Settings::lastNewsId <= size) {
            const int before = Settings::lastNewsId;
            v->addNewsHandler();
            QCOMPARE(Settings::lastNewsId, before + 3);
            for (int k = 1; k <= 3; ++k)
                QCOMPARE(v->cards()->at(before + k)->id(), before + k);
        }
        const int last = Settings::lastNewsId;
        QCOMPARE(v->cards()->count(), last + 1);
        QTRY_COMPARE(fx.offsets().size(), last + 1);
        QCOMPARE(sorted(fx.offsets()), range(0, last));
        QTRY_VERIFY(allAnswered(v->cards(), size));
        // Past the end the server answers an empty list, which the card cannot read.
        QTRY_COMPARE(fx.trace.lines.filter(QStringLiteral("news reply not read")).size(), last + 1 - size);
        for (int i = 0; i <= last; ++i)
            fx.verifyCard(v->cards()->at(i), i);
        fx.env.clock.advance(10000);
        QCOMPARE(fx.newsRequestsMade(), last + 1);
    }

    void outOfOrderRepliesLandOnTheirOwnCards() {
        Fixture fx(delayed(QStringLiteral("0:900,1:450")));
        NORVEL_REQUIRE_SERVER(fx.server);
        NewsView* v = fx.openFeed();
        QList<int> arrived;
        for (int i = 0; i < v->cards()->count(); ++i) {
            NewsItem* c = v->cards()->at(i);
            connect(c, &NewsItem::loaded, this, [&arrived, c] { arrived << c->id(); });
        }
        QTRY_COMPARE(arrived.size(), 5);
        // The held replies came last, the longest hold after the shorter one.
        QCOMPARE(arrived.mid(3), (QList<int>{1, 0}));
        for (int i = 0; i < 5; ++i)
            fx.verifyCard(v->cards()->at(i), i);
        QCOMPARE(sorted(fx.offsets()), range(0, 4));
    }

    void stoppedServerLeavesEveryCardEmpty() {
        Fixture fx;
        NORVEL_REQUIRE_SERVER(fx.server);
        QCOMPARE(fx.server.stop(), 0);
        NewsView* v = fx.openFeed();
        QTRY_COMPARE(fx.trace.lines.filter(QStringLiteral("LoadXml error")).size(), 5);
        fx.env.clock.advance(10000);
        QCOMPARE(v->cards()->count(), 5);
        for (int i = 0; i < 5; ++i)
            verifyEmpty(v->cards()->at(i));
        QCOMPARE(fx.newsRequestsMade(), 5);
        // The feed itself carries on: its button still comes.
        QVERIFY(v->addNewsBtnVisible());
    }

    // The server goes while one reply is held back: that card stays empty, the others keep their own.
    void aRequestCutOffMidwayLeavesOnlyItsCardEmpty() {
        Fixture fx(delayed(QStringLiteral("2:30000")));
        NORVEL_REQUIRE_SERVER(fx.server);
        NewsView* v = fx.openFeed();
        QTRY_VERIFY(v->cards()->at(0)->hasReply() && v->cards()->at(1)->hasReply() &&
                    v->cards()->at(3)->hasReply() && v->cards()->at(4)->hasReply());
        QTRY_COMPARE(fx.offsets().size(), 5);
        QCOMPARE(fx.server.stop(), 0);
        QTRY_VERIFY(fx.trace.contains(QStringLiteral("LoadXml error")));
        QCoreApplication::processEvents();
        fx.env.clock.advance(10000);
        for (int i : {0, 1, 3, 4})
            fx.verifyCard(v->cards()->at(i), i);
        verifyEmpty(v->cards()->at(2));
        QCOMPARE(fx.newsRequestsMade(), 5);
    }

    void aCardOpensItsItemFromTheServer() {
        Fixture fx;
        NORVEL_REQUIRE_SERVER(fx.server);
        NewsView* v = fx.openFeed();
        NewsItem* card = v->cards()->at(3);
        QTRY_VERIFY(card->hasReply());
        card->tap(50, 50, 360, 270);
        fx.env.clock.advance(300);
        auto* d = qobject_cast<NewsDetailsView*>(fx.nav()->active());
        QVERIFY(d);
        const Shipped& s = fx.feed[3];
        QCOMPARE(d->title(), s.title);
        QCOMPARE(d->text(), s.text);
        QCOMPARE(d->news().ID, 3);
        QCOMPARE(fx.env.norvel->header()->text(), s.title);
        QCOMPARE(d->imageRation(), double(s.pictureSize.height()) / s.pictureSize.width());

        // The picture address the screen loads is served by the same server, and is the item's picture.
        QCOMPARE(d->image(), card->image());
        QNetworkReply* reply = fx.network.get(QNetworkRequest(QUrl(d->image())));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const QImage picture = QImage::fromData(reply->readAll());
        reply->deleteLater();
        QCOMPARE(picture.size(), s.pictureSize);
        // Opening the item asked the server for nothing more.
        QCOMPARE(fx.newsRequestsMade(), 5);
    }

    // Favourite cards ask for the positions they stand for; the ones the server cannot give (past the
    // end: an empty list; a negative one: a refusal in plain text) stay empty.
    void favouriteCardsLoadTheirItems() {
        Fixture fx;
        NORVEL_REQUIRE_SERVER(fx.server);
        const int past = int(fx.feed.size());
        Shared::FAVORITES({12, past, -3, 5});
        auto* v = qobject_cast<FavView*>(ScreenTable::push(Settings::FAV_VIEW));
        fx.env.clock.advance(FavView::SHOW_DELAY_MS);
        QCOMPARE(v->cards()->count(), 4);
        QTRY_COMPARE(fx.offsets().size(), 4);
        QCOMPARE(sorted(fx.offsets()), (QList<int>{-3, 5, 12, past}));
        QTRY_VERIFY(v->cards()->at(0)->hasReply() && v->cards()->at(3)->hasReply());
        QTRY_COMPARE(fx.trace.lines.filter(QStringLiteral("news reply not read")).size(), 2);
        for (const ReferenceServer::Access& a : fx.server.requests())
            QCOMPARE(a.status, a.query().contains("offset=-3") ? 400 : 200);

        const QList<int> order = {5, -3, past, 12};
        for (int i = 0; i < 4; ++i) {
            const NewsItem* c = v->cards()->at(i);
            QCOMPARE(c->posts(), order[i]);
            QCOMPARE(c->id(), -1);
            if (order[i] < 0)
                verifyEmpty(c);
            else
                fx.verifyCard(c, order[i]);
        }

        v->cards()->at(3)->tap(10, 10, 360, 270);
        fx.env.clock.advance(300);
        auto* d = qobject_cast<NewsDetailsView*>(fx.nav()->active());
        QVERIFY(d);
        QCOMPARE(d->title(), fx.feed[12].title);
        QCOMPARE(d->text(), fx.feed[12].text);
        QCOMPARE(d->news().ID, 12);
        QVERIFY(d->isFavorite());
    }
};

QTEST_GUILESS_MAIN(tst_NewsReference)
#include "tst_NewsReference.moc"
