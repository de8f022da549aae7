/*
 * Checks how a news reply is turned into a NewsVO and how that reply is fetched. The table tests
 * call the static readPost and pictureAddress directly, without a network. The loadPost tests go
 * through a real QNetworkAccessManager to a FakeNewsServer and look at the callback, the requested
 * paths and the trace. loadPost passes the body on unread; whether it holds a usable post is
 * decided in readPost. The network and the address have to be set before loadPost is called.
 */
#include "FakeNewsServer.h"
#include "TestEnv.h"

#include "net/NewsReplyFormat.h"
#include "net/Vkontakte.h"

#include <QNetworkAccessManager>
#include <QtTest>

class tst_Vkontakte : public QObject {
    Q_OBJECT
private slots:
    // In rows where "reads" is false the remaining columns are fillers: the test returns before it
    // fetches them.
    void readPost_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("ration");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("image");
        // Test JSON is written with ' for " to keep the table readable.
        const auto json = [](const char* t) {
            // Every ' is replaced, so a row's text cannot contain an apostrophe of its own.
            return QString::fromUtf8(t).replace(QLatin1Char('\''), QLatin1Char('"'));
        };
        // Puts the reply's wrapper around the object, which readPost has to take off again before
        // parsing.
        const auto wrap = [&](const char* t) {
            return QString::fromUtf8(NewsReplyFormat::wrap(json(t).toUtf8()));
        };
        // Each piece between <br> marks ends in a newline, the last one included. The ratio is
        // height by width: 600 / 800 = 0.75.
        QTest::newRow("two pieces") << wrap("{'news':[{'text':'Раз<br>Два','title':'Т','image':'http://h.test/"
                                            "p.png','width':800,'height':600}]}")
                                    << true << "Раз\nДва\n"
                                    << 0.75 << "Т"
                                    << "http://h.test/p.png";
        // A missing title or image reads as an empty string and does not make the post unreadable.
        QTest::newRow("no <br>") << wrap("{'news':[{'text':'Один','width':100,'height':50}]}") << true
                                 << "Один\n"
                                 << 0.5 << ""
                                 << "";
        // Empty text still counts as one piece, so it gives a single newline.
        QTest::newRow("empty text") << wrap("{'news':[{'text':'','width':10,'height':10}]}") << true << "\n"
                                    << 1.0 << ""
                                    << "";
        // Splitting gives five pieces: empty, а, empty, б, empty. With a newline after each, that
        // is "\nа\n\nб\n\n".
        QTest::newRow("<br> at the ends and doubled")
            << wrap("{'news':[{'text':'<br>а<br><br>б<br>','width':2,'height':1}]}") << true << "\nа\n\nб\n\n"
            << 0.5 << ""
            << "";
        QTest::newRow("only exact <br>: case and other markup kept")
            << wrap("{'news':[{'text':'a<BR>b<br/>c<b>d</b>','width':1,'height':1}]}") << true
            << "a<BR>b<br/>c<b>d</b>\n"
            << 1.0 << ""
            << "";
        // The sizes are cut to 640 and 480 before dividing. Uncut, 480.9 / 640.7 would give about
        // 0.7506 and fail the comparison.
        QTest::newRow("fractions cut") << wrap("{'news':[{'width':640.7,'height':480.9}]}") << true << "\n"
                                       << 480.0 / 640.0 << ""
                                       << "";
        // A width of 0 cannot be divided by, so the ratio falls back to 0.75 whatever the height
        // is.
        QTest::newRow("width 0") << wrap("{'news':[{'width':0,'height':300}]}") << true << "\n"
                                 << 0.75 << ""
                                 << "";
        // The cut comes before the test for zero: 0.9 becomes 0 and takes the fallback, where 3 /
        // 0.9 would have given 3.33.
        QTest::newRow("width under 1 cuts to 0")
            << wrap("{'news':[{'width':0.9,'height':3}]}") << true << "\n"
            << 0.75 << ""
            << "";
        QTest::newRow("width missing") << wrap("{'news':[{'height':300}]}") << true << "\n"
                                       << 0.75 << ""
                                       << "";
        QTest::newRow("width as text") << wrap("{'news':[{'width':'800','height':600}]}") << true << "\n"
                                       << 0.75 << ""
                                       << "";
        // 1e20 does not fit an int and is treated like a missing width, not as a ratio close to 0.
        QTest::newRow("width out of range") << wrap("{'news':[{'width':1e20,'height':600}]}") << true << "\n"
                                            << 0.75 << ""
                                            << "";
        // The second entry and the unknown key x are ignored; neither makes the reply unreadable.
        QTest::newRow("only news[0]")
            << wrap("{'news':[{'title':'A','width':4,'height':2},{'title':'B'}],'x':1}") << true << "\n"
            << 0.5 << "A"
            << "";
        // One character in front and two behind are dropped by position, whatever they are: here Z
        // and !?.
        QTest::newRow("any wrapper characters")
            << json("Z{'news':[{'title':'Ж','width':2,'height':2}]}!?") << true << "\n"
            << 1.0 << "Ж"
            << "";
        // With no character in front, the cut takes the opening brace and the rest no longer
        // parses.
        QTest::newRow("object at the first character")
            << json("{'news':[{'title':'A'}]});") << false << "" << 0.0 << ""
            << "";
        QTest::newRow("bare object, no wrapper")
            << json("{'news':[{'title':'A'}]}") << false << "" << 0.0 << ""
            << "";
        QTest::newRow("not JSON") << "(<html>502 Bad Gateway</html>);" << false << "" << 0.0 << ""
                                  << "";
        // Valid JSON, but there is no first entry to read.
        QTest::newRow("empty array") << wrap("{'news':[]}") << false << "" << 0.0 << ""
                                     << "";
        QTest::newRow("news missing") << wrap("{'items':[{'title':'A'}]}") << false << "" << 0.0 << ""
                                      << "";
        QTest::newRow("news not an array") << wrap("{'news':{'title':'A'}}") << false << "" << 0.0 << ""
                                           << "";
        QTest::newRow("top level array") << wrap("[{'news':[]}]") << false << "" << 0.0 << ""
                                         << "";
        QTest::newRow("empty body") << "" << false << "" << 0.0 << ""
                                    << "";
        // Exactly the wrapper's length, so nothing is left between its two parts.
        QTest::newRow("three characters") << "();" << false << "" << 0.0 << ""
                                          << "";
    }
    void readPost() {
        QFETCH(QString, body);
        QFETCH(bool, reads);
        const std::optional<NewsVO> vo = Vkontakte::readPost(body);
        QCOMPARE(vo.has_value(), reads);
        // Without a value there is nothing to compare, and vo must not be dereferenced.
        if (!reads) return;
        QFETCH(QString, text);
        QFETCH(double, ration);
        QFETCH(QString, title);
        QFETCH(QString, image);
        QCOMPARE(vo->text, text);
        // QCOMPARE allows doubles a tiny relative difference, so the quotients need not match to
        // the last bit.
        QCOMPARE(vo->imageRation, ration);
        QCOMPARE(vo->title, title);
        QCOMPARE(vo->image, image);
    }

    // An address loads only with the scheme http or https and a host; any other gives an empty
    // string.
    void pictureAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("http") << "http://127.0.0.1:8765/projects/news/001.png" << true;
        QTest::newRow("https") << "https://127.0.0.1/a.jpg" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/NorvelApp/Main.qml" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "pictures/a.png" << false;
        // The scheme is accepted here, but three slashes leave the host empty.
        QTest::newRow("no host") << "http:///a.png" << false;
        QTest::newRow("Cyrillic file name") << "http://127.0.0.1:8765/projects/news/яблоко 1.png" << true;
        QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1/a.png" << true;
        QTest::newRow("empty") << "" << false;
    }
    void pictureAddress() {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        // An accepted address comes back exactly as written: the Cyrillic name and the blank are
        // not percent-encoded and HTTP stays in capitals.
        QCOMPARE(Vkontakte::pictureAddress(address), loads ? address : QString());
    }

    // The request as the server reads it, the trace, and the body handed on as received.
    void loadPostAsksTheNewsApi() {
        TestEnv env;
        QNetworkAccessManager network;
        Platform::setNetwork(&network);
        FakeNewsServer server;
        // Deliberately not JSON: it shows that loadPost does not parse or check what it hands on.
        // The ✓ shows that the bytes are decoded as UTF-8.
        server.reply = [](int) { return QByteArray("not even JSON ✓"); };
        Settings::NEWS_API = server.newsApi();
        TraceCapture trace;
        Vkontakte vk;
        QStringList bodies;
        vk.loadPost([&](const QString& b) { bodies << b; }, 42);
        // Called without an offset, which must ask for offset 0.
        vk.loadPost([&](const QString& b) { bodies << b; });
        QTRY_COMPARE(bodies.size(), 2);
        QCOMPARE(bodies, QStringList({"not even JSON ✓", "not even JSON ✓"}));
        // Compared as sets because the two requests run side by side and may arrive in either
        // order.
        QCOMPARE(QSet<QByteArray>(server.paths.begin(), server.paths.end()),
                 QSet<QByteArray>({"/projects/api?type=news&offset=42&count=1",
                                   "/projects/api?type=news&offset=0&count=1"}));
        QVERIFY(trace.lines.contains("api NEWS " + server.newsApi() + "?type=news&offset=42&count=1"));
    }

    void aFailedRequestCallsNothing() {
        TestEnv env;
        QNetworkAccessManager network;
        Platform::setNetwork(&network);
        FakeNewsServer server;
        // The 3 matches the offset that loadPost is given below.
        server.dropped = {3};
        Settings::NEWS_API = server.newsApi();
        TraceCapture trace;
        Vkontakte vk;
        int calls = 0;
        vk.loadPost([&](const QString&) { ++calls; }, 3);
        // Waiting for the error line makes sure the request is over; a count of 0 would prove
        // nothing while it was still running.
        QTRY_VERIFY(trace.contains(QStringLiteral("LoadXml error")));
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(tst_Vkontakte)
#include "tst_Vkontakte.moc"
