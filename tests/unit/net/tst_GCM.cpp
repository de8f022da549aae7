/*
 * Runs GCM, a push registration client, against a fake push platform and a loopback HTTP server.
 * Creating a GCM starts the sequence: register with the platform, POST the token to
 * add_device2.php, and after that reply has ended well, GET testMessage.php. The tests watch it
 * from three sides: the requests the server read, the requests the recording network made, and the
 * trace lines. The network and the addresses are global settings, so a Fixture has to exist before
 * the client that uses them.
 */
#include "LoopbackHttp.h"
#include "RecordingNetwork.h"
#include "TestEnv.h"
#include "net/GCM.h"
#include "views/Navigator.h"
#include "views/ui/Header.h"

#include <QNetworkAccessManager>
#include <QtTest>

namespace {
// Members are built in the order written, so the server already has its address when the
// constructor body runs. A GCM declared after the Fixture is destroyed before it, while the
// network and the server still exist.
struct Fixture {
    TestEnv env;
    RecordingNetwork network;
    LoopbackHttp server;
    TraceCapture trace;
    Fixture() {
        Platform::setNetwork(&network);
        // SERVER ends with a slash because script names are appended to it directly, as the next
        // line does.
        Settings::SERVER = server.baseUrl() + QStringLiteral("/projects/norvel/");
        Settings::SERVER_ADD_DEVICE_ID = Settings::SERVER + QStringLiteral("add_device2.php");
    }
};
} // namespace

class tst_GCM : public QObject {
    Q_OBJECT
private slots:
    void noRequestWithoutPushSupport() {
        Fixture f;
        // Support has to be switched off before the client exists: the trace line is checked right
        // after construction, with no event loop in between.
        f.env.push.supported = false;
        GCM gcm;
        QVERIFY(f.trace.contains(QStringLiteral("PUSH NOTIFICATION IS NOT SUPPORTED")));
        QVERIFY(f.env.push.registrations.isEmpty());
        // No callback was installed, so the platform has no way to hand a token to this client.
        QVERIFY(!f.env.push.onToken);
        QCOMPARE(f.network.made, 0);
        // A token reported anyway reaches no client.
        if (f.env.push.onToken) f.env.push.onToken(QStringLiteral("late"));
        QCOMPARE(f.network.made, 0);
    }

    void registersWithTheSenderId() {
        Fixture f;
        Settings::GCM_PROGECT_ID = QStringLiteral("123456789012");
        f.env.push.token.clear(); // no token yet
        GCM gcm;
        // These checks run without a turn of the event loop, so registering and listening both
        // happen while the client is being built. With an empty token there is nothing to POST,
        // hence no request.
        QCOMPARE(f.env.push.registrations, QStringList{QStringLiteral("123456789012")});
        QCOMPARE(f.env.push.startListens, 1);
        QCOMPARE(f.network.made, 0);
    }

    void postThenGetOnlyAfterThePostsReply() {
        Fixture f;
        f.server.hold = true;
        f.server.answer = "registered";
        f.env.push.token = QStringLiteral("tok-1");
        GCM gcm;
        // The fake hands over its token during construction, so the client knows it before any
        // reply has arrived.
        QCOMPARE(gcm.token(), QStringLiteral("tok-1"));
        QTRY_COMPARE(f.server.requests.size(), 1);
        // A copy, because the list of requests grows when the GET arrives and a reference into it
        // could dangle.
        const LoopbackHttp::Request post = f.server.requests[0];
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.path(), QByteArray("/projects/norvel/add_device2.php"));
        QVERIFY(post.contentType.startsWith("application/x-www-form-urlencoded"));
        // Comparing the whole list of values also proves that the field is sent exactly once.
        QCOMPARE(parseForm(post.body).values(QStringLiteral("token")), QStringList{QStringLiteral("tok-1")});

        // The POST's reply is held back: no GET may leave meanwhile (a bounded look at the wire).
        QTest::qWait(150);
        QCOMPARE(f.server.requests.size(), 1);
        // Counted on the client's side, so a GET that had left but not yet reached the server
        // would show up here too.
        QCOMPARE(f.network.made, 1);

