// The server's request handling, called directly on an in-memory SQLite feed of the test content.
#include "FormCodec.h"
#include "NewsContent.h"
#include "NewsStore.h"
#include "ServerHandlers.h"

#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using ServerHandlers::Reply;
using ServerHandlers::Request;

namespace {
QString fixtures() {
    return qEnvironmentVariable("NORVEL_SERVER_FIXTURES") + QStringLiteral("/content");
}
const QDateTime T0(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

// A reply as the client reads it: drop one character in front and two behind, parse the rest.
QJsonObject clientRead(const QByteArray& body) {
    return QJsonDocument::fromJson(body.mid(1, body.size() - 3)).object();
}

bool oneLine(const QByteArray& body) {
    return body.endsWith('\n') && body.count('\n') == 1 && body.size() > 1;
}
} // namespace

class tst_ServerHandlers : public QObject {
    Q_OBJECT
    std::unique_ptr<NewsStore> store;
    ServerHandlers::Config config;
    int feedSize = 0;

    Reply call(const QByteArray& method, const QByteArray& path, const QByteArray& query,
               const QByteArray& body = {}, const QDateTime& now = T0) {
        return ServerHandlers::handle({method, path, query, body}, *store, config, now);
    }
    int rows(const char* table) {
        QSqlQuery q(store->database());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void init() {
        store = std::make_unique<NewsStore>();
        QString error;
        QVERIFY2(store->open(QStringLiteral("sqlite::memory:"), &error), qPrintable(error));
        const auto loaded = NewsContent::load(fixtures());
        QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join(u'\n')));
        QVERIFY(store->importNews(loaded.items, &error));
        feedSize = int(loaded.items.size());
        QCOMPARE(feedSize, 4);
        config = {"http://news.test:81", fixtures()};
    }

