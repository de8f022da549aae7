#include "FakeNewsServer.h"

#include "platform/PictureNetwork.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The looks' pictures through the engine's network: a picture seen once shows again in a new engine
// (a later start) with the server gone, from the disk cache in the given folder.
class tst_PictureCache : public QObject {
    Q_OBJECT

    // The Image's status once loading has settled, in a fresh engine on that cache folder.
    static int loadInNewEngine(const QString& cacheFolder, const QString& url) {
        PictureNetworkFactory factory(cacheFolder);
        QQmlEngine engine;
        engine.setNetworkAccessManagerFactory(&factory);
        QQmlComponent c(&engine);
        c.setData("import QtQuick\nImage { asynchronous: true; cache: false; source: \"" + url.toUtf8() +
                      "\" }",
                  QUrl());
        std::unique_ptr<QObject> image(c.create());
        if (!image) return -1;
        QElapsedTimer t;
        t.start();
        while (image->property("status").toInt() == 2 /* Loading */ && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return image->property("status").toInt();
    }

private slots:
    void aPictureSeenOnceShowsWithoutTheServer() {
        QTemporaryDir cache;
        FakeNewsServer server;
        const QString url = server.baseUrl() + QStringLiteral("/projects/news/pic3.png");
        QCOMPARE(loadInNewEngine(cache.path(), url), 1 /* Ready */);
        QCOMPARE(server.pictureRequests, 1);
        server.closePictures(true);
        QCOMPARE(loadInNewEngine(cache.path(), url), 1);
        QCOMPARE(server.pictureRequests, 1);
        // A picture never seen has nothing to show.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QML Image: ")));
        QCOMPARE(loadInNewEngine(cache.path(), server.baseUrl() + QStringLiteral("/projects/news/new.png")),
                 3 /* Error */);
    }
};

QTEST_MAIN(tst_PictureCache)
#include "tst_PictureCache.moc"
