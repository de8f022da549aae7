#include "PictureNetwork.h"

#include <QDateTime>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace {
// Servers of static pictures often send no validators or expiry, which would keep a picture out of the
// cache or make it stale at once; a complete 200 reply is kept, and counts as fresh for a while.
class PictureDiskCache : public QNetworkDiskCache {
public:
    static constexpr int FRESH_DAYS = 30;
    using QNetworkDiskCache::QNetworkDiskCache;
    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
        QNetworkCacheMetaData m(metaData);
        if (m.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
            m.setSaveToDisk(true);
            if (!m.expirationDate().isValid())
                m.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(FRESH_DAYS));
        }
        return QNetworkDiskCache::prepare(m);
    }
};
} // namespace

PictureNetwork::PictureNetwork(const QString& cacheFolder, QObject* parent) : CountingNetwork(parent) {
    auto* cache = new PictureDiskCache(this);
    cache->setCacheDirectory(cacheFolder);
    cache->setMaximumCacheSize(MAX_CACHE_BYTES);
    setCache(cache);
}

QString PictureNetwork::defaultCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

QNetworkReply* PictureNetwork::createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) {
    if (op != GetOperation) return CountingNetwork::createRequest(op, request, data);
    // A news picture never changes under its address; a cached copy is as good as a fresh one.
    QNetworkRequest r(request);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    return CountingNetwork::createRequest(op, r, data);
}
