/*
 * Encodes name and value pairs, posts them and passes the start of the reply to an optional
 * callback. send() returns as soon as the request is started; handlers tied to the reply then
 * gather the body, trace the outcome and schedule the reply's deletion. A caller holding the
 * returned pointer must not use it once the request has finished and control is back in the event
 * loop.
 */
#include "FormPost.h"

#include "platform/Platform.h"
#include "platform/Trace.h"
#include "utils/LoadXml.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <exception>
#include <memory>

QByteArray FormPost::encode(const Fields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // The separator goes before every pair but the first: a=1&b=2.
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QNetworkReply* FormPost::send(const QUrl& url, const Fields& fields, const QString& what, Answer answer) {
    try {
        if (!url.isValid() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            Trace::line(what + QStringLiteral(" not started: bad address ") + url.toString());
            return nullptr;
        }
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = Platform::network().post(request, encode(fields));
        if (!reply) {
            Trace::line(what + QStringLiteral(" not started"));
            return nullptr;
        }
        // The reply lives with the network manager, not with whoever sent it.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [what](const QList<QSslError>& errors) {
            for (const QSslError& e : errors)
                Trace::line(what + QStringLiteral(" security error ") + e.errorString());
        });
        // Drained as it arrives so that a huge reply is never held whole.
        auto kept = std::make_shared<QByteArray>();
        auto drain = [reply, kept] {
            const QByteArray chunk = reply->readAll();
            // The chunk has been read either way, which empties the reply's buffer. With 60000
            // bytes kept, a chunk of 10000 adds 5536.
            if (kept->size() < MAX_ANSWER_BYTES) kept->append(chunk.left(MAX_ANSWER_BYTES - kept->size()));
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, what, answer, kept, drain] {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                Trace::line(what + QStringLiteral(" status ") + QString::number(status.toInt()));
            if (reply->error() != QNetworkReply::NoError)
                Trace::line(what + QStringLiteral(" error ") + reply->errorString());
            // Picks up bytes that came in since the last readyRead, before the body is handed on.
            drain();
            // Deletion waits for the event loop, so the reply can still be examined below.
            reply->deleteLater();
            if (answer && LoadXml::answered(reply)) answer(*kept);
        });
        return reply;
    } catch (const std::exception& e) {
        Trace::line(what + QStringLiteral(" not started: ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}
