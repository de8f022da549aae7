#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class NewsStore;
class RateLimiter;

// The server's request handling as plain functions: a request in, a status and a body out. The HTTP
// front end, the tests and the fuzzer all call these.
namespace ServerHandlers {

inline constexpr qsizetype MAX_BODY = 64 * 1024;
inline constexpr int MAX_NAME = 200;   // characters of a submitted product name
inline constexpr int MAX_TOKEN = 4096; // bytes of a push token
inline constexpr int MAX_COUNT = 10;   // news items per request

struct Request {
    QByteArray method; // "GET", "POST", ...
    QByteArray path;   // as received, still percent-encoded, without the query
    QByteArray query;  // as received, without '?'
    QByteArray body;
    QByteArray peer;         // the client's address as text, e.g. "127.0.0.1"
    QByteArray forwardedFor; // the X-Forwarded-For header as sent; empty when absent
};

struct Reply {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body; // a 4xx/5xx body is one line of text
};

struct Config {
    QByteArray publicUrl;             // base of the picture addresses handed out, no trailing '/'
    QString contentDir;               // holds news/pictures and recipes
    QList<QByteArray> trustedProxies; // connections from these may name the client in X-Forwarded-For
    int submitLimitPerMinute = 30;    // per client address
    int messageMaxAgeDays = 30;       // stored test messages older than this are pruned
    // Submissions per client and minute, shared by every copy of the config (all handler threads).
    std::shared_ptr<RateLimiter> limiter = newLimiter();

    static std::shared_ptr<RateLimiter> newLimiter();
};

Reply handle(const Request& request, NewsStore& store, const Config& config, const QDateTime& now);

// The pieces, for callers that route themselves.
Reply news(QByteArrayView query, NewsStore& store, const Config& config);
Reply addDevice(QByteArrayView body, NewsStore& store, const QDateTime& now);
Reply removeDevice(QByteArrayView body, NewsStore& store);
Reply testMessage(QByteArrayView query, NewsStore& store, const QDateTime& now);
Reply sendProduct(QByteArrayView body, NewsStore& store, const QDateTime& now);
Reply pushSettings();
Reply health(NewsStore& store);
// A file below `root`, named by the rest of a request path (percent-encoded UTF-8); anything that
// would leave `root` is refused.
Reply staticFile(const QString& root, QByteArrayView encodedPath);

// The address a request's limits count against: the peer, or behind a trusted proxy the right-most
// X-Forwarded-For entry that is not itself a trusted proxy. An IPv6 client counts by its /64.
QByteArray clientAddress(const Request& request, const Config& config);

// The news offset of a query, when it is a valid one (the front end's test delays use it).
std::optional<int> newsOffset(QByteArrayView query);

QByteArray contentTypeFor(const QString& fileName);

} // namespace ServerHandlers
