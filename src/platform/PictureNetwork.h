#pragma once
#include "CountingNetwork.h"

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// The network the looks' pictures go through: an ordinary manager with a disk cache in the app's
// cache folder, preferring what is cached, so pictures seen once show again without the network.
class PictureNetwork : public CountingNetwork {
    Q_OBJECT
public:
    static constexpr qint64 MAX_CACHE_BYTES = 64ll * 1024 * 1024;
    explicit PictureNetwork(const QString& cacheFolder = defaultCacheFolder(), QObject* parent = nullptr);
    static QString defaultCacheFolder();

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override;
};

// Hands the QML engine one PictureNetwork per thread that asks (the engine loads pictures off its thread).
class PictureNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit PictureNetworkFactory(QString cacheFolder = PictureNetwork::defaultCacheFolder())
        : m_folder(std::move(cacheFolder)) {}
    QNetworkAccessManager* create(QObject* parent) override { return new PictureNetwork(m_folder, parent); }

private:
    QString m_folder;
};
