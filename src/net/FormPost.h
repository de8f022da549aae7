#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <utility>

class QNetworkReply;

// POST of form-encoded fields to the app server, started and left to run: the reply is read as text
// and dropped; its HTTP status and any failure only reach the trace, each line starting with `what`.
namespace FormPost {
// Of a reply, only this much is kept; the rest is read and dropped.
inline constexpr qsizetype MAX_ANSWER_BYTES = 64 * 1024;

using Fields = QList<std::pair<QString, QString>>;

// application/x-www-form-urlencoded: UTF-8, every byte but ALPHA / DIGIT / "-._~" percent-escaped,
// so "+", "%", "&" and "=" in a value reach the server's form parser as typed.
QByteArray encode(const Fields& fields);

// Gets the reply's body (its first MAX_ANSWER_BYTES) once a whole HTTP answer has arrived, whatever its
// status; never called for a request that got no answer or only part of one.
using Answer = std::function<void(const QByteArray& body)>;

// Null when the request could not be started (traced).
QNetworkReply* send(const QUrl& url, const Fields& fields, const QString& what, Answer answer = {});
} // namespace FormPost
