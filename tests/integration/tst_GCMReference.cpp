// Push registration against the real norvel-server over loopback: what it receives, in which
// order, and what it stores.
#include "LoopbackHttp.h"
#include "RecordingNetwork.h"
#include "ReferenceServer.h"
#include "TestEnv.h"

#include "net/GCM.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Written as method, blank and path, the form in which both the recorder's events and the server's
// log are compared below.
const QString POST = QStringLiteral("POST /projects/norvel/add_device2.php");
const QString GET = QStringLiteral("GET /projects/norvel/testMessage.php");

// Members are built from top to bottom: the database path needs the folder, and the server's
// arguments need that path. Destruction runs in reverse, so the folder outlives the server object.
struct Fixture {
    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("server.sqlite"));
    ReferenceServer server{{}, {}, {QStringLiteral("--db"), QStringLiteral("sqlite:") + dbFile}};
    TestEnv env;
    RecordingNetwork network;
    TraceCapture trace;

    // Runs once the server has its base address and before a test makes its GCM, so the client's
    // requests go through the recorder to this server.
    Fixture() {
        Platform::setNetwork(&network);
        Settings::SERVER = server.baseUrl() + QStringLiteral("/projects/norvel/");
        Settings::SERVER_ADD_DEVICE_ID = Settings::SERVER + QStringLiteral("add_device2.php");
    }
    // Connection names are shared by the whole process; dropping this one keeps the next fixture
    // from finding it. If stored() was never called, there is nothing to remove.
    ~Fixture() { QSqlDatabase::removeDatabase(QStringLiteral("check")); }

    // The tokens the server keeps in `table`, in the order they came.
    QStringList stored(const char* table) {
        QStringList out;
        {
            // Reuses the named connection on later calls in a test. The inner block ends the query
            // and this handle before the connection is closed below.
            QSqlDatabase db =
                QSqlDatabase::contains(QStringLiteral("check"))
                    ? QSqlDatabase::database(QStringLiteral("check"))
                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(dbFile);
            if (!db.open()) qWarning("cannot open %s", qPrintable(dbFile));
            QSqlQuery q(db);
            // A table name cannot be a bound value, so it is put into the text. If the query
            // fails, next() gives false and the list stays empty.
            q.exec(QStringLiteral("SELECT token FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            while (q.next())
                out << q.value(0).toString();
        }
        // The false keeps this lookup from opening the connection again just to close it.
        QSqlDatabase::database(QStringLiteral("check"), false).close();
        return out;
    }

    // Waits until the server has logged a request of its own asked for on the side, so that anything
    // the client sent before it has been logged too.
    QList<ReferenceServer::Access> logAfterBarrier() {
        // A manager apart from the recorder, so the barrier adds nothing to network.events.
        QNetworkAccessManager side;
        QNetworkReply* r = side.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/barrier"))));
        // QTRY_VERIFY returns without a value on failure, which this function cannot do, hence the
        // void lambda. A failure leaves only the lambda.
        [&] { QTRY_VERIFY(r->isFinished()); }();
        delete r;
        QList<ReferenceServer::Access> log = server.requests();
        // The condition fetches the log anew at each poll, until the barrier is its last entry.
        [&] { QTRY_VERIFY(!(log = server.requests()).isEmpty() && log.last().path() == "/barrier"); }();
        log.removeLast();
        return log;
    }
};
} // namespace

