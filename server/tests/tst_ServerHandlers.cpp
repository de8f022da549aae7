// The server's request handling, called directly on an in-memory SQLite feed of the test content.
#include "FormCodec.h"
#include "NewsContent.h"
#include "NewsStore.h"
#include "RateLimiter.h"
#include "ServerHandlers.h"

#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using ServerHandlers::Reply;
using ServerHandlers::Request;

namespace {
// The environment variable names the fixture root and must be set by whoever starts the test.
// Unset, it reads as an empty string, and the result is the absolute path /content.
QString fixtures() {
    return qEnvironmentVariable("NORVEL_SERVER_FIXTURES") + QStringLiteral("/content");
}
// A fixed clock in UTC. Handlers take the current time as an argument, so tests move it with
// addSecs or addDays and never wait. The literal dates expected in oldTestMessagesArePruned are
// counted from this value.
const QDateTime T0(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

// A reply as the client reads it: drop one character in front and two behind, parse the rest.
QJsonObject clientRead(const QByteArray& body) {
    // The length is size minus 3: one character skipped in front, two left off behind. For
    // ({"news":[]}); that is 14 bytes, of which the middle 11 are parsed. Text that is not JSON
    // gives an empty object, so a broken reply shows up as missing values in the caller's
    // comparison.
    return QJsonDocument::fromJson(body.mid(1, body.size() - 3)).object();
}

// The form an error reply must have: some text and exactly one newline, which is the last byte. A
// lone newline fails on the size check, and a message of two lines fails on the count.
bool oneLine(const QByteArray& body) {
    return body.endsWith('\n') && body.count('\n') == 1 && body.size() > 1;
}
} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name plus
// _data, and calls init before each run. A test may therefore change limits, close the database or
// switch off the feed cache without touching the next one. The helpers above the slots all end in
// ServerHandlers::handle or in a direct read of the store, so no socket is involved.
class tst_ServerHandlers : public QObject {
    Q_OBJECT
    std::unique_ptr<NewsStore> store;
    // Tests set limits, proxies and message age here just before calling. init assigns a whole new
    // value, so such settings last for one run only.
    ServerHandlers::Config config;
    // Number of news items init imported, the baseline for checks that a request or a refused
    // import left the news table alone.
    int feedSize = 0;

    // For tests in which the sender plays no part: peer and forwardedFor keep their defaults. The
    // time is T0 unless given, so repeated calls happen at the same instant.
    Reply call(const QByteArray& method, const QByteArray& path, const QByteArray& query,
               const QByteArray& body = {}, const QDateTime& now = T0) {
        return ServerHandlers::handle({method, path, query, body}, *store, config, now);
    }
    // Needed wherever the rate limit is under test, since the limit is counted by client and the
    // client is worked out from peer and forwardedFor.
    Reply callFrom(const QByteArray& peer, const QByteArray& forwardedFor, const QByteArray& method,
                   const QByteArray& path, const QByteArray& query, const QByteArray& body,
                   const QDateTime& now) {
        Request r{method, path, query, body};
        r.peer = peer;
        r.forwardedFor = forwardedFor;
        return ServerHandlers::handle(r, *store, config, now);
    }
    // One submission of each kind in turn, so a limit shared by the three shows.
    Reply submit(int i, const QByteArray& peer, const QDateTime& now, const QByteArray& forwardedFor = {}) {
        // The remainder picks the kind: 0 a product, 1 a device, 2 a test message, so i from 5 to
        // 7 sends message, product, device. All three requests are well formed, which leaves the
        // limit as the reason for a 429. The last kind is a GET, yet it counts as a submission
        // because it stores a row.
        switch (i % 3) {
        case 0:
            return callFrom(peer, forwardedFor, "POST", "/projects/norvel/sendProduct.php", {},
                            "name=x&kkal=1&fat=1&prot=1&carb=1", now);
        case 1:
            return callFrom(peer, forwardedFor, "POST", "/projects/norvel/add_device2.php", {}, "token=t",
                            now);
        default:
            return callFrom(peer, forwardedFor, "GET", "/projects/norvel/testMessage.php", "token=t", {},
                            now);
        }
    }
    QList<NewsStore::News> feed() {
        // Asks the store directly because the handler refuses a count above 10. The feeds read
        // this way hold 4 or 5 items, so 100 takes them whole.
        QList<NewsStore::News> out = *store->news(0, 100);
        return out;
    }
    // Gives -1 when the query yields no row, for example on a misspelt table, so a failed query
    // cannot pass for an empty table. The name is joined into the SQL because an identifier cannot
    // be bound as a value; pass literals only.
    int rows(const char* table) {
        QSqlQuery q(store->database());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void init() {
        // The new store is constructed before the assignment destroys the old one, so two stores
        // exist for a moment. Several tests also open a second store beside this one. Each
        // in-memory connection has a database of its own.
        store = std::make_unique<NewsStore>();
        QString error;
        QVERIFY2(store->open(QStringLiteral("sqlite::memory:"), &error), qPrintable(error));
        const auto loaded = NewsContent::load(fixtures());
        // Problems in the content files are reported here by their own text. Otherwise they would
        // appear later as puzzling mismatches in unrelated tests.
        QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join(u'\n')));
        QVERIFY(store->importNews(loaded.items, &error));
        feedSize = int(loaded.items.size());
        // The rows below count on four items at positions 0 to 3. A fixture added or removed stops
        // here first, as a hint to update the offsets, titles and counts they expect.
        QCOMPARE(feedSize, 4);
        // Base address for picture links, then the content folder. Members not listed return to
        // their defaults, which undoes what the previous test set.
        config = {"http://news.test:81", fixtures()};
    }

