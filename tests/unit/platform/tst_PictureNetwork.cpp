/*
 * Checks that a picture fetched once is shown again from disk when the server no longer serves it.
 * Each fetch builds a new PictureNetwork over the given folder, so the folder's files are what
 * links two fetches in one test. The fake server counts the picture requests that reach it, and
 * that count, together with the reply's cache attribute, tells a cached answer from a network one.
 */
#include "FakeNewsServer.h"

#include "platform/PictureNetwork.h"

#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Fetches the address through a new manager on that cache folder, as a new start of the app would.
QByteArray fetch(const QString& cacheFolder, const QUrl& url, bool* fromCache = nullptr) {
    // Declared before the reply so that it outlives it: locals are destroyed in reverse order.
    PictureNetwork network(cacheFolder);
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    // A reply that has already finished emits no further signal, so waiting for one would only run
    // out the 5 s. On a timeout fromCache keeps the caller's value.
    if (!reply->isFinished() && !done.wait(5000)) return {};
    if (fromCache) *fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}
} // namespace

class tst_PictureNetwork : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartShowsPicturesWithoutTheNetwork() {
        QTemporaryDir cache;
        FakeNewsServer server;
        const QUrl picture(server.baseUrl() + QStringLiteral("/projects/news/pic7.png"));
        // Starts as true, so the check for false below also proves that fetch() reached the
        // attribute.
        bool cached = true;
        const QByteArray first = fetch(cache.path(), picture, &cached);
        QVERIFY(first.startsWith("\x89PNG"));
        QVERIFY(!cached);
        QCOMPARE(server.pictureRequests, 1);

        server.closePictures(true);
        const QByteArray again = fetch(cache.path(), picture, &cached);
        QCOMPARE(again, first);
        QVERIFY(cached);
        QCOMPARE(server.pictureRequests, 1);
    }

    void anUncachedPictureStillNeedsTheNetwork() {
        QTemporaryDir cache;
        FakeNewsServer server;
        server.closePictures(true);
        QVERIFY(
            fetch(cache.path(), QUrl(server.baseUrl() + QStringLiteral("/projects/news/x.png"))).isEmpty());
        QVERIFY(server.pictureRequests >= 1);
    }

    void theDefaultFolderIsTheAppsCacheFolder() {
        QStandardPaths::setTestModeEnabled(true);
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(!base.isEmpty());
        // The added slash asks for a folder beneath the cache location, not the location itself.
        QVERIFY(PictureNetwork::defaultCacheFolder().startsWith(base + QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(tst_PictureNetwork)
#include "tst_PictureNetwork.moc"
