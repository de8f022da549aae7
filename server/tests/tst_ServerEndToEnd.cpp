// The real norvel-server over loopback: feed, submissions, static files, delays, access log, SIGTERM.
// With NORVEL_TEST_DB set (a postgresql:// URL) the same test runs against that database.
#include "ReferenceServer.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>
#include <csignal>

namespace {
// The environment is read on each call. With the variable unset the path is just "/content", at
// the root of the file system.
QString fixtures() {
    return qEnvironmentVariable("NORVEL_SERVER_FIXTURES") + QStringLiteral("/content");
}

// What a test sees of one reply. A default Answer means none arrived in time or it could not be
// parsed; finished with status 0 means the request ended without any HTTP status, as when the
// connection is dropped.
struct Answer {
    int status = 0;
    QByteArray type, body;
    bool finished = false;
};
} // namespace

// Each test, and each data row of a test, runs as init(), the test itself, then cleanup(). init()
// picks the database, the test starts a server on it, the helpers send requests and read the
// tables directly, and cleanup() drops the server and the "check" connection so that nothing
// carries over to the next run.
class tst_ServerEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Set by init() before each test and given both to the server and to db(), so the checks read
    // the very tables the server writes.
    QString dbUrl;
    // Shared by all the tests. Qt runs at most six HTTP/1.1 requests to one host and port at a
    // time, which is as many as feedOverLoopback() sends together.
    QNetworkAccessManager nam;
    // Empty until a test starts one, and emptied again by cleanup(). Tests that need other options
    // build it themselves instead of calling startServer().
    std::unique_ptr<ReferenceServer> server;

    // Returns void because QVERIFY2 leaves the function with a bare return on failure. env reaches
    // the server process, which is how a test switches on hooks such as the reply delays.
    void startServer(const QProcessEnvironment& env = {}) {
        server =
            std::make_unique<ReferenceServer>(env, fixtures(), QStringList{QStringLiteral("--db"), dbUrl});
        QVERIFY2(server->isRunning(), qPrintable(server->failure()));
    }

    // Waits for every reply, with a guard so a hang fails instead of blocking the run.
    QList<Answer> wait(const QList<QNetworkReply*>& replies, QList<int>* finishOrder = nullptr) {
        // Sized in advance so each reply is stored under the index of its request, whatever order
        // the replies arrive in.
        QList<Answer> answers(replies.size());
        int left = int(replies.size());
        QEventLoop loop;
        for (int i = 0; i < replies.size(); ++i) {
            // The loop is also the context object of the connection. When this function returns
            // after the guard fired, the loop is destroyed and the connection goes with it, so a
            // late reply cannot write into locals that no longer exist.
            connect(replies[i], &QNetworkReply::finished, &loop, [&, i] {
                QNetworkReply* r = replies[i];
                // The status attribute is missing when no HTTP response came, and toInt() then
                // gives 0. The body has to be read here, before the reply is handed to
                // deleteLater().
                answers[i] = {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                              r->header(QNetworkRequest::ContentTypeHeader).toByteArray(), r->readAll(),
                              true};
                // Records request indexes in order of completion: if the third request ends first,
                // the list starts with 2.
                if (finishOrder) finishOrder->append(i);
                r->deleteLater();
                if (--left == 0) loop.quit();
            });
        }
        // After 20 seconds the loop ends even with replies outstanding. Their answers keep
        // finished == false, which is what the tests check. The timer is tied to the loop too, so
        // it cannot fire once this call is over.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // With an empty list no reply would ever end the loop, and the call would sit there until
        // the guard fired.
        if (left > 0) loop.exec();
        return answers;
    }
    // Blocks until the reply is in. The address passes through QUrl, which encodes spaces and
    // Cyrillic letters and repairs stray percent signs; use rawGet() where the exact bytes matter.
    Answer get(const QString& pathAndQuery) {
        return wait({nam.get(QNetworkRequest(QUrl(server->baseUrl() + pathAndQuery)))}).value(0);
    }
    // The form goes out unchanged, so callers encode the values themselves and can also send a
    // malformed body such as "name=%zz".
    Answer post(const QString& path, const QByteArray& form) {
        QNetworkRequest request(QUrl(server->baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return wait({nam.post(request, form)}).value(0);
    }
    // One request written byte for byte, as a client that does not tidy its address would send it.
    Answer rawGet(const QByteArray& target) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, QUrl(server->baseUrl()).port());
        if (!s.waitForConnected(5000)) return {};
        // The target is spliced in unencoded. "Connection: close" makes the server end the
        // connection after its reply, and that is how the loop below knows the reply is complete.
        s.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray all;
        // Ends when the server closes or stays silent for 5 seconds. Bytes that came in together
        // with the close are still in the socket's buffer, so the readAll() after the loop is
        // needed.
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(5000))
            all += s.readAll();
        all += s.readAll();
        const qsizetype split = all.indexOf("\r\n\r\n");
        // Without a full header block the default Answer is returned, and the caller's check of
        // finished fails.
        if (!all.startsWith("HTTP/1.1 ") || split < 0) return {};
        // "HTTP/1.1 " is 9 characters, so in "HTTP/1.1 400 Bad Request" the three from position 9
        // are "400". The body is whatever follows the blank line, with no decoding of chunks, and
        // the content type is left empty.
        return {all.mid(9, 3).toInt(), {}, all.mid(split + 4), true};
    }
    // Returns a request still under way, so several can run at once. Pass it to wait(), which also
    // disposes of it.
    QNetworkReply* news(int offset) {
        return nam.get(QNetworkRequest(QUrl(
            server->baseUrl() + QStringLiteral("/projects/api?type=news&offset=%1&count=1").arg(offset))));
    }
    // The feed wraps its JSON as "(...);". Dropping one character in front and two at the end
    // leaves the object: the 14 bytes of ({"news":[]}); become the 11 of {"news":[]}. An empty
    // list gives an empty object, not an error, so callers read the id with toInt(-1) to tell "no
    // item" from id 0.
    static QJsonObject item(const QByteArray& body) {
        return QJsonDocument::fromJson(body.mid(1, body.size() - 3))
            .object()
            .value(QLatin1String("news"))
            .toArray()
            .at(0)
            .toObject();
    }
    QSqlDatabase db() { return testDatabase(dbUrl, QStringLiteral("check")); }
    // Every value is returned as text, so one expected list fits both databases whatever type
    // their drivers report: a count of four is "4". A failed query logs its error and gives no
    // rows.
    QList<QStringList> select(const QString& sql) {
        QSqlQuery q(db());
        if (!q.exec(sql)) qWarning() << q.lastError().text();
        QList<QStringList> out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i).toString());
            out.append(row);
        }
        return out;
    }