        f.server.release();
        QTRY_COMPARE(f.server.requests.size(), 2);
        const LoopbackHttp::Request get = f.server.requests[1];
        QCOMPARE(get.method, QByteArray("GET"));
        QCOMPARE(get.path(), QByteArray("/projects/norvel/testMessage.php"));
        QCOMPARE(parseForm(get.query()).values(QStringLiteral("token")),
                 QStringList{QStringLiteral("tok-1")});
        QTRY_VERIFY(f.trace.contains(QStringLiteral("save token registered")));
        QTest::qWait(100);
        QCOMPARE(f.server.requests.size(), 2); // the test message's reply ends the sequence
    }

    void noAnswerStopsTheSequence() {
        Fixture f;
        // A port nobody listens on: the POST fails without an HTTP answer.
        QTcpServer closed;
        // Port 0 lets the system pick a free port. Listening and closing again yields a number
        // that was free a moment ago, so a connection to it is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        // Both settings are replaced: SERVER_ADD_DEVICE_ID was put together from the old SERVER
        // and does not follow when that changes.
        Settings::SERVER = QStringLiteral("http://127.0.0.1:%1/projects/norvel/").arg(port);
        Settings::SERVER_ADD_DEVICE_ID = Settings::SERVER + QStringLiteral("add_device2.php");
        GCM gcm;
        QTRY_VERIFY(f.trace.contains(QStringLiteral("add_device2 error")));
        // The one request is the failed POST; a GET would make it two.
        QCOMPARE(f.network.made, 1);
        QVERIFY(!f.trace.contains(QStringLiteral("save token")));
    }

    // A registration reply that breaks off is a failed request: the sequence stops there.
    void aCutShortReplyStopsTheSequence() {
        Fixture f;
        f.server.cutShort = true;
        f.server.answer = "registered, with a longer body";
        GCM gcm;
        QTRY_VERIFY(f.trace.contains(QStringLiteral("add_device2 error")));
        // Leaves time for a wrongly sent GET, so the count below is not merely taken too early.
        QTest::qWait(100);
        QCOMPARE(f.network.made, 1);
        QVERIFY(!f.trace.contains(QStringLiteral("save token")));
    }

    // The server's replies are only traced or ignored: a huge one is neither held whole nor traced
    // whole, and the sequence still goes on.
    void aHugeReplyIsKeptBounded() {
        Fixture f;
        // The body is 8 MiB of x behind a short prefix, which makes the start of the traced reply
        // easy to find.
        f.server.answer = "saved " + QByteArray(8 * 1024 * 1024, 'x');
        GCM gcm;
        // The second request proves that the sequence went on after the big reply; the longer
        // limit allows for moving 8 MiB.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requests.size(), 2, 20000);
        QCOMPARE(f.server.requests[1].path(), QByteArray("/projects/norvel/testMessage.php"));
        const QStringList saved = f.trace.lines.filter(QStringLiteral("save token saved xxx"));
        QCOMPARE(saved.size(), 1);
        // The limit of 131072 characters is 1/64 of the body, so a line holding the whole reply
        // fails clearly. The message prints the actual length.
        QVERIFY2(saved[0].size() <= 128 * 1024, QByteArray::number(saved[0].size()).constData());
    }

    // Each token holds characters that mean something in a form or a URL. Sent unescaped,
    // "a&token=b" would be read as two values, a and b; "a+b+" would come back with blanks for the
    // plus signs; and "100%25%zz" would lose its 25.
    void tokenArrivesExactly_data() {
        QTest::addColumn<QString>("token");
        QTest::newRow("ampersand and equals") << QStringLiteral("a&token=b");
        QTest::newRow("hash") << QStringLiteral("ab#cd");
        QTest::newRow("percent") << QStringLiteral("100%25%zz");
        QTest::newRow("plus") << QStringLiteral("a+b+");
        QTest::newRow("blank") << QStringLiteral(" a b ");
        QTest::newRow("colon and slash") << QStringLiteral("APA91b:x/y?z");
        QTest::newRow("not ascii") << QStringLiteral("ключ-✓");
    }
    void tokenArrivesExactly() {
        QFETCH(QString, token);
        Fixture f;
        f.env.push.token = token;
        GCM gcm;
        QTRY_COMPARE(f.server.requests.size(), 2);
        // The same token travels by two routes, in the POST's body and in the GET's query, and
        // each needs its own escaping.
        QCOMPARE(parseForm(f.server.requests[0].body).values(QStringLiteral("token")), QStringList{token});
        QCOMPARE(parseForm(f.server.requests[1].query()).values(QStringLiteral("token")), QStringList{token});
        // Nothing of the token leaks into the path or a fragment.
        QCOMPARE(f.server.requests[1].path(), QByteArray("/projects/norvel/testMessage.php"));
        // An unescaped "ab#cd" would end the query at ab and leave cd as the fragment.
        QCOMPARE(GCM::testMessageUrl(token).fragment(), QString());
    }

    void everyClientRegistersAgain() {
        Fixture f;
        f.env.push.token = QStringLiteral("t");
        GCM first;
        // Waiting for the first client's two requests fixes the order: entries 2 and 3 of the list
        // then belong to the second client.
        QTRY_COMPARE(f.server.requests.size(), 2);
        GCM second; // the recipe screen starts one before each search
        // The second client registers although the first is still alive and the token is the same.
        QCOMPARE(f.env.push.registrations.size(), 2);
        QTRY_COMPARE(f.server.requests.size(), 4);
        QCOMPARE(f.server.requests[2].method, QByteArray("POST"));
        QCOMPARE(f.server.requests[3].method, QByteArray("GET"));
    }

    // The number in "which" is an index into the handlers array of the test below, so rows and
    // array have to keep the same order.
    void messagesChangeNothing_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("line");
        QTest::newRow("foreground") << 0 << QStringLiteral("Notification received in foreground");
        QTest::newRow("background") << 1 << QStringLiteral("Notification received in background");
        QTest::newRow("opened") << 2 << QStringLiteral("Application comming from push message");
        QTest::newRow("started") << 3 << QStringLiteral("Application started from push message");
    }
    void messagesChangeNothing() {
        QFETCH(int, which);
        QFETCH(QString, line);
        Fixture f;
        // Without a token the app's own client sends no registration that could disturb the
        // request count.
        f.env.push.token.clear();
        f.env.start(); // the app's own client is the one listening
        QVERIFY(f.env.norvel->gcm());
        f.env.clock.advance(10000); // the first-run hint comes and goes

        Navigator* nav = f.env.norvel->navigator();
        // The state is noted only after the hint has gone, so that the comparisons below see just
        // what the message causes.
        const int depth = nav->depth();
        QObject* active = nav->active();
        const QString title = f.env.norvel->header()->text();
        const int made = f.network.made;
        QSignalSpy toast(f.env.norvel.get(), &Norvel::toastChanged);
        QSignalSpy popup(f.env.norvel.get(), &Norvel::popupChanged);
        PushExtension& push = f.env.push;
        const std::function<void(const QString&)> handlers[] = {
            push.onForegroundMessage, push.onBackgroundMessage, push.onOpened, push.onStarted};
        // An empty std::function would throw when called; this check fails the test first.
        QVERIFY(handlers[which]);
        handlers[which](QStringLiteral("{\"message\":\"Привет\"}"));
        // Moves the test clock on so that a delayed toast, popup or change of screen would have
        // happened before the comparisons.
        f.env.clock.advance(5000);
        QVERIFY(f.trace.contains(line));
        QCOMPARE(nav->depth(), depth);
        QCOMPARE(static_cast<QObject*>(nav->active()), active);
        QCOMPARE(f.env.norvel->header()->text(), title);
        QCOMPARE(toast.size(), 0);
        QCOMPARE(popup.size(), 0);
        QVERIFY(!f.env.norvel->popup());
        QCOMPARE(f.network.made, made);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_GCM)
#include "tst_GCM.moc"
