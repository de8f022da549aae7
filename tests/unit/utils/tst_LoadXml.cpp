/*
 * Runs LoadXml against a fake server and pins down when its callback and its events signal fire.
 * The tests with a server request build a World, start a load, and let the QTRY macros spin the
 * event loop until the loader has finished or deleted itself. A QPointer reveals that deletion. A
 * failed load is recognised by zero calls together with a line in the trace.
 */
#include "FakeNewsServer.h"
#include "TestEnv.h"

#include "utils/LoadXml.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QtTest>

namespace {
// The constructor body runs once the three members exist, so Platform is handed a finished
// manager. They are destroyed in reverse order, the server first and env last.
struct World {
    TestEnv env;
    QNetworkAccessManager network;
    FakeNewsServer server;
    World() { Platform::setNetwork(&network); }
    QUrl news(int offset) const {
        return QUrl(server.newsApi() + QStringLiteral("?type=news&offset=%1&count=1").arg(offset));
    }
};
} // namespace

class tst_LoadXml : public QObject {
    Q_OBJECT
private slots:
    // Any HTTP answer is the answer, whatever its status; the body is passed on as received.
    void anAnswerCompletesWhateverItsStatus_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("400") << 400;
        QTest::newRow("401") << 401;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }
    void anAnswerCompletesWhateverItsStatus() {
        QFETCH(int, status);
        World w;
        w.server.status = status;
        w.server.reply = [](int) { return QByteArray("(тело ответа);"); };
        QStringList bodies, events;
        auto* load = new LoadXml(w.news(1), [&](const QString& b) { bodies << b; });
        QPointer<LoadXml> alive(load);
        // Nothing is delivered from inside the constructor, so connecting to events afterwards is
        // still in time.
        QVERIFY(load->status.isEmpty());
        connect(load, &LoadXml::events, this, [&, load](const QString& e) {
            events << e;
            // The fields are set before the event fires and before the completion.
            QCOMPARE(load->status, LoadXml::EVENT_PARSE_OK);
            QCOMPARE(load->data, QStringLiteral("(тело ответа);"));
            // The signal comes before the completion callback, so a listener can rely on the
            // callback not having run yet.
            QVERIFY(bodies.isEmpty());
        });
        QTRY_COMPARE(bodies, QStringList({"(тело ответа);"}));
        QCOMPARE(events, QStringList({"XMLParserParseOK"}));
        // It goes by itself once done.
        QTRY_VERIFY(!alive);
    }

    // No answer at all, or an answer that stops before its announced length: a failed request, not a
    // shorter body.
    void aFailedReplyCallsNothing_data() {
        QTest::addColumn<bool>("cut"); // or dropped without an answer
        QTest::addColumn<int>("status");
        QTest::newRow("no answer") << false << 200;
        QTest::newRow("cut short, 200") << true << 200;
        QTest::newRow("cut short, 400") << true << 400;
        QTest::newRow("cut short, 404") << true << 404;
    }
    void aFailedReplyCallsNothing() {
        QFETCH(bool, cut);
        QFETCH(int, status);
        World w;
        w.server.status = status;
        (cut ? w.server.truncated : w.server.dropped) = {3};
        TraceCapture trace;
        int calls = 0, events = 0;
        auto* load = new LoadXml(w.news(3), [&](const QString&) { ++calls; });
        QPointer<LoadXml> alive(load);
        connect(load, &LoadXml::events, this, [&] { ++events; });
        // Once the loader is gone no later call can come from it, so the zero counts below are
        // final.
        QTRY_VERIFY(!alive);
        QCOMPARE(calls, 0);
        QCOMPARE(events, 0);
        QVERIFY(trace.contains(QStringLiteral("LoadXml error")));
    }

    void aReplyOverTheBoundIsDropped() {
        World w;
        // 4096 bytes against a bound of 1024 are dropped, while the same body with a bound of 4096
        // arrives whole: the bound is inclusive.
        w.server.reply = [](int) { return QByteArray(4096, 'x'); };
        TraceCapture trace;
        int calls = 0;
        QPointer<LoadXml> alive(new LoadXml(
            w.news(0), [&](const QString&) { ++calls; }, 1024));
        QTRY_VERIFY(!alive);
        QCOMPARE(calls, 0);
        QVERIFY(trace.contains(QStringLiteral("over 1024 bytes")));
        // At the bound it is read.
        QString body;
        new LoadXml(
            w.news(0), [&](const QString& b) { body = b; }, 4096);
        QTRY_COMPARE(body.size(), 4096);
    }

    void aManagerGoneWithTheRequestOpenTakesItAlong() {
        World w;
        w.server.hold = true;
        int calls = 0;
        auto network = std::make_unique<QNetworkAccessManager>();
        Platform::setNetwork(network.get());
        QPointer<LoadXml> alive(new LoadXml(w.news(5), [&](const QString&) { ++calls; }));
        // The server has seen the request but holds its answer, so the request is certainly open
        // when its manager is destroyed.
        QTRY_COMPARE(w.server.offsets.size(), 1);
        network.reset();
        Platform::setNetwork(&w.network);
        // Checked without waiting: the loader must already be gone when the manager's destructor
        // returns.
        QVERIFY(!alive);
        w.server.release(5);
        QCOMPARE(calls, 0);
    }

    void onlyHttpAddressesAreAsked_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("no scheme") << "projects/api";
        QTest::newRow("empty") << "";
    }
    void onlyHttpAddressesAreAsked() {
        QFETCH(QString, address);
        World w;
        TraceCapture trace;
        int calls = 0;
        QPointer<LoadXml> alive(new LoadXml(QUrl(address), [&](const QString&) { ++calls; }));
        QTRY_VERIFY(!alive);
        QCOMPARE(calls, 0);
        QVERIFY(trace.contains(QStringLiteral("LoadXml not started")));
    }
};

// A QCoreApplication is enough here; it provides the event loop that the requests and the QTRY
// macros need.
QTEST_GUILESS_MAIN(tst_LoadXml)
#include "tst_LoadXml.moc"
