// The real norvel-server's HTTP framing, limits and timeouts, driven with raw bytes over loopback.
#include "ReferenceServer.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

namespace {
// With the variable unset this gives just "/content", since qEnvironmentVariable() then returns an
// empty string.
QString fixtures() {
    return qEnvironmentVariable("NORVEL_SERVER_FIXTURES") + QStringLiteral("/content");
}

// A default Exchange reads as "no bytes, still open", which is also what a failed connect gives.
struct Exchange {
    QByteArray received;
    bool closed = false; // by the server, before the wait ran out
    // Read from the caller's clock when drain() notices the close; -1 while closed is false.
    qint64 closedAfterMs = -1;
    // Searches the raw bytes for "HTTP/1.1 " and takes the three digits after it, so "HTTP/1.1
    // 404" gives 404. A match counts only at the very start or right after a line feed, so the
    // same text in the middle of a body line is not taken for a reply. Testing at == 0 first keeps
    // received[at - 1] in range.
    QList<int> statuses() const {
        QList<int> out;
        for (qsizetype at = 0; (at = received.indexOf("HTTP/1.1 ", at)) >= 0; at += 9)
            if (at == 0 || received.mid(at - 4, 4) == "\r\n\r\n" || received[at - 1] == '\n')
                out.append(received.mid(at + 9, 3).toInt());
        return out;
    }
};

// Reads what arrives until the server closes or `waitMs` passes.
void drain(QTcpSocket& s, Exchange& e, const QElapsedTimer& clock, int waitMs) {
    // waitMs is a reading of clock, not a span from now: with the clock at 600, a waitMs of 800
    // leaves 200 ms.
    while (clock.elapsed() < waitMs) {
        if (s.state() != QAbstractSocket::ConnectedState) break;
        // Waits in slices of at most 100 ms so that the state is checked again. The lower bound of
        // 1 matters because the limit may pass after the loop test, and a wait of -1 would never
        // time out.
        s.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(100, waitMs - clock.elapsed()))));
        e.received += s.readAll();
    }
    e.received += s.readAll();
    // The callers do not close the socket themselves, so leaving ConnectedState is taken as the
    // server's doing.
    if (s.state() != QAbstractSocket::ConnectedState) {
        e.closed = true;
        e.closedAfterMs = clock.elapsed();
    }
}
} // namespace

class tst_ServerHttp : public QObject {
    Q_OBJECT
    std::unique_ptr<ReferenceServer> server;

    void startServer(const QStringList& args = {}) {
        server = std::make_unique<ReferenceServer>(QProcessEnvironment(), fixtures(), args);
        QVERIFY2(server->isRunning(), qPrintable(server->failure()));
    }
    quint16 port() const { return quint16(QUrl(server->baseUrl()).port()); }
    bool connectTo(QTcpSocket& s) {
        s.connectToHost(QHostAddress::LocalHost, port());
        return s.waitForConnected(5000);
    }
    // Sends `bytes` in one piece and reads until the server closes or `waitMs` passes.
    Exchange exchange(const QByteArray& bytes, int waitMs) {
        Exchange e;
        QTcpSocket s;
        if (!connectTo(s)) return e;
        QElapsedTimer clock;
        clock.start();
        // Only queued here: with no event loop running, the bytes go out while drain() waits in
        // waitForReadyRead().
        s.write(bytes);
        drain(s, e, clock, waitMs);
        return e;
    }
    // Lines logged for requests to `path`.
    int logged(const QByteArray& path) {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.path() == path;
        return n;
    }

private slots:
    // Runs after each data row, so a row's access log holds its own requests only.
    void cleanup() { server.reset(); }

