#include "LoadXml.h"

#include "platform/Platform.h"
#include "platform/Trace.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <exception>

LoadXml::LoadXml(const QUrl& url, Completion completion, qint64 maxBytes, QObject* parent)
    : QObject(parent), m_completion(std::move(completion)), m_maxBytes(maxBytes) {
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Trace::line(QStringLiteral("LoadXml not started: bad address ") + url.toString());
        deleteLater();
        return;
    }
    QNetworkReply* reply = Platform::network().get(QNetworkRequest(url));
    if (!reply) {
        Trace::line(QStringLiteral("LoadXml not started: ") + url.toString());
        deleteLater();
        return;
    }
    if (m_maxBytes > 0) {
        // Checked as the body streams in, so an oversized reply is never held whole.
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
            if (m_tooLarge || (received <= m_maxBytes && total <= m_maxBytes)) return;
            m_tooLarge = true;
            reply->abort();
        });
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    // A manager that goes with the request still open (the app closing) takes the reply without an
    // answer: nothing completes, and this goes with it.
    connect(reply, &QObject::destroyed, this, [this] {
        if (!m_finished) delete this;
    });
}

bool LoadXml::answered(const QNetworkReply* reply) {
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
    // Qt maps HTTP statuses to errors of many groups (400 is a protocol error, 407 a proxy one); only
    // these say that the transfer itself broke off after the status line.
    const QNetworkReply::NetworkError e = reply->error();
    const bool broken =
        (e >= QNetworkReply::ConnectionRefusedError && e <= QNetworkReply::UnknownNetworkError) ||
        (e >= QNetworkReply::ProxyConnectionRefusedError && e <= QNetworkReply::ProxyTimeoutError) ||
        e == QNetworkReply::ProtocolFailure;
    return !broken;
}

void LoadXml::finish(QNetworkReply* reply) {
    m_finished = true;
    reply->deleteLater();
    deleteLater();
    if (m_tooLarge) {
        Trace::line(QStringLiteral("LoadXml reply over ") + QString::number(m_maxBytes) +
                    QStringLiteral(" bytes, not read: ") + reply->url().toString());
        return;
    }
    // Any HTTP answer counts, whatever its status; only a request that got none, or got part, has failed.
    if (!answered(reply)) {
        Trace::line(QStringLiteral("LoadXml error ") + reply->errorString());
        return;
    }
    data = QString::fromUtf8(reply->readAll());
    status = EVENT_PARSE_OK;
    emit events(EVENT_PARSE_OK);
    if (!m_completion) return;
    try {
        m_completion(data);
    } catch (const std::exception& e) {
        Trace::line(QStringLiteral("LoadXml completion failed: ") + QString::fromUtf8(e.what()));
    }
}