private slots:
    void initTestCase() {
        const QString url = qEnvironmentVariable("NORVEL_TEST_DB");
        qInfo("database: %s", url.isEmpty() ? "SQLite (a fresh file per test)" : qPrintable(url));
    }
    // Qt Test calls this before every data row as well, so each row of a data-driven test starts
    // from its own empty database. Tests rely on that when they compare whole tables.
    void init() {
        static int serial = 0;
        dbUrl = qEnvironmentVariable("NORVEL_TEST_DB");
        if (dbUrl.isEmpty()) {
            // The counter is static and raised before use, so the files are e2e-1.sqlite,
            // e2e-2.sqlite and so on, all in the temporary folder that goes away with the test
            // object.
            dbUrl = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("e2e-%1.sqlite").arg(++serial));
        } else {
            // A fresh schema per test: the server creates it and imports the content again.
            for (const char* t : {"news", "devices", "test_messages", "product_queue"})
                QSqlQuery(db()).exec(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(t));
        }
    }
    // Qt Test runs this after a failed or skipped test too, so a server left by an early return is
    // still dropped.
    void cleanup() {
        server.reset();
        // The connection exists only if something called db(). Qt wants no handle in use when a
        // connection is removed, so the temporary handle that closes it is gone by the end of its
        // own statement, before removeDatabase().
        if (QSqlDatabase::contains(QStringLiteral("check"))) {
            QSqlDatabase::database(QStringLiteral("check")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("check"));
        }
    }

    // Sends six requests at once: offsets 0 to 3 are the four fixture items, 4 and 5 lie past the
    // end.
    void feedOverLoopback() {
        startServer();
        QList<QNetworkReply*> replies;
        for (int offset = 0; offset <= 5; ++offset)
            replies.append(news(offset));
        const QList<Answer> answers = wait(replies);
        for (int offset = 0; offset <= 5; ++offset) {
            const Answer& a = answers[offset];
            QVERIFY(a.finished);
            QCOMPARE(a.status, 200);
            QCOMPARE(a.type, QByteArray("text/plain; charset=utf-8"));
            QVERIFY(a.body.startsWith('(') && a.body.endsWith(");"));
            const QJsonObject it = item(a.body);
            // Item ids equal their offsets in the fixtures. The -1 default matters at offset 0,
            // where a missing id would otherwise read as 0 and pass.
            if (offset < 4) {
                QCOMPARE(it.value(QLatin1String("id")).toInt(-1), offset);
                // The picture address points back at this server and is served.
                const QUrl picture(it.value(QLatin1String("image")).toString());
                // Without its path the address is only scheme, host and port, the same form as
                // baseUrl(). A wrong port or a path prefix in the picture address would show up
                // here.
                QCOMPARE(picture.toString(QUrl::RemovePath), server->baseUrl());
                const Answer p = get(picture.path(QUrl::FullyEncoded));
                QCOMPARE(p.status, 200);
                QVERIFY(p.type.startsWith("image/"));
            } else {
                // Reading past the end is a normal 200 answer with an empty list, not an error.
                QVERIFY(it.isEmpty());
                QCOMPARE(a.body, QByteArray("({\"news\":[]});"));
            }
        }
        // Both values sit just outside the accepted range: -1 below the first offset, 11 one above
        // the largest count.
        QCOMPARE(get(QStringLiteral("/projects/api?type=news&offset=-1&count=1")).status, 400);
        QCOMPARE(get(QStringLiteral("/projects/api?type=news&offset=0&count=11")).body,
                 QByteArray("count must be a whole number from 1 to 10\n"));
    }

    // The given base has a path of its own and a trailing slash. The result must keep "/base",
    // join with a single slash and encode the space in "water glass.png" as %20.
    void publicUrlInPictureAddresses() {
        server = std::make_unique<ReferenceServer>(QProcessEnvironment(), fixtures(),
                                                   QStringList{QStringLiteral("--db"), dbUrl,
                                                               QStringLiteral("--public-url"),
                                                               QStringLiteral("https://cdn.test/base/")});
        QVERIFY2(server->isRunning(), qPrintable(server->failure()));
        const Answer a = wait({news(1)}).value(0);
        QCOMPARE(item(a.body).value(QLatin1String("image")).toString(),
                 QStringLiteral("https://cdn.test/base/projects/news/water%20glass.png"));
    }

    // Each row has one fault. Port 70000 is above 65535; "localhost:0" has a valid port, so only
    // the name can be refused; the database row listens on a valid address, which leaves the mysql
    // scheme as the cause.
    void badCommandLines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--port"), QStringLiteral("1")};
        QTest::newRow("missing value") << QStringList{QStringLiteral("--listen")};
        QTest::newRow("no port") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1")};
        QTest::newRow("port too big")
            << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:70000")};
        QTest::newRow("host name") << QStringList{QStringLiteral("--listen"), QStringLiteral("localhost:0")};
        QTest::newRow("unknown database")
            << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--db"),
                           QStringLiteral("mysql://x@y/z")};
    }
    void badCommandLines() {
        QFETCH(QStringList, args);
        QProcess p;
        p.start(ReferenceServer::program(), args);
        QVERIFY(p.waitForFinished(10000));
        // A crashed process may report a non-zero code too, so the kind of exit is checked before
        // the code.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        QVERIFY(p.readAllStandardOutput().isEmpty()); // never claims to be listening
        QVERIFY(p.readAllStandardError().startsWith("norvel-server: "));
    }

    // The version pattern is anchored at both ends, so that output must be a single line such as
    // "norvel-server 1.2". The help pattern fixes only the start and requires the --workers option
    // somewhere later.
    void versionAndHelp_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("version") << QStringLiteral("--version")
                                 << QStringLiteral("^norvel-server \\d+\\.\\d+\n$");
        QTest::newRow("help") << QStringLiteral("--help")
                              << QStringLiteral("^usage: norvel-server .*--workers N");
    }
    void versionAndHelp() {
        QFETCH(QString, option);
        QFETCH(QString, pattern);
        QProcess p;
        p.start(ReferenceServer::program(), {option});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Help text runs over several lines, and the dot has to match line ends for ".*" to get
        // from "usage:" to "--workers N".
        QVERIFY2(
            QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(out).hasMatch(),
            qPrintable(out));
        QVERIFY(p.readAllStandardError().isEmpty());
    }

    // A command line that cannot run is refused with status 2 before a database is created.
    void badCommandLinesWriteNothing_data() {
        // These arguments are added to a command line that is valid without them, so each row's
        // refusal comes from its own addition.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--colour")};
        QTest::newRow("missing content folder")
            << QStringList{QStringLiteral("--content"), dir.filePath(QStringLiteral("no-such-folder"))};
        QTest::newRow("workers not a number")
            << QStringList{QStringLiteral("--workers"), QStringLiteral("many")};
        QTest::newRow("no workers") << QStringList{QStringLiteral("--workers"), QStringLiteral("0")};
        QTest::newRow("negative timeout")
            << QStringList{QStringLiteral("--idle-timeout"), QStringLiteral("-1")};
        QTest::newRow("submit limit not a number")
            << QStringList{QStringLiteral("--submit-limit"), QStringLiteral("x")};
    }
    void badCommandLinesWriteNothing() {
        QFETCH(QStringList, args);
        // All rows share this name. That works because each of them requires the file to be absent
        // at the end.
        const QString file = dir.filePath(QStringLiteral("never.sqlite"));
        QProcess p;
        p.start(ReferenceServer::program(),
                QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--db"),
                            QStringLiteral("sqlite:") + file} +
                    args);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Status 2 stands for a command line that cannot be used; portInUseFoundFirst() expects 1
        // for a start that fails later, at listening.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QVERIFY(p.readAllStandardError().startsWith("norvel-server: "));
        QVERIFY(!QFileInfo::exists(file));
    }

    // A second server on a port in use stops before it creates or fills its database.
    void portInUseFoundFirst() {
        startServer();
        const QString file = dir.filePath(QStringLiteral("second.sqlite"));
        QProcess p;
        // Everything except the port is usable, including the content folder, so the taken port is
        // the only reason to stop. The database path is new, and its absence afterwards shows that
        // listening was tried first.
        p.start(ReferenceServer::program(),
                {QStringLiteral("--listen"),
                 QStringLiteral("127.0.0.1:%1").arg(QUrl(server->baseUrl()).port()), QStringLiteral("--db"),
                 QStringLiteral("sqlite:") + file, QStringLiteral("--content"), fixtures()});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().startsWith("norvel-server: cannot listen"));
        QVERIFY(!QFileInfo::exists(file));
    }

    // SIGHUP opens the access log again under its name, as logrotate needs; the server goes on.
    void hangupReopensAccessLog() {
        const QString log = dir.filePath(QStringLiteral("access.log"));
        server = std::make_unique<ReferenceServer>(
            QProcessEnvironment(), fixtures(),
            QStringList{QStringLiteral("--db"), dbUrl, QStringLiteral("--access-log"), log});
        QVERIFY2(server->isRunning(), qPrintable(server->failure()));
        QCOMPARE(get(QStringLiteral("/before")).status, 404);
        // The line is written just after the reply; rotation starts once it is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 5000);
        // A process keeps writing to an open file after it is renamed, so until the signal arrives
        // the server's lines would still go to access.log.1.
        QVERIFY(QFile::rename(log, log + QStringLiteral(".1")));
        QVERIFY(::kill(pid_t(server->process().processId()), SIGHUP) == 0);
        // The next request must wait for the new file to appear, otherwise its line could still
        // land in the old one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(log), 5000);
        QCOMPARE(get(QStringLiteral("/after")).status, 404);
        // Stopping first makes sure that both files are complete before their lines are counted.
        QCOMPARE(server->stop(5000), 0);
        // Splitting gives one piece more than there are line ends: "a\n" becomes "a" and an empty
        // piece, so 2 - 1 = 1 line. An empty file counts 0 and one that cannot be opened -1, which
        // keeps the two apart.
        auto lines = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n').size() - 1 : -1;
        };
        QCOMPARE(lines(log + QStringLiteral(".1")), 1);
        QCOMPARE(lines(log), 1);
        QFile after(log);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll().contains("\"GET /after HTTP/1.1\" 404"));
        QVERIFY(server->accessLog().isEmpty()); // nothing on standard output but the first line
    }

    // SIGHUP imports the content folder again: items added since the start are served.
    void hangupImportsContent() {
        QTemporaryDir content;
        // The server starts with the pictures in place but no items, so the feed is empty until
        // the item files are copied in.
        QVERIFY(QDir().mkpath(content.filePath(QStringLiteral("news/items"))));
        QVERIFY(QDir().mkpath(content.filePath(QStringLiteral("news/pictures"))));
        const QDir from(fixtures() + QStringLiteral("/news/pictures"));
        for (const QString& name : from.entryList(QDir::Files))
            QVERIFY(
                QFile::copy(from.filePath(name), content.filePath(QStringLiteral("news/pictures/") + name)));
        QProcessEnvironment env;
        env.insert(QStringLiteral("NORVEL_SERVER_FEED_CACHE_MS"), QStringLiteral("0"));
        server = std::make_unique<ReferenceServer>(env, content.path(),
                                                   QStringList{QStringLiteral("--db"), dbUrl});
        QVERIFY2(server->isRunning(), qPrintable(server->failure()));
        const QString first = QStringLiteral("/projects/api?type=news&offset=0&count=1");
        // Confirms the empty start. Without it, an item seen later would not prove that the signal
        // brought it in.
        QCOMPARE(get(first).body, QByteArray("({\"news\":[]});"));
        const QDir items(fixtures() + QStringLiteral("/news/items"));
        for (const QString& name : items.entryList(QDir::Files))
            QVERIFY(
                QFile::copy(items.filePath(name), content.filePath(QStringLiteral("news/items/") + name)));
        QVERIFY(::kill(pid_t(server->process().processId()), SIGHUP) == 0);
        // The whole expression runs again on each try, so a new request goes out every time. While
        // the feed is still empty the id reads as -1, which cannot be mistaken for the expected 0.
        QTRY_COMPARE_WITH_TIMEOUT(item(get(first).body).value(QLatin1String("id")).toInt(-1), 0, 5000);
        // The content folder is a local of this test and is deleted on return, before cleanup()
        // runs, so the server is stopped while the folder still exists.
        QCOMPARE(server->stop(5000), 0);
    }

    // Under the usual open-file limit, connections that only wait cannot lock new clients out.
    void openFileLimitKeepsServing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("cap from the limit") << QStringList();
        // Accepting fails for want of descriptors before the cap is reached.
        QTest::newRow("cap past the limit")
            << QStringList{QStringLiteral("--max-connections"), QStringLiteral("1000")};
    }
    void openFileLimitKeepsServing() {
        QFETCH(QStringList, args);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers' runtime opens files of its own to check a call and dies when none is left.
        if (!args.isEmpty()) QSKIP("descriptors run out on purpose here, which the sanitizers cannot bear");
#endif
        QProcess p;
        // Soft and hard limit are both set to 64, so the server cannot raise its own limit.
        // prlimit replaces itself with the server, which means that p is the server process and
        // terminate() below reaches it directly.
        p.start(QStringLiteral("prlimit"),
                QStringList{QStringLiteral("--nofile=64:64"), ReferenceServer::program(),
                            QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--db"),
                            dbUrl, QStringLiteral("--content"), fixtures(), QStringLiteral("--workers"),
                            QStringLiteral("2")} +
                    args);
        if (!p.waitForStarted(5000)) QSKIP("prlimit is not installed");
        QVERIFY(p.waitForReadyRead(15000));
        // Port 0 lets the system choose a free port, so the first line of output is the only place
        // to learn it. "listening on " is 13 characters, and the address is what follows.
        const QByteArray first = p.readLine().trimmed();
        QVERIFY2(first.startsWith("listening on "), first.constData());
        const QUrl base(QString::fromLatin1(first.mid(13)));
        // Keeps the sockets open until the test returns. They are held by pointer because a
        // QTcpSocket can be neither copied nor moved.
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        // 100 connections are more than 64 descriptors can hold. Connecting can still succeed for
        // those the server has not accepted, since the kernel completes the handshake and queues
        // them.
        for (int i = 0; i < 100; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, quint16(base.port()));
            QVERIFY(idle.back()->waitForConnected(5000));
        }
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(base.port()));
        QVERIFY(s.waitForConnected(5000));
        // The client that comes after the hundred idle ones must still get a real feed reply, not
        // just a connection.
        s.write(
            "GET /projects/api?type=news&offset=0&count=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QByteArray reply;
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(5000))
            reply += s.readAll();
        reply += s.readAll();
        QVERIFY2(reply.startsWith("HTTP/1.1 200 "), reply.left(80).constData());
        // The idle sockets are still held here, so this also shows that waiting connections do not
        // keep the server from ending cleanly on SIGTERM.
        p.terminate();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
    }

    void submissionsAreStored() {
        startServer();
        // A name that would end the SQL string and drop a table if it were pasted into a
        // statement. The checks below want it stored character for character and the four news
        // rows still there.
        const QString name = QStringLiteral("'); DROP TABLE news; --");
        const QByteArray body = "name=" + QUrl::toPercentEncoding(name) + "&kkal=220&fat=10&prot=15&carb=20";
        QCOMPARE(post(QStringLiteral("/projects/norvel/sendProduct.php"), body).status, 200);
        // Refused for its malformed name. The check of product_queue expects exactly one row, so
        // this request must leave nothing behind.
        QCOMPARE(
            post(QStringLiteral("/projects/norvel/sendProduct.php"), "name=%zz&kkal=1&fat=1&prot=1&carb=1")
                .status,
            400);
        QCOMPARE(post(QStringLiteral("/projects/norvel/add_device2.php"), "token=abc:DEF-1").body,
                 QByteArray("saved\n"));
        // Sending the same token again succeeds as well, yet devices must hold it only once.
        QCOMPARE(post(QStringLiteral("/projects/norvel/add_device2.php"), "token=abc:DEF-1").status, 200);
        QCOMPARE(get(QStringLiteral("/projects/norvel/testMessage.php?token=abc:DEF-1")).status, 200);

        QCOMPARE(select(QStringLiteral("SELECT name, kkal, fat, prot, carb FROM product_queue")),
                 (QList<QStringList>{{name, QStringLiteral("220"), QStringLiteral("10"), QStringLiteral("15"),
                                      QStringLiteral("20")}}));
        QCOMPARE(select(QStringLiteral("SELECT token FROM devices")),
                 (QList<QStringList>{{QStringLiteral("abc:DEF-1")}}));
        QCOMPARE(select(QStringLiteral("SELECT token FROM test_messages")),
                 (QList<QStringList>{{QStringLiteral("abc:DEF-1")}}));
        QCOMPARE(select(QStringLiteral("SELECT COUNT(*) FROM news")),
                 (QList<QStringList>{{QStringLiteral("4")}}));
    }

    void oversizedBodyIsRefused() {
        startServer();
        // The product fields are complete and valid, so size is the only ground for refusal: the
        // padding alone is 71680 bytes against a limit of 65536.
        const Answer a = post(QStringLiteral("/projects/norvel/sendProduct.php"),
                              "name=x&kkal=1&fat=1&prot=1&carb=1&pad=" + QByteArray(70 * 1024, 'a'));
        QCOMPARE(a.status, 413);
        QCOMPARE(a.body, QByteArray("request body larger than 64 KiB\n"));
        QCOMPARE(select(QStringLiteral("SELECT COUNT(*) FROM product_queue")),
                 (QList<QStringList>{{QStringLiteral("0")}}));
    }

    // A client streaming far past the limit is cut off before the server buffers it all, and the
    // server goes on serving.
    void endlessBodyIsCutOff() {
        startServer();
        QNetworkRequest request(QUrl(server->baseUrl() + QStringLiteral("/projects/norvel/sendProduct.php")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // 8 << 20 is 8 MiB, 128 times the 64 KiB limit, so the client is still sending when the
        // server gives up on it.
        const Answer a =
            wait({nam.post(request, "name=x&kkal=1&fat=1&prot=1&carb=1&pad=" + QByteArray(8 << 20, 'a'))})
                .value(0);
        QVERIFY(a.finished);
        // If the server closes while the client is still writing, the client may see a broken
        // connection before it reads the 413, which gives status 0. Both are accepted here; the
        // access log below is what settles that the server answered 413.
        QVERIFY2(a.status == 413 || a.status == 0, qPrintable(QString::number(a.status)));
        QCOMPARE(get(QStringLiteral("/projects/api?type=news&offset=0&count=1")).status, 200);
        // This request is logged with "-" in place of its request line. It is the first entry
        // because the feed request was sent only after it had ended.
        QVERIFY(server->accessLog().first().contains(QLatin1String("\"-\" 413")));
        QCOMPARE(select(QStringLiteral("SELECT COUNT(*) FROM product_queue")),
                 (QList<QStringList>{{QStringLiteral("0")}}));
    }

    // The query reaches the handlers as the client sent it: an address that is not valid form
    // encoding is refused, not repaired on the way in, and the access log shows it as sent.
    void queryAsSent_data() {
        // The last column lists the tokens that test_messages must hold afterwards; a refused
        // request stores none.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("stored");
        const QByteArray test = "/projects/norvel/testMessage.php?token=";
        QTest::newRow("token, percent and letters")
            << test + "a%zz" << 400 << QByteArray("malformed form encoding\n") << QStringList();
        QTest::newRow("token, percent at the end")
            << test + "a%4" << 400 << QByteArray("malformed form encoding\n") << QStringList();
        // Must be decoded exactly once: "a%25zz" becomes "a%zz". A second decoding would meet the
        // invalid "%zz".
        QTest::newRow("token, encoded percent")
            << test + "a%25zz" << 200 << QByteArray("recorded\n") << QStringList{QStringLiteral("a%zz")};
        QTest::newRow("news, bad offset encoding")
            << QByteArray("/projects/api?type=news&offset=%zz&count=1") << 400
            << QByteArray("malformed query encoding\n") << QStringList();
        // The parameters the feed needs are all fine here. One bad escape in an extra parameter is
        // enough to refuse the whole query.
        QTest::newRow("news, bad extra parameter")
            << QByteArray("/projects/api?type=news&offset=0&count=1&x=%zz") << 400
            << QByteArray("malformed query encoding\n") << QStringList();
        // The byte 0xFF never occurs in UTF-8. It goes out raw, not as "%FF".
        QTest::newRow("news, raw byte that is not utf-8")
            << QByteArray("/projects/api?type=news&offset=0&count=1&x=\xFF") << 400
            << QByteArray("malformed query encoding\n") << QStringList();
    }
    void queryAsSent() {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, stored);
        startServer();
        // get() will not do here, because QUrl would rewrite a stray percent sign before sending
        // it.
        const Answer a = rawGet(target);
        QVERIFY(a.finished);
        QCOMPARE(a.status, status);
        QCOMPARE(a.body, body);
        QList<QStringList> rows;
        // select() gives a list of rows, so each expected token becomes a row with one column.
        for (const QString& t : stored)
            rows.append({t});
        QCOMPARE(select(QStringLiteral("SELECT token FROM test_messages")), rows);
        QCOMPARE(server->stop(5000), 0);
        QByteArray logged = target;
        // The log writes the raw byte as the four characters \xff. The other targets contain no
        // such byte and must appear exactly as sent.
        logged.replace("\xFF", "\\xff");
        QCOMPARE(server->requests().value(0).target, logged);
    }

    void recipePageWithCyrillicFolder() {
        startServer();
        // The address travels as percent-encoded UTF-8, so the server has to decode it to find the
        // folder and the file.
        const Answer page = get(QStringLiteral("/recipes/Суп из тыквы/суп.htm"));
        QCOMPARE(page.status, 200);
        QCOMPARE(page.type, QByteArray("text/html; charset=utf-8"));
        QVERIFY(page.body.contains("Суп из тыквы"));
        // A path that climbs out of /recipes with encoded dots gets 404.
        QCOMPARE(get(QStringLiteral("/recipes/%2e%2e/news/items/001.txt")).status, 404);
    }

    // Replies held back by the test hook arrive after later ones, each carrying its own item.
    void delayedRepliesArriveOutOfOrder() {
        QProcessEnvironment env;
        // Offset 0 gets the longer delay, offset 1 the shorter and offset 2 none, so requests sent
        // in the order 0, 1, 2 finish as 2, 1, 0.
        env.insert(QStringLiteral("NORVEL_SERVER_TEST_DELAYS"), QStringLiteral("0:600,1:300"));
        startServer(env);
        QList<int> order;
        const QList<Answer> answers = wait({news(0), news(1), news(2)}, &order);
        QCOMPARE(order, (QList<int>{2, 1, 0}));
        // wait() files answers by request, not by arrival, so answer i must carry item i even
        // though the order was reversed.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(item(answers[i].body).value(QLatin1String("id")).toInt(-1), i);
    }

    void accessLogAndTerm() {
        startServer();
        QCOMPARE(get(QStringLiteral("/projects/api?type=news&offset=1&count=1")).status, 200);
        QCOMPARE(get(QStringLiteral("/nowhere")).status, 404);
        QCOMPARE(post(QStringLiteral("/projects/norvel/add_device2.php"), "token=t1").status, 200);
        QElapsedTimer timer;
        timer.start();
        // The log is read only after the server has ended with status 0, so all three lines have
        // been written by then.
        QCOMPARE(server->stop(5000), 0);
        const QStringList log = server->accessLog();
        QCOMPARE(log.size(), 3);
        const QRegularExpression clf(
            QStringLiteral("^127\\.0\\.0\\.1 - - \\[\\d\\d/[A-Z][a-z]{2}/\\d{4}:\\d\\d:\\d\\d:"
                           "\\d\\d \\+0000\\] \"([A-Z]+) ([^ \"]+) HTTP/1\\.1\" (\\d{3}) (\\d+|-)$"));
        // The order is fixed because get() and post() each wait for their reply before the next
        // request is sent.
        const QList<QStringList> expected = {
            {QStringLiteral("GET"), QStringLiteral("/projects/api?type=news&offset=1&count=1"),
             QStringLiteral("200")},
            {QStringLiteral("GET"), QStringLiteral("/nowhere"), QStringLiteral("404")},
            {QStringLiteral("POST"), QStringLiteral("/projects/norvel/add_device2.php"),
             QStringLiteral("200")}};
        for (int i = 0; i < 3; ++i) {
            const auto m = clf.match(log[i]);
            QVERIFY2(m.hasMatch(), qPrintable(log[i]));
            QCOMPARE((QStringList{m.captured(1), m.captured(2), m.captured(3)}), expected[i]);
        }
        // The last field counts the bytes of the body.
        QCOMPARE(log[2].section(u' ', -1), QStringLiteral("6")); // "saved\n"
    }
};

// Runs the tests under a QCoreApplication, which gives the network classes their event loop
// without needing a display.
QTEST_GUILESS_MAIN(tst_ServerEndToEnd)
#include "tst_ServerEndToEnd.moc"