    void formCodec_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("firstValue");
        QTest::newRow("plain") << QByteArray("a=1&b=2") << true << QStringLiteral("1");
        QTest::newRow("plus is a blank") << QByteArray("a=x+y") << true << QStringLiteral("x y");
        QTest::newRow("cyrillic") << QByteArray("a=%D0%B9%D0%BE") << true << QStringLiteral("йо");
        QTest::newRow("raw utf-8") << QByteArray("a=\xD0\xB9") << true << QStringLiteral("й");
        QTest::newRow("encoded ampersand") << QByteArray("a=%26&b=2") << true << QStringLiteral("&");
        QTest::newRow("lone percent") << QByteArray("a=%") << false << QString();
        QTest::newRow("one hex digit") << QByteArray("a=%4") << false << QString();
        QTest::newRow("not hex") << QByteArray("a=%zz") << false << QString();
        QTest::newRow("bad name") << QByteArray("%g1=2") << false << QString();
        QTest::newRow("lone continuation byte") << QByteArray("a=%80") << false << QString();
        QTest::newRow("truncated sequence") << QByteArray("a=%D0") << false << QString();
        QTest::newRow("overlong slash") << QByteArray("a=%C0%AF") << false << QString();
        QTest::newRow("surrogate") << QByteArray("a=%ED%A0%80") << false << QString();
        QTest::newRow("raw invalid byte") << QByteArray("a=\xFF") << false << QString();
    }
    void formCodec() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, valid);
        QFETCH(QString, firstValue);
        const auto fields = FormCodec::parse(raw);
        QCOMPARE(fields.has_value(), valid);
        if (valid) QCOMPARE(fields->value(0).second, firstValue);
    }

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
        QTest::newRow("huge negative") << QByteArray("type=news&offset=-99999999999999999999&count=1")
                                       << QByteArray("offset must not be negative\n");
        QTest::newRow("letters") << QByteArray("type=news&offset=abc&count=1")
                                 << QByteArray("offset must be a whole number\n");
        QTest::newRow("fraction") << QByteArray("type=news&offset=1.5&count=1")
                                  << QByteArray("offset must be a whole number\n");
        QTest::newRow("blank") << QByteArray("type=news&offset=+1&count=1")
                               << QByteArray("offset must be a whole number\n");
        QTest::newRow("2^31") << QByteArray("type=news&offset=2147483648&count=1")
                              << QByteArray("offset must be at most 2147483647\n");
        QTest::newRow("2^64") << QByteArray("type=news&offset=18446744073709551616&count=1")
                              << QByteArray("offset must be at most 2147483647\n");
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
        for (const auto& item : news)
            got.append(item.toObject().value(QLatin1String("id")).toInt(-1));
        QCOMPARE(got, ids);
        if (ids.isEmpty()) QCOMPARE(r.body, QByteArray("({\"news\":[]});"));
        // The in-memory head of the feed answers exactly as the database does.
        store->setFeedCacheMs(0);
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
        for (int p = 0; p < 1040; ++p)
            if (p != 2 && p != 1023) feed.append({p, QString::number(p), {}, QStringLiteral("p.png"), 1, 1});
        QVERIFY(s.importNews(feed, &error));
        const QByteArray query =
            "type=news&offset=" + QByteArray::number(offset) + "&count=" + QByteArray::number(count);
        const QByteArray cached = ServerHandlers::news(query, s, config).body;
        s.setFeedCacheMs(0);
        QCOMPARE(cached, ServerHandlers::news(query, s, config).body);
    }

    // An edit made in the database is served once the cached head has aged.
    void feedCacheFollowsEdits() {
        store->setFeedCacheMs(0);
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
        const QJsonObject item = clientRead(r.body).value(QLatin1String("news")).toArray().at(0).toObject();
        QCOMPARE(item.value(QLatin1String("title")).toString(), title);
        QCOMPARE(item.value(QLatin1String("text")).toString(), text);
        const QString address = item.value(QLatin1String("image")).toString();
        QCOMPARE(QUrl(address).toString(QUrl::PrettyDecoded),
                 QStringLiteral("http://news.test:81/projects/news/") + picture);
        QVERIFY2(!address.contains(u' '), qPrintable(address));
        QImageReader reader(fixtures() + QStringLiteral("/news/pictures/") + picture);
        const QSize size = reader.size();
        QVERIFY(size.isValid());
        QCOMPARE(item.value(QLatin1String("width")).toInt(), size.width());
        QCOMPARE(item.value(QLatin1String("height")).toInt(), size.height());
        // The address handed out is one this server serves.
        const Reply file = call("GET", QUrl(address).path(QUrl::FullyEncoded).toUtf8(), {});
        QCOMPARE(file.status, 200);
        QCOMPARE(QImageReader::imageFormat(fixtures() + QStringLiteral("/news/pictures/") + picture),
                 picture.endsWith(QLatin1String(".jpg")) ? QByteArray("jpeg") : QByteArray("png"));
        QCOMPARE(file.contentType, picture.endsWith(QLatin1String(".jpg")) ? QByteArray("image/jpeg")
                                                                           : QByteArray("image/png"));
    }

    void jsonEscaping() {
        QString error;
        NewsStore s;
        QVERIFY(s.open(QStringLiteral("sqlite::memory:"), &error));
        const QString nasty = QStringLiteral("\"quoted\" \\ back\ttab\x01 </script> ё");
        QVERIFY(s.importNews({{0, nasty, nasty, QStringLiteral("a\"b.png"), 10, 20}}, &error));
        const Reply r = ServerHandlers::news("type=news&offset=0&count=1", s, config);
        const QJsonObject item = clientRead(r.body).value(QLatin1String("news")).toArray().at(0).toObject();
        QCOMPARE(item.value(QLatin1String("title")).toString(), nasty);
        QCOMPARE(item.value(QLatin1String("text")).toString(), nasty);
        QCOMPARE(item.value(QLatin1String("image")).toString(),
                 QStringLiteral("http://news.test:81/projects/news/a%22b.png"));
    }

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
        body += QByteArray(ServerHandlers::MAX_BODY - body.size(), 'a');
        QCOMPARE(body.size(), ServerHandlers::MAX_BODY);
        const Reply atCap = call(method, path, "type=news&offset=0&count=1", body);
        QVERIFY(atCap.status != 413);
        const Reply over = call(method, path, "type=news&offset=0&count=1", body + '%');
        QCOMPARE(over.status, 413);
        QVERIFY(oneLine(over.body));
        QCOMPARE(rows("product_queue"), method == "POST" ? 1 : 0);
    }

    void productRejects_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no name") << QByteArray("kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("empty name") << QByteArray("name=&kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("201 characters")
            << "name=" + QByteArray("%D1%8B").repeated(201) + "&kkal=1&fat=1&prot=1&carb=1";
        QTest::newRow("control character") << QByteArray("name=a%00b&kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("name twice") << QByteArray("name=a&name=b&kkal=1&fat=1&prot=1&carb=1");
        QTest::newRow("kkal missing") << QByteArray("name=a&fat=1&prot=1&carb=1");
        QTest::newRow("kkal text") << QByteArray("name=a&kkal=abc&fat=1&prot=1&carb=1");
        QTest::newRow("kkal nan") << QByteArray("name=a&kkal=nan&fat=1&prot=1&carb=1");
        QTest::newRow("fat inf") << QByteArray("name=a&kkal=1&fat=inf&prot=1&carb=1");
        QTest::newRow("prot negative") << QByteArray("name=a&kkal=1&fat=1&prot=-2&carb=1");
        QTest::newRow("carb too big for a double") << QByteArray("name=a&kkal=1&fat=1&prot=1&carb=1e999");
        QTest::newRow("malformed") << QByteArray("name=%zz&kkal=1&fat=1&prot=1&carb=1");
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
        QTest::newRow("two blanks") << QStringLiteral("  ");
        QTest::newRow("200 characters") << QString(200, QChar(0x44B));
        QTest::newRow("200 characters outside the BMP")
            << QString::fromUcs4(std::u32string(200, U'🍎').data(), 200);
        QTest::newRow("drop table") << QStringLiteral("'); DROP TABLE news; --");
        QTest::newRow("or 1=1") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("stacked") << QStringLiteral("a\"; DELETE FROM devices; --");
    }
    void productStoredVerbatim() {
        QFETCH(QString, name);
        const QByteArray body = "kkal=220&fat=10&prot=15.5&carb=20&name=" + QUrl::toPercentEncoding(name);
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
        QCOMPARE(QDateTime::fromString(q.value(5).toString(), Qt::ISODateWithMs), at);
        QVERIFY(!q.next());
        QCOMPARE(rows("news"), feedSize);
    }

    void devicesUpsert() {
        const QByteArray token = "dGVzdA:APA91b-x_y";
        const QDateTime later = T0.addSecs(3600);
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
        QCOMPARE(call("POST", "/projects/norvel/remove_device.php", {}, "token=" + token).status, 200);
        QCOMPARE(rows("devices"), 1);
    }

    void tokenRejects_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("form");
        const QList<QByteArray> bad = {"",
                                       "token=",
                                       "token=a+b",
                                       "token=%0A",
                                       "token=%D0%B9",
                                       "token=%zz",
                                       "token=a&token=b",
                                       "token=" + QByteArray(4097, 'a')};
        for (const QByteArray& form : bad) {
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
        const Reply r =
            call(method, "/projects/norvel/" + script, get ? form : QByteArray(), get ? QByteArray() : form);
        QCOMPARE(r.status, 400);
        QVERIFY(oneLine(r.body));
        QCOMPARE(rows("devices"), 0);
        QCOMPARE(rows("test_messages"), 0);
    }

    void testMessageRecorded() {
        const QByteArray token = "fcm:APA91bH-1_2";
        QCOMPARE(call("GET", "/projects/norvel/testMessage.php", "token=" + token).status, 200);
        QSqlQuery q(store->database());
        QVERIFY(q.exec(QStringLiteral("SELECT token, received_at FROM test_messages")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString::fromLatin1(token));
        QCOMPARE(QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs), T0);
    }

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
        QTest::newRow("folder") << "/recipes/" + folder << 404 << QByteArray();
        QTest::newRow("dot dot") << QByteArray("/recipes/../news/items/001.txt") << 404 << QByteArray();
        QTest::newRow("encoded dot dot")
            << QByteArray("/recipes/%2e%2e/news/items/001.txt") << 404 << QByteArray();
        QTest::newRow("encoded slashes")
            << "/recipes/" + folder + "%2F..%2F..%2Fnews%2Fitems%2F001.txt" << 404 << QByteArray();
        QTest::newRow("pictures to items")
            << QByteArray("/projects/news/..%2Fitems%2F001.txt") << 404 << QByteArray();
        QTest::newRow("backslash") << QByteArray("/projects/news/..%5Citems%5C001.txt") << 404
                                   << QByteArray();
        QTest::newRow("double slash") << QByteArray("/recipes//etc/passwd") << 404 << QByteArray();
        QTest::newRow("malformed") << QByteArray("/recipes/%zz") << 404 << QByteArray();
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
            QCOMPARE(r.body, QByteArray("not found\n"));
        }
    }

    // A link inside the served folder that points outside it is not followed out.
    void symlinkOutOfRoot() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("recipes/a"))));
        QFile secret(dir.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        QVERIFY(QFile::link(secret.fileName(), dir.filePath(QStringLiteral("recipes/a/page.htm"))));
        QCOMPARE(ServerHandlers::staticFile(dir.filePath(QStringLiteral("recipes")), "a/page.htm").status,
                 404);
    }

    void contentParsing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf and trailing blank lines")
            << QStringLiteral("T\r\np.png\r\n\r\nA\r\nB\r\n\r\n\r\nC\r\n\r\n") << true
            << QStringLiteral("A B<br>C");
        QTest::newRow("several empty lines between paragraphs")
            << QStringLiteral("T\np.png\n\nA\n\n\n\nB") << true << QStringLiteral("A<br>B");
        QTest::newRow("no body") << QStringLiteral("T\np.png\n") << true << QString();
        QTest::newRow("no title") << QStringLiteral("\np.png\n\nA") << false << QString();
        QTest::newRow("no picture") << QStringLiteral("T\n\n\nA") << false << QString();
        QTest::newRow("picture with a path") << QStringLiteral("T\n../p.png\n\nA") << false << QString();
    }
    void contentParsing() {
        QFETCH(QString, file);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        QString why;
        const auto item = NewsContent::parseItem(file, &why);
        QCOMPARE(item.has_value(), valid);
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

    void pictureSizeAgreesWithQt_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : QDir(fixtures() + QStringLiteral("/news/pictures")).entryList(QDir::Files))
            QTest::newRow(qPrintable(f)) << fixtures() + QStringLiteral("/news/pictures/") + f;
    }
    void pictureSizeAgreesWithQt() {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(NewsContent::pictureSize(f.readAll()), QImageReader(file).size());
    }

    void importOnlyIntoAnEmptyFeed() {
        QString error;
        QVERIFY(!store->importNews(
            {{0, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z.png"), 1, 1}}, &error));
        QCOMPARE(rows("news"), feedSize);
    }
};

QTEST_GUILESS_MAIN(tst_ServerHandlers)
#include "tst_ServerHandlers.moc"
