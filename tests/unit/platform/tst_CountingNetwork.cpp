/*
 * Checks the count of network requests under way: it rises by one when a request is made and falls
 * once when the reply ends, however it ends. The loopback server holds its answers back, so the
 * count can be read while a request is surely still open. The counter is shared by all networks in
 * the process, so the tests compare with a value read beforehand and not with 0.
 */
#include "LoopbackHttp.h"

#include "platform/CountingNetwork.h"
#include "platform/PictureNetwork.h"

#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

class tst_CountingNetwork : public QObject {
    Q_OBJECT
private slots:
    void aRequestCountsUntilItEnds_data() {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("end");
        // Two kinds of network times three endings make six rows.
        for (const bool pictures : {false, true}) {
            const char* kind = pictures ? "pictures" : "plain";
            for (const char* end : {"answered", "aborted", "deleted"})
                QTest::addRow("%s, %s", kind, end) << pictures << QString::fromLatin1(end);
        }
    }
    void aRequestCountsUntilItEnds() {
        QFETCH(bool, pictures);
        QFETCH(QString, end);
        QTemporaryDir cache;
        LoopbackHttp server;
        server.hold = true;
        // Declared after the cache folder, so the network is destroyed while its folder still
        // exists.
        std::unique_ptr<CountingNetwork> network(pictures ? new PictureNetwork(cache.path())
                                                          : new CountingNetwork);
        const int before = CountingNetwork::inFlight();
        auto* reply = network->get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/a.png"))));
        QCOMPARE(CountingNetwork::inFlight(), before + 1);
        // Still waiting once the server holds it: only its end may count it out.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 15000); // a loaded machine may be slow to connect
        QCOMPARE(CountingNetwork::inFlight(), before + 1);

        if (end == QLatin1String("answered")) {
            // The spy has to be in place before the release, or the signal could be missed.
            QSignalSpy done(reply, &QNetworkReply::finished);
            server.release();
            QVERIFY(done.wait(5000));
        } else if (end == QLatin1String("aborted")) {
            reply->abort();
        } else {
            delete reply;
            // Makes the later delete do nothing in this case, since deleting a null pointer is
            // allowed.
            reply = nullptr;
        }
        QCOMPARE(CountingNetwork::inFlight(), before);
        // An ended reply that goes later is not counted out a second time.
        delete reply;
        QCOMPARE(CountingNetwork::inFlight(), before);
    }

    void requestsOnAnotherThreadCountToo() {
        LoopbackHttp server;
        server.hold = true;
        const QUrl url(server.baseUrl() + QStringLiteral("/b.png"));
        const int before = CountingNetwork::inFlight();
        QThread thread;
        thread.start();
        auto* network = new CountingNetwork;
        // Works only because the object has no parent: Qt does not move a child to another thread.
        network->moveToThread(&thread);
        // With network as the context object the lambda is queued to its thread, where the manager
        // must be used.
        QMetaObject::invokeMethod(network, [network, url] { network->get(QNetworkRequest(url)); });
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 15000); // a loaded machine may be slow to connect
        QCOMPARE(CountingNetwork::inFlight(), before + 1);
        server.release();
        QTRY_COMPARE(CountingNetwork::inFlight(), before);
        // The object now belongs to the other thread, so its deletion is left to that thread and
        // not done here.
        QMetaObject::invokeMethod(network, &QObject::deleteLater);
        thread.quit();
        QVERIFY(thread.wait(5000));
    }
};

QTEST_GUILESS_MAIN(tst_CountingNetwork)
#include "tst_CountingNetwork.moc"