    // Valid rows give the decoded value of the first field. Invalid rows leave it empty, and it is
    // not compared. One bad escape or byte sequence makes the whole input invalid, not just its
    // field.
    void formCodec_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("firstValue");
        QTest::newRow("plain") << QByteArray("a=1&b=2") << true << QStringLiteral("1");
        QTest::newRow("plus is a blank") << QByteArray("a=x+y") << true << QStringLiteral("x y");
        QTest::newRow("cyrillic") << QByteArray("a=%D0%B9%D0%BE") << true << QStringLiteral("йо");
        QTest::newRow("raw utf-8") << QByteArray("a=\xD0\xB9") << true << QStringLiteral("й");
        // Fields must be split before they are decoded. Decoding first would turn this input into
        // a=&&b=2 and lose the value.
        QTest::newRow("encoded ampersand") << QByteArray("a=%26&b=2") << true << QStringLiteral("&");
        QTest::newRow("lone percent") << QByteArray("a=%") << false << QString();
        QTest::newRow("one hex digit") << QByteArray("a=%4") << false << QString();
        QTest::newRow("not hex") << QByteArray("a=%zz") << false << QString();
        QTest::newRow("bad name") << QByteArray("%g1=2") << false << QString();
        QTest::newRow("lone continuation byte") << QByteArray("a=%80") << false << QString();
        QTest::newRow("truncated sequence") << QByteArray("a=%D0") << false << QString();
        // C0 AF is a two-byte spelling of the slash, whose only valid UTF-8 form is the single
        // byte 2F. A lenient decoder would let a slash through in disguise.
        QTest::newRow("overlong slash") << QByteArray("a=%C0%AF") << false << QString();
        // ED A0 80 would decode to U+D800, half of a surrogate pair and not a character by itself,
        // so UTF-8 forbids it.
        QTest::newRow("surrogate") << QByteArray("a=%ED%A0%80") << false << QString();
        QTest::newRow("raw invalid byte") << QByteArray("a=\xFF") << false << QString();
    }
    void formCodec() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, valid);
        QFETCH(QString, firstValue);
        const auto fields = FormCodec::parse(raw);
        QCOMPARE(fields.has_value(), valid);
        // value(0) returns an empty pair if the list has no entries, so a wrong parse fails the
        // comparison instead of reading out of bounds.
        if (valid) QCOMPARE(fields->value(0).second, firstValue);
    }

    // Exact lines are compared, so the rows also fix the order of the checks. With no query at all
    // type, offset and count are all missing, and the reply names the type.
    void newsRejects_data() {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("no query") << QByteArray() << QByteArray("missing type\n");
        QTest::newRow("unknown type")
            << QByteArray("type=video&offset=0&count=1") << QByteArray("unknown type\n");
        QTest::newRow("missing offset") << QByteArray("type=news&count=1") << QByteArray("missing offset\n");
        QTest::newRow("empty offset")
            << QByteArray("type=news&offset=&count=1") << QByteArray("offset must be a whole number\n");
        QTest::newRow("negative") << QByteArray("type=news&offset=-1&count=1")
                                  << QByteArray("offset must not be negative\n");
        // The number lies below the 64-bit range, so a plain conversion fails on it just as it
        // does on letters. The sign has to be noticed separately to give the right message.
        QTest::newRow("huge negative") << QByteArray("type=news&offset=-99999999999999999999&count=1")
                                       << QByteArray("offset must not be negative\n");
        QTest::newRow("letters") << QByteArray("type=news&offset=abc&count=1")
                                 << QByteArray("offset must be a whole number\n");
        QTest::newRow("fraction") << QByteArray("type=news&offset=1.5&count=1")
                                  << QByteArray("offset must be a whole number\n");
        // The plus decodes to a blank, so the value is a blank followed by 1. It is refused,
        // neither trimmed nor read as a signed number.
        QTest::newRow("blank") << QByteArray("type=news&offset=+1&count=1")
                               << QByteArray("offset must be a whole number\n");
        // The smallest offset that is too large. Its neighbour 2147483647 is accepted and appears
        // in newsOffsets_data.
        QTest::newRow("2^31") << QByteArray("type=news&offset=2147483648&count=1")
                              << QByteArray("offset must be at most 2147483647\n");
        // One more than the largest unsigned 64-bit value. Arithmetic that wraps would read it as
        // 0 and serve the start of the feed.
        QTest::newRow("2^64") << QByteArray("type=news&offset=18446744073709551616&count=1")
                              << QByteArray("offset must be at most 2147483647\n");
        // For the count, zero, too large, negative and absent share one message, unlike the
        // offset, which has a message for each case.
        QTest::newRow("count 0") << QByteArray("type=news&offset=0&count=0")
                                 << QByteArray("count must be a whole number from 1 to 10\n");
        QTest::newRow("count 11") << QByteArray("type=news&offset=0&count=11")
                                  << QByteArray("count must be a whole number from 1 to 10\n");
        QTest::newRow("count -1") << QByteArray("type=news&offset=0&count=-1")
                                  << QByteArray("count must be a whole number from 1 to 10\n");
        QTest::newRow("no count") << QByteArray("type=news&offset=0")
                                  << QByteArray("count must be a whole number from 1 to 10\n");
        QTest::newRow("twice") << QByteArray("type=news&offset=0&offset=1&count=1")
                               << QByteArray("a parameter is given more than once\n");
        QTest::newRow("malformed") << QByteArray("type=news&offset=%zz&count=1")
                                   << QByteArray("malformed query encoding\n");
        // The type is both badly encoded and unknown. The encoding error wins because the query is
        // decoded before its values are looked at.
        QTest::newRow("not utf-8") << QByteArray("type=n%FFws&offset=0&count=1")
                                   << QByteArray("malformed query encoding\n");
    }
    void newsRejects() {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, line);
        const Reply r = call("GET", "/projects/api", query);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.body, line);
    }

    // Ids equal positions in the fixture feed, so an expected list can be read as a range. Asking
    // at or beyond the end is a valid request with an empty list, not an error.
    void newsOffsets_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("ids");
        for (int i = 0; i < 4; ++i)
            QTest::addRow("offset %d", i) << i << 1 << QList<int>{i};
        QTest::newRow("three from 1") << 1 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("ten from 2, cut at the end") << 2 << 10 << QList<int>{2, 3};
        QTest::newRow("at the end") << 4 << 1 << QList<int>{};
        QTest::newRow("past the end") << 9 << 1 << QList<int>{};
        // The largest offset allowed, with the largest count. Their sum, 2147483657, does not fit
        // a signed 32-bit integer, so an end computed as int would overflow.
        QTest::newRow("2^31 - 1") << 2147483647 << 10 << QList<int>{};
    }
    void newsOffsets() {
        QFETCH(int, offset);
        QFETCH(int, count);
        QFETCH(QList<int>, ids);
        const Reply r =
            call("GET", "/projects/api",
                 "type=news&offset=" + QByteArray::number(offset) + "&count=" + QByteArray::number(count));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.contentType, QByteArray("text/plain; charset=utf-8"));
        QVERIFY(r.body.startsWith('(') && r.body.endsWith(");"));
        const QJsonArray news = clientRead(r.body).value(QLatin1String("news")).toArray();
        QList<int> got;
        // The default of -1 keeps an item without an id from passing as item 0.
        for (const auto& item : news)
            got.append(item.toObject().value(QLatin1String("id")).toInt(-1));
        QCOMPARE(got, ids);
        // The client drops fixed numbers of characters, so even an empty answer needs the full
        // wrapping and the news key.
        if (ids.isEmpty()) QCOMPARE(r.body, QByteArray("({\"news\":[]});"));
        // The in-memory head of the feed answers exactly as the database does.
        store->setFeedCacheMs(0);
        // The first reply was taken with the cache at its default. With an age of 0 the same
        // request has to go to the database, and the bodies must match byte for byte.
        QCOMPARE(
            call("GET", "/projects/api",
                 "type=news&offset=" + QByteArray::number(offset) + "&count=" + QByteArray::number(count))
                .body,
            r.body);
    }

    // Positions with gaps and a feed longer than the cached head read the same with and without it.
    void feedCacheAgreesWithDatabase_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("count");
        // The offsets gather around the two gaps at positions 2 and 1023 and near the last
        // position, 1039. With counts of 1, 3 and 10 a page starts before, on or after a gap, or
        // runs past the end: 33 rows in all.
        for (int offset : {0, 1, 2, 3, 1020, 1022, 1023, 1024, 1030, 1035, 1036})
            for (int count : {1, 3, 10})
                QTest::addRow("%d+%d", offset, count) << offset << count;
    }
    void feedCacheAgreesWithDatabase() {
        QFETCH(int, offset);
        QFETCH(int, count);
        NewsStore s;
        QString error;
        QVERIFY(s.open(QStringLiteral("sqlite::memory:"), &error));
        QList<NewsStore::News> feed;
        // 1040 positions less two make 1038 items. They carry no key, which an empty feed accepts;
        // importOnlyIntoAnEmptyFeed shows the refusal once items are there.
        for (int p = 0; p < 1040; ++p)
            if (p != 2 && p != 1023) feed.append({p, QString::number(p), {}, QStringLiteral("p.png"), 1, 1});
        QVERIFY(s.importNews(feed, &error));
        const QByteArray query =
            "type=news&offset=" + QByteArray::number(offset) + "&count=" + QByteArray::number(count);
        // Read before the cache is switched off; swapping the two steps would compare the database
        // with itself. The news handler is called directly because it has to read the local store
        // and not the member.
        const QByteArray cached = ServerHandlers::news(query, s, config).body;
        s.setFeedCacheMs(0);
        QCOMPARE(cached, ServerHandlers::news(query, s, config).body);
    }

    // An edit made in the database is served once the cached head has aged.
    void feedCacheFollowsEdits() {
        // An age of 0 makes the cached head stale at once, so the edit can be checked without
        // waiting.
        store->setFeedCacheMs(0);
        // Written through the raw connection, so the store is not told of the change. This is how
        // an edit made by another program would look to it.
        QSqlQuery(store->database())
            .exec(QStringLiteral("UPDATE news SET title = 'changed' WHERE position = 0"));
        const Reply r = call("GET", "/projects/api", "type=news&offset=0&count=1");
        QCOMPARE(clientRead(r.body)
                     .value(QLatin1String("news"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QLatin1String("title")),
                 QJsonValue(QStringLiteral("changed")));
    }

    // What the client reads out of every item: joined text, address and the picture's true size.
    void newsItems_data() {
        // Titles, texts and picture names repeat the fixture files and must change along with
        // them. Sizes are absent because the test reads them from the pictures.
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("line break inside a paragraph")
            << 0 << QStringLiteral("Яблоки зимой")
            << QStringLiteral("Зимние сорта яблок хранятся до весны.<br>Выбирайте плотные плоды без пятен.")
            << QStringLiteral("apple.png");
        QTest::newRow("three paragraphs, blank in the file name")
            << 1 << QStringLiteral("Сколько пить воды")
            << QStringLiteral("Потребность в воде зависит от веса и активности.<br>Пейте понемногу в течение "
                              "дня.<br>Чай и суп тоже считаются.")
            << QStringLiteral("water glass.png");
        QTest::newRow("jpeg, one paragraph")
            << 2 << QStringLiteral("Томаты в сезон") << QStringLiteral("Летние томаты вкуснее тепличных.")
            << QStringLiteral("tomato.jpg");
    }
    void newsItems() {
        QFETCH(int, offset);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        const Reply r =
            call("GET", "/projects/api", "type=news&offset=" + QByteArray::number(offset) + "&count=1");
        // Indexing an empty array gives an undefined value and then an empty object, so a missing
        // item fails on the title below and does not crash.
        const QJsonObject item = clientRead(r.body).value(QLatin1String("news")).toArray().at(0).toObject();
        QCOMPARE(item.value(QLatin1String("title")).toString(), title);
        QCOMPARE(item.value(QLatin1String("text")).toString(), text);
        const QString address = item.value(QLatin1String("image")).toString();
        // PrettyDecoded turns %20 back into a blank, so the file name can be compared as written
        // on disk. The check after it looks at the raw address, where the blank must still be
        // encoded.
        QCOMPARE(QUrl(address).toString(QUrl::PrettyDecoded),
                 QStringLiteral("http://news.test:81/projects/news/") + picture);
        QVERIFY2(!address.contains(u' '), qPrintable(address));
        QImageReader reader(fixtures() + QStringLiteral("/news/pictures/") + picture);
        // Qt's own reading of the file is the reference for width and height, so a replaced
        // picture needs no new numbers here. An invalid size would mean a missing or unreadable
        // fixture.
        const QSize size = reader.size();
        QVERIFY(size.isValid());
        QCOMPARE(item.value(QLatin1String("width")).toInt(), size.width());
        QCOMPARE(item.value(QLatin1String("height")).toInt(), size.height());
        // The address handed out is one this server serves.
        const Reply file = call("GET", QUrl(address).path(QUrl::FullyEncoded).toUtf8(), {});
        // The path is sent back in its encoded form, as a client would send it, so this closes the
        // circle from the feed entry to the picture file.
        QCOMPARE(file.status, 200);
        // Confirms that the picture's bytes match its file extension. Only then is the extension a
        // fair basis for the content type expected next.
        QCOMPARE(QImageReader::imageFormat(fixtures() + QStringLiteral("/news/pictures/") + picture),
                 picture.endsWith(QLatin1String(".jpg")) ? QByteArray("jpeg") : QByteArray("png"));
        QCOMPARE(file.contentType, picture.endsWith(QLatin1String(".jpg")) ? QByteArray("image/jpeg")
                                                                           : QByteArray("image/png"));
    }

    void jsonEscaping() {
        QString error;
        NewsStore s;
        QVERIFY(s.open(QStringLiteral("sqlite::memory:"), &error));
        // Holds what JSON has to escape (quotes, a backslash, a tab, the control character 01)
        // together with a closing script tag and a Cyrillic letter. The blank after x01 also ends
        // the hex escape in the C++ literal.
        const QString nasty = QStringLiteral("\"quoted\" \\ back\ttab\x01 </script> ё");
        QVERIFY(s.importNews({{0, nasty, nasty, QStringLiteral("a\"b.png"), 10, 20}}, &error));
        const Reply r = ServerHandlers::news("type=news&offset=0&count=1", s, config);
        const QJsonObject item = clientRead(r.body).value(QLatin1String("news")).toArray().at(0).toObject();
        QCOMPARE(item.value(QLatin1String("title")).toString(), nasty);
        QCOMPARE(item.value(QLatin1String("text")).toString(), nasty);
        // Inside an address the quote becomes %22, by URL encoding, while in title and text it is
        // escaped by JSON and comes back as it was.
        QCOMPARE(item.value(QLatin1String("image")).toString(),
                 QStringLiteral("http://news.test:81/projects/news/a%22b.png"));
    }

    // The three rows reach different outcomes below the cap, yet one byte more must give all of
    // them 413. The size is thus judged before the route and the method.
    void bodyCapComesFirst_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("product") << QByteArray("POST") << QByteArray("/projects/norvel/sendProduct.php");
        QTest::newRow("news with a body") << QByteArray("GET") << QByteArray("/projects/api");
        QTest::newRow("unknown path") << QByteArray("PUT") << QByteArray("/nowhere");
    }
    void bodyCapComesFirst() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QByteArray body = "name=x&kkal=1&fat=1&prot=1&carb=1&pad=";
        // Fills up to exactly MAX_BODY: the fields before it take 38 bytes, the padding the rest.
        // The product handler tolerates the extra field pad, so the request at the cap is stored.
        body += QByteArray(ServerHandlers::MAX_BODY - body.size(), 'a');
        QCOMPARE(body.size(), ServerHandlers::MAX_BODY);
        const Reply atCap = call(method, path, "type=news&offset=0&count=1", body);
        QVERIFY(atCap.status != 413);
        // The added byte is a lone percent sign, which makes the form malformed. A reply of 413
        // and not 400 shows that the size is checked before the body is decoded.
        const Reply over = call(method, path, "type=news&offset=0&count=1", body + '%');
        QCOMPARE(over.status, 413);
        QVERIFY(oneLine(over.body));
        // The one product comes from the request at the cap; the larger one stored nothing.
        QCOMPARE(rows("product_queue"), method == "POST" ? 1 : 0);
    }

    // Each body spoils a single field and leaves the others valid, so the 400 can be put down to
    // that field.
    void productRejects_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no name") << QByteArray("kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("empty name") << QByteArray("name=&kkal=1&fat=1&prot=1&carb=1");
        // The letter takes two bytes in UTF-8, so 201 of them are 402 bytes. The limit of 200
        // counts characters; the same letter 200 times is accepted in productStoredVerbatim_data.
        QTest::newRow("201 characters")
            << "name=" + QByteArray("%D1%8B").repeated(201) + "&kkal=1&fat=1&prot=1&carb=1";
        QTest::newRow("control character") << QByteArray("name=a%00b&kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("name twice") << QByteArray("name=a&name=b&kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("kkal missing") << QByteArray("name=a&fat=1&prot=1&carb=1");
        QTest::newRow("kkal text") << QByteArray("name=a&kkal=abc&fat=1&prot=1&carb=1");
        // Qt's number parsing accepts nan and inf as doubles, so a successful conversion is not
        // enough and such values need a check of their own.
        QTest::newRow("kkal nan") << QByteArray("name=a&kkal=nan&fat=1&prot=1&carb=1");
        QTest::newRow("fat inf") << QByteArray("name=a&kkal=1&fat=inf&prot=1&carb=1");
        QTest::newRow("prot negative") << QByteArray("name=a&kkal=1&fat=1&prot=-2&carb=1");
        // Doubles end near 1.8e308, so 1e999 cannot be represented and is refused, not stored as
        // infinity.
        QTest::newRow("carb too big for a double") << QByteArray("name=a&kkal=1&fat=1&prot=1&carb=1e999");
        QTest::newRow("malformed") << QByteArray("name=%zz&kkal=1&fat=1&prot=1&carb=1");
        // C3 announces a two-byte character, but 28 is an opening bracket and not a continuation
        // byte.
        QTest::newRow("not utf-8") << QByteArray("name=%C3%28&kkal=1&fat=1&prot=1&carb=1");
    }
    void productRejects() {
        QFETCH(QByteArray, body);
        const Reply r = call("POST", "/projects/norvel/sendProduct.php", {}, body);
        QCOMPARE(r.status, 400);
        QVERIFY2(oneLine(r.body), r.body.constData());
        QCOMPARE(rows("product_queue"), 0);
    }

    void productStoredVerbatim_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("cyrillic") << QStringLiteral("Сырники");
        // Only an empty name is refused. Blanks count as characters and are stored without
        // trimming.
        QTest::newRow("two blanks") << QStringLiteral("  ");
        QTest::newRow("200 characters") << QString(200, QChar(0x44B));
        // Each apple needs two UTF-16 units, so this QString has size 400. A limit taken from
        // size() would refuse it, so the limit has to count code points.
        QTest::newRow("200 characters outside the BMP")
            << QString::fromUcs4(std::u32string(200, U'🍎').data(), 200);
        // This and the two rows after it hold fragments of SQL. They must come back as plain text,
        // and the news table must keep its rows, which holds when values are bound and not joined
        // into the statement.
        QTest::newRow("drop table") << QStringLiteral("'); DROP TABLE news; --");
        QTest::newRow("or 1=1") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("stacked") << QStringLiteral("a\"; DELETE FROM devices; --");
    }
    void productStoredVerbatim() {
        QFETCH(QString, name);
        // Percent-encoding keeps quotes, semicolons and blanks of the name intact inside the form.
        // The name also stands last here, so the order of the fields does not matter.
        const QByteArray body = "kkal=220&fat=10&prot=15.5&carb=20&name=" + QUrl::toPercentEncoding(name);
        // Differs from T0, so the stored time can only match if the handler uses the time it was
        // given.
        const QDateTime at(QDate(2026, 3, 5), QTime(10, 30, 15), Qt::UTC);
        const Reply r = call("POST", "/projects/norvel/sendProduct.php", {}, body, at);
        QCOMPARE(r.status, 200);
        QSqlQuery q(store->database());
        QVERIFY(q.exec(QStringLiteral("SELECT name, kkal, fat, prot, carb, received_at FROM product_queue")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), name);
        QCOMPARE(q.value(1).toDouble(), 220.0);
        QCOMPARE(q.value(2).toDouble(), 10.0);
        QCOMPARE(q.value(3).toDouble(), 15.5);
        QCOMPARE(q.value(4).toDouble(), 20.0);
        // Compared as a moment and not as text, so this test does not depend on how the column
        // writes the date.
        QCOMPARE(QDateTime::fromString(q.value(5).toString(), Qt::ISODateWithMs), at);
        QVERIFY(!q.next());
        QCOMPARE(rows("news"), feedSize);
    }

    void devicesUpsert() {
        const QByteArray token = "dGVzdA:APA91b-x_y";
        const QDateTime later = T0.addSecs(3600);
        // The same token arrives twice an hour apart, then a different one. The second call must
        // update the existing row: first_seen stays at T0, last_seen moves to T0 plus 3600
        // seconds, and two rows remain.
        QCOMPARE(call("POST", "/projects/norvel/add_device2.php", {}, "token=" + token, T0).status, 200);
        QCOMPARE(call("POST", "/projects/norvel/add_device2.php", {}, "token=" + token, later).status, 200);
        QCOMPARE(call("POST", "/projects/norvel/add_device2.php", {}, "token=other", later).status, 200);
        QSqlQuery q(store->database());
        QVERIFY(q.exec(
            QStringLiteral("SELECT first_seen, last_seen FROM devices WHERE token = 'dGVzdA:APA91b-x_y'")));
        QVERIFY(q.next());
        QCOMPARE(QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs), T0);
        QCOMPARE(QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs), later);
        QVERIFY(!q.next());
        QCOMPARE(rows("devices"), 2);

        QCOMPARE(call("POST", "/projects/norvel/remove_device.php", {}, "token=" + token).status, 200);
        QCOMPARE(rows("devices"), 1);
        // Removing a token that is already gone answers 200 too, so a client may repeat the
        // request after a lost reply. The other device stays.
        QCOMPARE(call("POST", "/projects/norvel/remove_device.php", {}, "token=" + token).status, 200);
        QCOMPARE(rows("devices"), 1);
    }

    void tokenRejects_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("form");
        // Covers an absent and an empty token, a blank, a newline, a letter outside ASCII, a
        // broken escape, a repeated field and a token of 4097 characters.
        const QList<QByteArray> bad = {"",
                                       "token=",
                                       "token=a+b",
                                       "token=%0A",
                                       "token=%D0%B9",
                                       "token=%zz",
                                       "token=a&token=b",
                                       "token=" + QByteArray(4097, 'a')};
        for (const QByteArray& form : bad) {
            // Only the first 20 bytes go into the row name, or the longest token would fill the
            // test log.
            QTest::addRow("register %s", form.left(20).constData())
                << QByteArray("POST") << QByteArray("add_device2.php") << form;
            QTest::addRow("test %s", form.left(20).constData())
                << QByteArray("GET") << QByteArray("testMessage.php") << form;
        }
    }
    void tokenRejects() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, form);
        const bool get = method == "GET";
        // The same form travels in the query for a GET and in the body for a POST, so both scripts
        // have to apply the same token rules.
        const Reply r =
            call(method, "/projects/norvel/" + script, get ? form : QByteArray(), get ? QByteArray() : form);
        QCOMPARE(r.status, 400);
        QVERIFY(oneLine(r.body));
        // Both tables are checked for either script: a refused token leaves no trace in one or the
        // other.
        QCOMPARE(rows("devices"), 0);
        QCOMPARE(rows("test_messages"), 0);
    }

    void testMessageRecorded() {
        const QByteArray token = "fcm:APA91bH-1_2";
        // The token goes in the query. Its colon, hyphen and underscore are all accepted and must
        // be stored unchanged.
        QCOMPARE(call("GET", "/projects/norvel/testMessage.php", "token=" + token).status, 200);
        QSqlQuery q(store->database());
        QVERIFY(q.exec(QStringLiteral("SELECT token, received_at FROM test_messages")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString::fromLatin1(token));
        QCOMPARE(QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs), T0);
    }

    // A known path with the wrong method gives 405, an unknown path 404. The requests carry no
    // parameters, so the method is judged before any missing field would lead to 400.
    void routes_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("news by POST") << QByteArray("POST") << QByteArray("/projects/api") << 405;
        QTest::newRow("register by GET")
            << QByteArray("GET") << QByteArray("/projects/norvel/add_device2.php") << 405;
        QTest::newRow("product by GET")
            << QByteArray("GET") << QByteArray("/projects/norvel/sendProduct.php") << 405;
        QTest::newRow("unknown script")
            << QByteArray("GET") << QByteArray("/projects/norvel/admin.php") << 404;
        QTest::newRow("push settings")
            << QByteArray("GET") << QByteArray("/projects/norvel/push_settings.php") << 200;
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << 404;
        // Paths match exactly; a trailing slash makes a different, unknown path.
        QTest::newRow("api with a slash") << QByteArray("GET") << QByteArray("/projects/api/") << 404;
    }
    void routes() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        const Reply r = call(method, path, {});
        QCOMPARE(r.status, status);
        if (status >= 400) QVERIFY(oneLine(r.body));
    }

    // Paths are percent-encoded, as they arrive in a request. The type is compared for served
    // files only, so the 404 rows leave it empty.
    void staticFiles_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        const QByteArray folder = QUrl::toPercentEncoding(QStringLiteral("Суп из тыквы"));
        QTest::newRow("page") << "/recipes/" + folder + "/" +
                                     QUrl::toPercentEncoding(QStringLiteral("суп.htm"))
                              << 200 << QByteArray("text/html; charset=utf-8");
        QTest::newRow("photo") << "/recipes/" + folder + "/" +
                                      QUrl::toPercentEncoding(QStringLiteral("тыква.png"))
                               << 200 << QByteArray("image/png");
        QTest::newRow("news picture")
            << QByteArray("/projects/news/tomato.jpg") << 200 << QByteArray("image/jpeg");
        QTest::newRow("missing") << QByteArray("/projects/news/none.png") << 404 << QByteArray();
        // A folder gets 404 like a missing file, with no listing of what it holds.
        QTest::newRow("folder") << "/recipes/" + folder << 404 << QByteArray();
        QTest::newRow("dot dot") << QByteArray("/recipes/../news/items/001.txt") << 404 << QByteArray();
        // Here and in the next rows the steps upwards or the separators are hidden behind escapes,
        // so the check has to look at the decoded path.
        QTest::newRow("encoded dot dot")
            << QByteArray("/recipes/%2e%2e/news/items/001.txt") << 404 << QByteArray();
        QTest::newRow("encoded slashes")
            << "/recipes/" + folder + "%2F..%2F..%2Fnews%2Fitems%2F001.txt" << 404 << QByteArray();
        QTest::newRow("pictures to items")
            << QByteArray("/projects/news/..%2Fitems%2F001.txt") << 404 << QByteArray();
        QTest::newRow("backslash") << QByteArray("/projects/news/..%5Citems%5C001.txt") << 404
                                   << QByteArray();
        // After the prefix /recipes/ the rest is /etc/passwd, which is absolute by itself.
        // Resolved without a check, it would leave the content folder altogether.
        QTest::newRow("double slash") << QByteArray("/recipes//etc/passwd") << 404 << QByteArray();
        QTest::newRow("malformed") << QByteArray("/recipes/%zz") << 404 << QByteArray();
        // Code that stops at a zero byte would open tomato.jpg, while a check on the whole name
        // sees the ending .png. The name is refused instead.
        QTest::newRow("nul") << QByteArray("/projects/news/tomato.jpg%00.png") << 404 << QByteArray();
    }
    void staticFiles() {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        const Reply r = call("GET", path, {});
        QCOMPARE(r.status, status);
        if (status == 200) {
            QCOMPARE(r.contentType, type);
            QVERIFY(!r.body.isEmpty());
        } else {
            // One fixed line for a missing file, a folder and a refused path, so the reply does
            // not tell which it was.
            QCOMPARE(r.body, QByteArray("not found\n"));
        }
    }

    // A link inside the served folder that points outside it is not followed out.
    void symlinkOutOfRoot() {
        // A folder tree of its own, removed with the object. The served root is recipes, and
        // secret.txt lies one level above it.
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("recipes/a"))));
        QFile secret(dir.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        // The link has the ending .htm, which is served for ordinary pages, so the name gives no
        // ground for a 404. Only resolving the link shows that its target is outside the root.
        QVERIFY(QFile::link(secret.fileName(), dir.filePath(QStringLiteral("recipes/a/page.htm"))));
        QCOMPARE(ServerHandlers::staticFile(dir.filePath(QStringLiteral("recipes")), "a/page.htm").status,
                 404);
    }

    // An item file has the title on its first line, the picture name on the second, then the text.
    // Title and picture are required, the text is not.
    void contentParsing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        // Traced through: A and B are neighbouring lines, so a blank joins them into one
        // paragraph. Two empty lines start the next one, C, and paragraphs are joined with <br>.
        // The empty lines at the end add nothing.
        QTest::newRow("crlf and trailing blank lines")
            << QStringLiteral("T\r\np.png\r\n\r\nA\r\nB\r\n\r\n\r\nC\r\n\r\n") << true
            << QStringLiteral("A B<br>C");
        QTest::newRow("several empty lines between paragraphs")
            << QStringLiteral("T\np.png\n\nA\n\n\n\nB") << true << QStringLiteral("A<br>B");
        QTest::newRow("no body") << QStringLiteral("T\np.png\n") << true << QString();
        QTest::newRow("no title") << QStringLiteral("\np.png\n\nA") << false << QString();
        QTest::newRow("no picture") << QStringLiteral("T\n\n\nA") << false << QString();
        // The picture has to be a bare file name; anything with a folder in it is refused while
        // parsing, before an address is built from it.
        QTest::newRow("picture with a path") << QStringLiteral("T\n../p.png\n\nA") << false << QString();
    }
    void contentParsing() {
        QFETCH(QString, file);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        QString why;
        const auto item = NewsContent::parseItem(file, &why);
        QCOMPARE(item.has_value(), valid);
        // An invalid file must come with a reason, and the run ends here because there is no item
        // to read below.
        if (!valid) {
            QVERIFY(!why.isEmpty());
            return;
        }
        QCOMPARE(item->text, text);
        // Whatever parses also imports (an empty body included).
        NewsStore s;
        QVERIFY(s.open(QStringLiteral("sqlite::memory:"), &why));
        QVERIFY2(s.importNews({*item}, &why), qPrintable(why));
        QCOMPARE(s.news(0, 1)->value(0).text, text);
    }

    // Rows come from the folder listing, so a picture added to the fixtures is covered without a
    // change here.
    void pictureSizeAgreesWithQt_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : QDir(fixtures() + QStringLiteral("/news/pictures")).entryList(QDir::Files))
            QTest::newRow(qPrintable(f)) << fixtures() + QStringLiteral("/news/pictures/") + f;
    }
    void pictureSizeAgreesWithQt() {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // pictureSize works on the raw bytes and does not need the file name. QImageReader opens
        // the same file separately and serves as the independent answer.
        QCOMPARE(NewsContent::pictureSize(f.readAll()), QImageReader(file).size());
    }

    void importOnlyIntoAnEmptyFeed() {
        QString error;
        // The item has no key. Such items are accepted into an empty feed, as in jsonEscaping, but
        // refused once the feed has rows. Items with keys are merged instead, see
        // importMergesByKey.
        QVERIFY(!store->importNews(
            {{0, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z.png"), 1, 1}}, &error));
        QCOMPARE(rows("news"), feedSize);
    }

    // The news path may answer from its cache while the database is gone; health never does.
    void healthFollowsTheDatabase() {
        Reply up = call("GET", "/healthz", {});
        QCOMPARE(up.status, 200);
        QCOMPARE(up.body, QByteArray("ok\n"));
        QCOMPARE(call("POST", "/healthz", {}).status, 405);
        // Has to come before the database is closed: this request fills the cached head that
        // answers the same request afterwards.
        QCOMPARE(call("GET", "/projects/api", "type=news&offset=0&count=1").status, 200);
        // Copies of a QSqlDatabase share one connection, so closing it here closes it for the
        // store as well.
        store->database().close();
        QCOMPARE(call("GET", "/projects/api", "type=news&offset=0&count=1").status, 200);
        // HEAD is accepted like GET, otherwise the status would be 405. The handler still returns
        // the line of text, which is checked next.
        const Reply down = call("HEAD", "/healthz", {});
        QCOMPARE(down.status, 503);
        QVERIFY(oneLine(down.body));
    }

    void submissionLimitPerClient() {
        // Five submissions of mixed kinds at seconds 0 to 4 use up the limit. They leave two
        // products, two device calls for the same token and one test message.
        config.submitLimitPerMinute = 5;
        for (int i = 0; i < 5; ++i)
            QCOMPARE(submit(i, "198.51.100.7", T0.addSecs(i)).status, 200);
        // The sixth of any kind within the client's minute is refused and stores nothing.
        const int products = rows("product_queue"), messages = rows("test_messages");
        // The values 5, 6 and 7 send one of each kind. They arrive 59.999 seconds after the first
        // submission, the last millisecond of the client's minute.
        for (int i = 5; i < 8; ++i) {
            const Reply r = submit(i, "198.51.100.7", T0.addMSecs(59'999));
            QCOMPARE(r.status, 429);
            QVERIFY(oneLine(r.body));
        }
        QCOMPARE(rows("product_queue"), products);
        QCOMPARE(rows("test_messages"), messages);
        // Others are not held back, and the client's next minute starts afresh.
        QCOMPARE(submit(0, "198.51.100.8", T0.addSecs(30)).status, 200);
        // The IPv4 address written in its IPv6-mapped form is the same client, so it meets the
        // limit already used up.
        QCOMPARE(submit(0, "::ffff:198.51.100.7", T0.addSecs(30)).status, 429);
        // Exactly 60 seconds after the first submission a new minute begins. The refused requests
        // in between did not prolong the old one.
        QCOMPARE(submit(0, "198.51.100.7", T0.addSecs(60)).status, 200);
        // Reading is never limited.
        QCOMPARE(callFrom("198.51.100.7", {}, "GET", "/projects/api", "type=news&offset=0&count=1", {},
                          T0.addSecs(61))
                     .status,
                 200);
        // Zero means no limit: 20 submissions at the same instant all pass.
        config.submitLimitPerMinute = 0;
        for (int i = 0; i < 20; ++i)
            QCOMPARE(submit(i, "198.51.100.9", T0).status, 200);
    }

    // One IPv6 client can use a whole /64, so the block counts as one client.
    void ipv6CountsByPrefix() {
        // The first two addresses differ only after the fourth group, so both count for
        // 2001:db8:1:2 and use up the limit of 2. The third is refused. The last has 3 as its
        // fourth group and starts its own count.
        config.submitLimitPerMinute = 2;
        QCOMPARE(submit(0, "2001:db8:1:2::1", T0).status, 200);
        QCOMPARE(submit(0, "2001:db8:1:2:ffff::9", T0).status, 200);
        QCOMPARE(submit(0, "2001:db8:1:2:abcd::7", T0).status, 429);
        QCOMPARE(submit(0, "2001:db8:1:3::1", T0).status, 200);
    }

    void clientAddress_data() {
        QTest::addColumn<QByteArray>("peer");
        QTest::addColumn<QByteArray>("forwardedFor");
        QTest::addColumn<QByteArray>("trusted"); // comma-separated
        QTest::addColumn<QByteArray>("client");
        // With no trusted proxies the peer itself is the client.
        QTest::newRow("no proxy") << QByteArray("203.0.113.5") << QByteArray() << QByteArray()
                                  << QByteArray("203.0.113.5");
        QTest::newRow("header from an untrusted peer is ignored")
            << QByteArray("203.0.113.5") << QByteArray("192.0.2.1") << QByteArray("10.0.0.1")
            << QByteArray("203.0.113.5");
        QTest::newRow("trusted proxy") << QByteArray("10.0.0.1") << QByteArray("192.0.2.1")
                                       << QByteArray("10.0.0.1") << QByteArray("192.0.2.1");
        QTest::newRow("client-written entries left of the proxy's are ignored")
            << QByteArray("10.0.0.1") << QByteArray("6.6.6.6, 7.7.7.7,192.0.2.1") << QByteArray("10.0.0.1")
            << QByteArray("192.0.2.1");
        QTest::newRow("a chain of trusted proxies")
            << QByteArray("10.0.0.1") << QByteArray("6.6.6.6, 192.0.2.1, 10.0.0.2")
            << QByteArray("10.0.0.1,10.0.0.2") << QByteArray("192.0.2.1");
        QTest::newRow("trusted subnet") << QByteArray("10.1.2.3") << QByteArray("192.0.2.1")
                                        << QByteArray("10.0.0.0/8") << QByteArray("192.0.2.1");
        QTest::newRow("v4-mapped peer") << QByteArray("::ffff:10.0.0.1") << QByteArray("192.0.2.1")
                                        << QByteArray("10.0.0.1") << QByteArray("192.0.2.1");
        // The result for IPv6 is the /64 block and not the address, which is the key the limit is
        // counted under.
        QTest::newRow("IPv6 client behind the proxy")
            << QByteArray("::1") << QByteArray("2001:db8:1:2:aaaa::1") << QByteArray("::1")
            << QByteArray("2001:db8:1:2::/64");
        QTest::newRow("garbage in the header") << QByteArray("10.0.0.1") << QByteArray("1.2.3.4, nonsense")
                                               << QByteArray("10.0.0.1") << QByteArray("10.0.0.1");
        // When all entries are trusted proxies there is no outside address to choose, and the peer
        // counts as the client.
        QTest::newRow("only trusted entries") << QByteArray("10.0.0.1") << QByteArray("10.0.0.2")
                                              << QByteArray("10.0.0.1,10.0.0.2") << QByteArray("10.0.0.1");
    }
    void clientAddress() {
        QFETCH(QByteArray, peer);
        QFETCH(QByteArray, forwardedFor);
        QFETCH(QByteArray, trusted);
        QFETCH(QByteArray, client);
        // Splitting an empty array gives a list with one empty entry, so the empty case needs its
        // own branch to mean no proxies at all.
        config.trustedProxies = trusted.isEmpty() ? QList<QByteArray>() : trusted.split(',');
        Request r{"POST", "/projects/norvel/sendProduct.php", {}, {}};
        r.peer = peer;
        r.forwardedFor = forwardedFor;
        QCOMPARE(ServerHandlers::clientAddress(r, config), client);
    }

    // Behind the proxy each client has its own limit, and rewriting the header does not reset one.
    void limitBehindAProxy() {
        config.submitLimitPerMinute = 2;
        config.trustedProxies = {"127.0.0.1"};
        for (int i = 0; i < 2; ++i)
            QCOMPARE(submit(0, "127.0.0.1", T0, "192.0.2.1").status, 200);
        QCOMPARE(submit(0, "127.0.0.1", T0, "192.0.2.1").status, 429);
        QCOMPARE(submit(0, "127.0.0.1", T0, "9.9.9.9, 192.0.2.1").status, 429);
        QCOMPARE(submit(0, "127.0.0.1", T0, "192.0.2.2").status, 200);
        // A client reaching the server directly cannot pose as another.
        QCOMPARE(submit(0, "192.0.2.1", T0, "192.0.2.77").status, 429);
    }

    void limiterMemoryIsBounded() {
        // Room for three clients. When it is full, a new client is refused until a window expires;
        // a client already counted is not dropped to make room.
        RateLimiter limiter(3);
        const qint64 t = T0.toMSecsSinceEpoch();
        for (const char* a : {"a", "b", "c"})
            QVERIFY(limiter.allow(a, t, 10));
        QVERIFY(!limiter.allow("d", t + 1000, 10)); // full of live windows
        QVERIFY(limiter.allow("a", t + 1000, 10));  // known clients go on
        // One window length after t the windows of a, b and c have run out, so their places can be
        // reused for d. The later call by a did not extend its window.
        QVERIFY(limiter.allow("d", t + RateLimiter::WINDOW_MS, 10));
        QVERIFY(limiter.clients() <= 3);
        // Each new client comes a full window after the previous one, so old entries can be
        // cleared as it arrives. The results are ignored on purpose; what matters is that 1000
        // names leave at most three entries.
        for (int i = 0; i < 1000; ++i)
            limiter.allow(QByteArray::number(i), t + 2 * RateLimiter::WINDOW_MS + i * RateLimiter::WINDOW_MS,
                          10);
        QVERIFY(limiter.clients() <= 3);
    }

    // Threads only count into an atomic, and the comparisons wait for the main thread. All calls
    // use the same time, so no window ends during the test.
    void limiterCountsExactlyUnderThreads() {
        RateLimiter limiter;
        std::atomic<int> allowed{0};
        const qint64 t = T0.toMSecsSinceEpoch();
        std::vector<std::thread> threads;
        // Eight threads make 16000 attempts on the shared name with a limit of 5000, so exactly
        // 5000 must pass. A lost update between reading and raising the count would let more
        // through. The thread number is captured by value because the loop changes it.
        for (int k = 0; k < 8; ++k)
            threads.emplace_back([&, k] {
                for (int i = 0; i < 2000; ++i) {
                    if (limiter.allow("shared", t, 5000)) ++allowed;
                    // Adds a new client on each step, so the table grows while other threads use
                    // it. The names do not collide because i stays below 10000: thread 1 uses
                    // 10000 to 11999. That makes 16000 clients besides the shared one.
                    limiter.allow(QByteArray::number(k * 10000 + i), t, 1);
                }
            });
        // All threads must finish before the totals are read and before the limiter they refer to
        // is destroyed.
        for (std::thread& th : threads)
            th.join();
        QCOMPARE(allowed.load(), 5000);
        QCOMPARE(limiter.clients(), qsizetype(1 + 8 * 2000));
    }

    // When the third message arrives on day 31, the first is 31 days old and is removed, while the
    // second is 11 days old and stays.
    void oldTestMessagesArePruned() {
        config.messageMaxAgeDays = 30;
        const QDateTime times[] = {T0, T0.addDays(20), T0.addDays(31)};
        for (const QDateTime& t : times)
            QCOMPARE(call("GET", "/projects/norvel/testMessage.php", "token=tok", {}, t).status, 200);
        QSqlQuery q(store->database());
        // Times are stored as ISO text of one fixed format in UTC, so sorting the text sorts by
        // time.
        QVERIFY(q.exec(QStringLiteral("SELECT received_at FROM test_messages ORDER BY received_at")));
        QStringList left;
        while (q.next())
            left.append(q.value(0).toString());
        QCOMPARE(left, (QStringList{QStringLiteral("2026-03-25T09:00:00.000Z"),
                                    QStringLiteral("2026-04-05T09:00:00.000Z")}));
        // Devices and products are never pruned.
        QCOMPARE(call("POST", "/projects/norvel/add_device2.php", {}, "token=tok", T0).status, 200);
        // On day 90 the two messages left are 70 and 59 days old and both go, which leaves the new
        // one. The device was last seen 90 days before and is still there.
        QCOMPARE(call("GET", "/projects/norvel/testMessage.php", "token=tok", {}, T0.addDays(90)).status,
                 200);
        QCOMPARE(rows("test_messages"), 1);
        QCOMPARE(rows("devices"), 1);
    }

    // The shipped content changes: one item edited, one added between the others, one file broken.
    void importMergesByKey() {
        // One row in each of the other tables, so the counts further down show that an import
        // touches the news only.
        QVERIFY(store->upsertDevice(QStringLiteral("dev"), T0));
        QVERIFY(store->addTestMessage(QStringLiteral("dev"), T0));
        QVERIFY(store->queueProduct({QStringLiteral("Сыр"), 350, 27, 24, 0}, T0));
        QList<NewsStore::News> items = NewsContent::load(fixtures()).items;
        const QList<NewsStore::News> before = feed();
        items[1].title = QStringLiteral("Сколько пить воды летом");
        // The position 0 is overwritten by the renumbering below. The last value is the key, by
        // which the import tells a new item from a known one.
        NewsStore::News added{
            0, QStringLiteral("Новое"),   QStringLiteral("текст"), QStringLiteral("apple.png"), 1,
            1, QStringLiteral("002a.txt")};
        items.insert(2, added);
        items.removeAt(4); // 004.txt no longer parses: the running feed keeps its copy
        // Positions must follow the new order after the insertion and the removal; the import
        // takes them from the items.
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i].position = int(i);
        NewsStore::ImportCounts c;
        QString error;
        QVERIFY2(store->importNews(items, &error, &c), qPrintable(error));
        QCOMPARE(c.added, 1);
        QCOMPARE(c.updated, 1);
        // These are the first and the third original item. The third moved from position 2 to 3,
        // so a change of position alone does not count as an update.
        QCOMPARE(c.unchanged, 2);
        QCOMPARE(c.kept, 1);
        const QList<NewsStore::News> after = feed();
        QStringList titles;
        for (const NewsStore::News& n : after)
            titles.append(n.title);
        // The kept item goes behind the imported ones, at position 4, and the loop below checks
        // that the numbering has no gap or repeat.
        QCOMPARE(titles, (QStringList{before[0].title, QStringLiteral("Сколько пить воды летом"),
                                      QStringLiteral("Новое"), before[2].title, before[3].title}));
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].position, i);
        QCOMPARE(rows("devices"), 1);
        QCOMPARE(rows("test_messages"), 1);
        QCOMPARE(rows("product_queue"), 1);
        // Again: nothing to do, no duplicates.
        QVERIFY(store->importNews(items, &error, &c));
        // The same counter object is passed again and reads zero, so an import sets the counts
        // afresh and does not add to the earlier ones.
        QCOMPARE(c.added + c.updated, 0);
        QCOMPARE(rows("news"), 5);
    }

    void importRefusesDuplicateKeys() {
        QList<NewsStore::News> items = NewsContent::load(fixtures()).items;
        // Two items with one key could not be told apart by a later merge, so the whole list is
        // refused and not just the second item.
        items[1].key = items[0].key;
        QString error;
        QVERIFY(!store->importNews(items, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(rows("news"), feedSize);
        // The failed import left no transaction open.
        QVERIFY(store->importNews(NewsContent::load(fixtures()).items, &error));
    }
};

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_ServerHandlers)
#include "tst_ServerHandlers.moc"