    // Each request must end in exactly the replies listed; ones that cannot be framed end the connection.
    void framing_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("closes");
        // A complete request placed where a body belongs. If the server lost track of where the
        // body ends, it would run this as a second request and the access log would show its path.
        const QByteArray smuggled =
            "GET /projects/norvel/testMessage.php?token=HIDDEN HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray form = "token=abc&";
        // The Content-Length added here is correct: 10 bytes of form plus 71 of smuggled give 81.
        // Whatever is wrong with the request therefore comes from the headers passed in, which
        // stand before it.
        auto post = [&](const QByteArray& headers) {
            return "POST /projects/norvel/add_device2.php HTTP/1.1\r\nHost: x\r\n" + headers +
                   "Content-Length: " + QByteArray::number(form.size() + smuggled.size()) + "\r\n\r\n" +
                   form + smuggled;
        };
        QTest::newRow("blank in a header name") << post("Bad Name: y\r\n") << QList<int>{400} << true;
        QTest::newRow("header line without colon") << post("NoColonHere\r\n") << QList<int>{400} << true;
        QTest::newRow("0xff in a header name") << post("X-\xff: y\r\n") << QList<int>{400} << true;
        QTest::newRow("chunked then content-length")
            << post("Transfer-Encoding: chunked\r\n") << QList<int>{400} << true;
        // "0\r\n\r\n" is exactly 5 bytes, so both headers end the body at the same place. The
        // request must be refused even so, because it carries two framings.
        QTest::newRow("content-length then chunked")
            << "POST /projects/norvel/add_device2.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
               "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
                   smuggled
            << QList<int>{400} << true;
        QTest::newRow("transfer-encoding other than chunked")
            << "POST /projects/norvel/add_device2.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
               "gzip\r\n\r\n" +
                   smuggled
            << QList<int>{400} << true;
        // Going by the first length, the body would be "tok" and the rest would be read as a new
        // request; going by the second, all 81 bytes are body.
        QTest::newRow("two different content-lengths")
            << post("Content-Length: 3\r\n") << QList<int>{400} << true;
        QTest::newRow("garbage request line")
            << QByteArray("\x01\x02 hello there\r\n\r\n") << QList<int>{400} << true;
        // 9216 filler bytes pass the 8 KiB line limit but stay under the 16 KiB header limit, so
        // only the line limit can be the cause.
        QTest::newRow("request line longer than 8 KiB")
            << "GET /projects/api?" + QByteArray(9 * 1024, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"
            << QList<int>{414} << true;
        // Both limits are passed here, and the answer must still be 414 rather than 431.
        QTest::newRow("request line past the header limit")
            << "GET /" + QByteArray(20 * 1024, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"
            << QList<int>{414} << true;
        QByteArray many;
        // Each line is 64 to 66 bytes, 19690 in all, so no single line is long and only the sum
        // passes 16384.
        for (int i = 0; i < 300; ++i)
            many += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(50, 'v') + "\r\n";
        QTest::newRow("headers over 16 KiB") << "GET /projects/api HTTP/1.1\r\nHost: x\r\n" + many + "\r\n"
                                             << QList<int>{431} << true;
        // Refused on the header alone: the body is never sent.
        QTest::newRow("content-length over 64 KiB")
            << QByteArray("POST /projects/norvel/sendProduct.php HTTP/1.1\r\nHost: x\r\nContent-Length: "
                          "70000\r\n\r\n")
            << QList<int>{413} << true;
        QByteArray chunks;
        // Hex 1000 is 4096 bytes, so 16 chunks make exactly 64 KiB and the 17th passes it. The
        // limit has to be applied to the running total, as no chunk announces a large size.
        for (int i = 0; i < 20; ++i)
            chunks += "1000\r\n" + QByteArray(0x1000, 'a') + "\r\n";
        QTest::newRow("chunked body over 64 KiB")
            << "POST /projects/norvel/sendProduct.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
               "chunked\r\n\r\n" +
                   chunks + "0\r\n\r\n"
            << QList<int>{413} << true;
        // statuses() looks for "HTTP/1.1 ", so this row also needs the server to answer an
        // HTTP/1.0 client with an HTTP/1.1 status line.
        QTest::newRow("HTTP/1.0 without keep-alive")
            << QByteArray("GET /projects/api?type=news&offset=0&count=1 HTTP/1.0\r\n\r\n") << QList<int>{200}
            << true;
        QTest::newRow("HTTP/1.1 stays open, pipelined requests in order")
            << QByteArray("GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n"
                          "GET /projects/api?type=news&offset=0&count=1 HTTP/1.1\r\nHost: x\r\n\r\n")
            << QList<int>{404, 200} << false;
        // The chunks "toke" and "n=abc" join to "token=abc"; the split falls inside the field
        // name, so a 200 needs them put together first.
        QTest::newRow("chunked body, well framed")
            << QByteArray("POST /projects/norvel/add_device2.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
                          "chunked\r\n"
                          "\r\n4\r\ntoke\r\n5\r\nn=abc\r\n0\r\n\r\n")
            << QList<int>{200} << false;
    }
    void framing() {
        QFETCH(QByteArray, request);
        QFETCH(QList<int>, statuses);
        QFETCH(bool, closes);
        startServer();
        // When a close is expected, 5000 is only an upper bound, as drain() returns at the close.
        // Otherwise the full 800 ms are spent to show that the connection stays open.
        const Exchange e = exchange(request, closes ? 5000 : 800);
        QCOMPARE(e.statuses(), statuses);
        QCOMPARE(e.closed, closes);
        // The smuggled second request never runs, and every reply has its access line.
        QCOMPARE(server->stop(5000), 0);
        QCOMPARE(logged("/projects/norvel/testMessage.php"), 0);
        // Counted after the server has stopped, so no line can still arrive. Refused requests
        // count too: a 400 has its line, and the pipelined row has two.
        QCOMPARE(server->accessLog().size(), statuses.size());
    }

    // The access line names the protocol the client spoke.
    void logSaysProtocol() {
        startServer();
        // The three requests run one after another, each on its own connection, which fixes the
        // order of the log lines checked below.
        exchange("GET /nowhere HTTP/1.0\r\n\r\n", 3000);
        exchange("GET /nowhere HTTP/1.1\r\nConnection: close\r\n\r\n", 3000);
        exchange("\x7f\x7f\r\n\r\n", 3000);
        QCOMPARE(server->stop(5000), 0);
        const QStringList log = server->accessLog();
        QCOMPARE(log.size(), 3);
        QVERIFY2(log[0].contains(QLatin1String("\"GET /nowhere HTTP/1.0\" 404")), qPrintable(log[0]));
        QVERIFY2(log[1].contains(QLatin1String("\"GET /nowhere HTTP/1.1\" 404")), qPrintable(log[1]));
        // The doubled backslashes match a literal \x7f in the log: unprintable bytes are written
        // as escapes, and no protocol is named.
        QVERIFY2(log[2].contains(QLatin1String("\"\\x7f\\x7f\" 400")), qPrintable(log[2]));
    }

    // Short timeouts here; the defaults are 10 s for headers, 30 s for a body, 60 s idle.
    void timeouts_data() {
        QTest::addColumn<QByteArray>("first");   // sent at once
        QTest::addColumn<QByteArray>("dribble"); // then one byte every 200 ms
        QTest::addColumn<int>("openAtLeastMs");  // the connection must still be open this long
        QTest::addColumn<int>("closedWithinMs");
        QTest::addColumn<QList<int>>("statuses");
        const QByteArray get = "GET /projects/api?type=news&offset=0&count=1 HTTP/1.1\r\nHost: x\r\n\r\n";
        // No status is expected: a client that never began a request is just disconnected, while
        // the unfinished requests below get a 408.
        QTest::newRow("nothing sent") << QByteArray() << QByteArray() << 300 << 2500 << QList<int>{};
        QTest::newRow("headers never finished")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << QByteArray() << 300 << 2500 << QList<int>{408};
        // At 200 ms a byte, the 100 bytes would take 20 s. Closing within 2500 ms shows that the
        // limit covers the headers as a whole and does not start again with each byte.
        QTest::newRow("headers dribbled, one byte at a time")
            << QByteArray("GET / HTTP/1.1\r\n") << QByteArray(100, 'x') << 300 << 2500 << QList<int>{408};
        // Staying open for 800 ms shows that the 0.5 s header limit no longer applies once the
        // headers are complete.
        QTest::newRow("body never finished")
            << QByteArray("POST /projects/norvel/add_device2.php HTTP/1.1\r\nHost: x\r\nContent-Length: "
                          "20\r\n\r\nto")
            << QByteArray() << 800 << 3000 << QList<int>{408};
        // Idle between requests is allowed longer than headers take.
        QTest::newRow("idle after a reply") << get << QByteArray() << 1200 << 4000 << QList<int>{200};
    }
    void timeouts() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, dribble);
        QFETCH(int, openAtLeastMs);
        QFETCH(int, closedWithinMs);
        QFETCH(QList<int>, statuses);
        // The values are seconds. They differ so that the time of the close tells which limit
        // ended the connection.
        startServer({QStringLiteral("--header-timeout"), QStringLiteral("0.5"),
                     QStringLiteral("--body-timeout"), QStringLiteral("1"), QStringLiteral("--idle-timeout"),
                     QStringLiteral("2")});
        QTcpSocket s;
        QVERIFY(connectTo(s));
        QElapsedTimer clock;
        clock.start();
        s.write(first);
        Exchange e;
        for (char c : dribble) {
            // drain() takes a clock reading, so the current time is added to get a pause of 200
            // ms.
            drain(s, e, clock, int(clock.elapsed()) + 200);
            if (e.closed) break;
            s.write(&c, 1);
        }
        // Reads 2 s past the allowed time, so that a late close is reported with its time and not
        // as "still open".
        drain(s, e, clock, closedWithinMs + 2000);
        // Must come first: closedAfterMs is still -1 if the server never closed.
        QVERIFY2(e.closed, "still open");
        QVERIFY2(e.closedAfterMs >= openAtLeastMs, qPrintable(QString::number(e.closedAfterMs)));
        QVERIFY2(e.closedAfterMs <= closedWithinMs, qPrintable(QString::number(e.closedAfterMs)));
        QCOMPARE(e.statuses(), statuses);
    }

    // Connections that only wait make room for new clients, the longest waiting first.
    void idleFloodStillServesNewClients() {
        startServer({QStringLiteral("--max-connections"), QStringLiteral("20"), QStringLiteral("--workers"),
                     QStringLiteral("2")});
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 40; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(connectTo(*idle.back()));
            QThread::msleep(5); // an order of arrival the server can see
        }
        const Exchange e = exchange("GET /projects/api?type=news&offset=0&count=1 HTTP/1.1\r\nHost: x\r\n"
                                    "Connection: close\r\n\r\n",
                                    5000);
        QCOMPARE(e.statuses(), QList<int>{200});
        // Without an event loop a socket learns of the server's close only inside a wait; until
        // then state() would still say connected.
        for (auto& s : idle)
            s->waitForReadyRead(10);
        int closed = 0;
        for (const auto& s : idle)
            closed += s->state() != QAbstractSocket::ConnectedState;
        // 40 idle connections against a limit of 20 mean that at least 20 had to go.
        QVERIFY2(closed >= 20, qPrintable(QString::number(closed)));
        QVERIFY2(idle.front()->state() != QAbstractSocket::ConnectedState, "the oldest is still open");
        QVERIFY2(idle.back()->state() == QAbstractSocket::ConnectedState, "the newest was closed");
    }
};

QTEST_GUILESS_MAIN(tst_ServerHttp)
#include "tst_ServerHttp.moc"
