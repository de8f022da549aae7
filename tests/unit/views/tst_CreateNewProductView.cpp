#include "TestEnv.h"

#include "views/CreateNewProductView.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// An HTTP server on the loopback interface that records each request and answers with `status`.
class LoopbackServer : public QObject {
public:
    struct Request {
        QByteArray method, path, contentType, body;
    };
    int status = 200;
    QList<Request> requests;

    LoopbackServer() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            }
        });
    }
    QString folder() const {
        return QStringLiteral("http://127.0.0.1:%1/projects/norvel/").arg(m_server.serverPort());
    }

private:
    void read(QTcpSocket* s) {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        Request r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        qsizetype length = 0;
        for (const QByteArray& l : lines.mid(1)) {
            const int colon = l.indexOf(':');
            const QByteArray name = l.left(colon).trimmed().toLower(), value = l.mid(colon + 1).trimmed();
            if (name == "content-length") length = value.toLongLong();
            if (name == "content-type") r.contentType = value;
        }
        if (buf.size() < end + 4 + length) return;
        r.body = buf.mid(end + 4, length);
        requests << r;
        m_buffers.remove(s);
        s->write("HTTP/1.1 " + QByteArray::number(status) +
                 " X\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// application/x-www-form-urlencoded as a server's standard parser reads it: split on "&", then on the
// first "=", "+" is a space, then percent-decoding of the bytes, then UTF-8.
QMultiMap<QString, QString> parseForm(const QByteArray& body) {
    QMultiMap<QString, QString> out;
    auto decode = [](QByteArray b) {
        b.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
    };
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) continue;
        const int eq = pair.indexOf('=');
        out.insert(decode(eq < 0 ? pair : pair.left(eq)), decode(eq < 0 ? QByteArray() : pair.mid(eq + 1)));
    }
    return out;
}
} // namespace

class tst_CreateNewProductView : public QObject {
    Q_OBJECT
private slots:
    void submissionReachesAFormParserAsTyped_data() {
        QTest::addColumn<ProductVO>("product");
        QTest::addColumn<QStringList>("fields"); // name, kkal, fat, prot, carb as the server reads them
        QTest::newRow("Сырники") << ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03")
                                 << QStringList({"Сырники", "220", "10", "15", "20"});
        QTest::newRow("form metacharacters")
            << ProductVO("Сырники & творог = 5% + мёд", 12.5, 0.3, 0, 100, 0, "05.03")
            << QStringList({"Сырники & творог = 5% + мёд", "12.5", "0", "0.3", "100"});
        QTest::newRow("escapes already written") << ProductVO("a%2Bb+c%20d", 1, 2, 3, 4, 5, "05.03")
                                                 << QStringList({"a%2Bb+c%20d", "1", "3", "2", "4"});
        QTest::newRow("spaces, line break, emoji") << ProductVO("  два\nслова 🍎", 0, 0, 0, 0, 0, "05.03")
                                                   << QStringList({"  два\nслова 🍎", "0", "0", "0", "0"});
    }
    void submissionReachesAFormParserAsTyped() {
        QFETCH(ProductVO, product);
        QFETCH(QStringList, fields);
        TestEnv env;
        QNetworkAccessManager network;
        Platform::setNetwork(&network);
        LoopbackServer server;
        Settings::SERVER = server.folder();
        TraceCapture trace;

        QNetworkReply* reply = CreateNewProductView::sendData2Server(product);
        QVERIFY(reply);
        QVERIFY(!reply->isFinished()); // started and left to run
        QTRY_COMPARE(server.requests.size(), 1);
        const LoopbackServer::Request& r = server.requests[0];
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/projects/norvel/sendProduct.php"));
        QCOMPARE(r.contentType, QByteArray("application/x-www-form-urlencoded"));
        const QMultiMap<QString, QString> form = parseForm(r.body);
        QCOMPARE(form.keys(), QStringList({"carb", "fat", "kkal", "name", "prot"}));
        QCOMPARE(QStringList({form.value("name"), form.value("kkal"), form.value("fat"), form.value("prot"),
                              form.value("carb")}),
                 fields);
        QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server status 200")));
    }

    void failuresOnlyReachTheTrace() {
        TestEnv env;
        QNetworkAccessManager network;
        Platform::setNetwork(&network);
        TraceCapture trace;
        const ProductVO p("Сырники", 220, 15, 10, 20, 150, "05.03");
        {
            LoopbackServer server;
            server.status = 500;
            Settings::SERVER = server.folder();
            CreateNewProductView::sendData2Server(p);
            QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server status 500")));
        }
        // Nobody listens there any more.
        trace.lines.clear();
        CreateNewProductView::sendData2Server(p);
        QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server error")));

        trace.lines.clear();
        Settings::SERVER = QStringLiteral("not an address/");
        QVERIFY(!CreateNewProductView::sendData2Server(p));
        QVERIFY(trace.contains(QStringLiteral("sendData2Server not started")));
        QVERIFY(!env.norvel->toastVisible());
    }
};

QTEST_GUILESS_MAIN(tst_CreateNewProductView)
#include "tst_CreateNewProductView.moc"