class tst_GCMReference : public QObject {
    Q_OBJECT
private slots:
    void postThenGetAfterThePostsReply() {
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        f.env.push.token = QStringLiteral("APA91b-tok_1");
        GCM gcm;
        // Making the client starts the registration; two requests give four events, a send and an
        // answer for each.
        QTRY_COMPARE(f.network.events.size(), 4);
        // The GET is made only once the POST's answer is in.
        QCOMPARE(f.network.events,
                 (QStringList{"send " + POST, "answer " + POST, "send " + GET, "answer " + GET}));
        QVERIFY(f.trace.contains(QStringLiteral("save token saved")));

        const QList<ReferenceServer::Access> log = f.logAfterBarrier();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].method + ' ' + log[0].path(), POST.toLatin1());
        QCOMPARE(log[0].status, 200);
        QCOMPARE(log[1].method + ' ' + log[1].path(), GET.toLatin1());
        QCOMPARE(log[1].status, 200);
        QCOMPARE(f.stored("devices"), QStringList{QStringLiteral("APA91b-tok_1")});
        QCOMPARE(f.stored("test_messages"), QStringList{QStringLiteral("APA91b-tok_1")});
        // Still four after the barrier's wait: no repeat and no further request.
        QCOMPARE(f.network.events.size(), 4);
    }

    // The server keeps printable ASCII tokens only; the others it refuses, and then the logged request
    // line shows what arrived.
    void tokenReachesTheServerAsTheSameText_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("kept");
        // Sent unescaped, this would arrive as two token fields, "a" and "b".
        QTest::newRow("ampersand and equals") << QStringLiteral("a&token=b") << true;
        // Unescaped in an address, "#" starts the fragment, and only "ab" would arrive.
        QTest::newRow("hash") << QStringLiteral("ab#cd") << true;
        // Holds a valid escape and an invalid one. Decoded once too often, "%25" would shrink to
        // "%".
        QTest::newRow("percent") << QStringLiteral("100%25%zz") << true;
        // Form decoding reads a bare plus as a blank, so it has to travel as "%2B".
        QTest::newRow("plus") << QStringLiteral("a+b+") << true;
        QTest::newRow("delimiters") << QStringLiteral("APA91b:x/y?z;q@r") << true;
        QTest::newRow("blank") << QStringLiteral(" a b ") << false;
        QTest::newRow("not ascii") << QStringLiteral("ключ-✓") << false;
    }
    void tokenReachesTheServerAsTheSameText() {
        QFETCH(QString, token);
        QFETCH(bool, kept);
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        f.env.push.token = token;
        GCM gcm;
        // Four events for refused tokens too: a POST answered with 400 is still followed by the
        // GET.
        QTRY_COMPARE(f.network.events.size(), 4);
        const QList<ReferenceServer::Access> log = f.logAfterBarrier();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[1].path(), QByteArray("/projects/norvel/testMessage.php"));
        // values() returns all fields of that name, so a token split in two fails here where
        // value() could hide it.
        QCOMPARE(parseForm(log[1].query()).values(QStringLiteral("token")), QStringList{token});
        if (kept) {
            QCOMPARE(log[0].status, 200);
            QCOMPARE(log[1].status, 200);
            QCOMPARE(f.stored("devices"), QStringList{token});
            QCOMPARE(f.stored("test_messages"), QStringList{token});
        } else {
            // Refused for what it holds, so it was read whole: not as missing or badly encoded.
            QCOMPARE(log[0].status, 400);
            QVERIFY(f.trace.contains(QStringLiteral("save token token must be 1 to 4096 printable ASCII")));
            QVERIFY(f.stored("devices").isEmpty());
        }
    }

    void everyClientRegistersAgain() {
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        f.env.push.token = QStringLiteral("same-token");
        GCM first;
        QTRY_COMPARE(f.network.events.size(), 4);
        GCM second;
        QTRY_COMPARE(f.network.events.size(), 8);
        // Events 4 to 7 must repeat events 0 to 3, the same two requests in the same order.
        QCOMPARE(f.network.events.mid(4), f.network.events.mid(0, 4));
        // One device, two test messages.
        QCOMPARE(f.stored("devices"), QStringList{QStringLiteral("same-token")});
        // The device list holds a repeated token once, while the message list gains a row per GET.
        QCOMPARE(f.stored("test_messages"), QStringList(2, QStringLiteral("same-token")));
    }

    void noRequestWithoutPushSupport() {
        Fixture f;
        NORVEL_REQUIRE_SERVER(f.server);
        f.env.push.supported = false;
        GCM gcm;
        // The client may or may not have set the callback, and calling an empty one would throw.
        // If it is set, a token arriving late must still send nothing.
        if (f.env.push.onToken) f.env.push.onToken(QStringLiteral("late"));
        QVERIFY(f.network.events.isEmpty());
        // Waiting for the barrier also runs the event loop, so a request merely queued by the
        // client would get its chance to show up here.
        QVERIFY(f.logAfterBarrier().isEmpty());
        QVERIFY(f.stored("devices").isEmpty());
        QVERIFY(f.trace.contains(QStringLiteral("PUSH NOTIFICATION IS NOT SUPPORTED")));
    }
};

QTEST_GUILESS_MAIN(tst_GCMReference)
#include "tst_GCMReference.moc"
