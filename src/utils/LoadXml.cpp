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

void LoadXml::finish(QNetworkReply* reply) {
    m_finished = true;
    reply->deleteLater();
    deleteLater();
    if (m_tooLarge) {
        Trace::line(QStringLiteral("LoadXml reply over ") + QString::number(m_maxBytes) +
                    QStringLiteral(" bytes, not read: ") + reply->url().toString());
        return;
    }
    // Any HTTP answer counts, whatever its status; only a request that got none has failed.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (reply->error() != QNetworkReply::NoError && !answered) {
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
