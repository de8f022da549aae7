#include "ServerHandlers.h"

#include "FormCodec.h"
#include "NewsStore.h"
#include "RateLimiter.h"
#include "net/NewsReplyFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <climits>
#include <cmath>

namespace ServerHandlers {
namespace {

Reply fail(int status, QByteArrayView line) {
    return {status, "text/plain; charset=utf-8", line.toByteArray() + '\n'};
}
Reply ok(const char* line) {
    return {200, "text/plain; charset=utf-8", QByteArray(line) + '\n'};
}
Reply unavailable() {
    return fail(503, "database unavailable");
}

void appendJsonBytes(QByteArray& out, QByteArrayView utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    out.append('"');
    while (p < end) {
        // Runs of characters that need no escape go in one piece.
        const char* run = p;
        while (run < end && static_cast<unsigned char>(*run) >= 0x20 && *run != '"' && *run != '\\')
            ++run;
        out.append(p, run - p);
        if (run == end) break;
        const auto u = static_cast<unsigned char>(*run);
        static const char hex[] = "0123456789abcdef";
        switch (*run) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            out.append("\\u00").append(hex[u >> 4]).append(hex[u & 15]);
        }
        p = run + 1;
    }
    out.append('"');
}

void appendJsonString(QByteArray& out, const QString& text) {
    appendJsonBytes(out, text.toUtf8());
}

// Digits only; a leading '-' is reported apart so the reply can say why.
enum class Whole { Ok, Negative, NotNumber, TooLarge };
Whole parseWhole(const QString& text, qint64 limit, qint64* value) {
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative) digits = digits.sliced(1);
    if (digits.isEmpty()) return Whole::NotNumber;
    qint64 v = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return Whole::NotNumber;
        v = v * 10 + (c.unicode() - u'0');
        if (v > limit) return negative ? Whole::Negative : Whole::TooLarge;
    }
    if (negative && v != 0) return Whole::Negative;
    *value = v;
    return Whole::Ok;
}

// A field that must be present exactly once.
struct One {
    std::optional<QString> value;
    bool duplicate = false;
};
One one(const FormCodec::Fields& f, const char* name) {
    One o;
    o.value = FormCodec::field(f, QLatin1String(name), &o.duplicate);
    return o;
}

bool validToken(const QString& token) {
    if (token.isEmpty() || token.size() > MAX_TOKEN) return false;
    for (QChar c : token)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return false;
    return true;
}

// Reads the one "token" field of a form; sets `error` when there is none usable.
std::optional<QString> tokenOf(QByteArrayView form, Reply* error) {
    const auto fields = FormCodec::parse(form);
    if (!fields) return *error = fail(400, "malformed form encoding"), std::nullopt;
    const One t = one(*fields, "token");
    if (t.duplicate) return *error = fail(400, "token given more than once"), std::nullopt;
    if (!t.value || t.value->isEmpty()) return *error = fail(400, "missing token"), std::nullopt;
    if (!validToken(*t.value))
        return *error = fail(400, "token must be 1 to 4096 printable ASCII characters"), std::nullopt;
    return t.value;
}

QString decodedSegment(QByteArrayView raw, bool* bad) {
    const auto text = FormCodec::decodeComponent(raw, false);
    if (!text || text->isEmpty() || *text == QLatin1String(".") || *text == QLatin1String("..") ||
        text->contains(u'/') || text->contains(u'\\') || text->contains(QChar(0))) {
        *bad = true;
        return {};
    }
    return *text;
}

QHostAddress address(QByteArrayView text) {
    QHostAddress a;
    if (!a.setAddress(QString::fromLatin1(text.trimmed()))) return {};
    // A v4 client reached over a dual-stack socket counts as itself.
    bool v4 = false;
    const quint32 mapped = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(mapped) : a;
}

bool trusted(const QHostAddress& a, const QList<QByteArray>& proxies) {
    if (a.isNull()) return false;
    for (const QByteArray& p : proxies) {
        if (p.contains('/')) {
            const auto subnet = QHostAddress::parseSubnet(QString::fromLatin1(p));
            if (!subnet.first.isNull() && a.isInSubnet(subnet)) return true;
        } else if (address(p) == a) {
            return true;
        }
    }
    return false;
}

QByteArray key(const QHostAddress& a) {
    if (a.protocol() != QAbstractSocket::IPv6Protocol) return a.toString().toLatin1();
    Q_IPV6ADDR bytes = a.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString().toLatin1() + "/64";
}

// Whether one more submission from this client fits its minute (no known address: no limit).
bool withinLimit(const Request& r, const Config& config, const QDateTime& now) {
    if (!config.limiter || config.submitLimitPerMinute <= 0) return true;
    const QByteArray client = clientAddress(r, config);
    return client.isEmpty() ||
           config.limiter->allow(client, now.toMSecsSinceEpoch(), config.submitLimitPerMinute);
}

} // namespace

std::shared_ptr<RateLimiter> Config::newLimiter() {
    return std::make_shared<RateLimiter>();
}

QByteArray clientAddress(const Request& r, const Config& config) {
    const QHostAddress peer = address(r.peer);
    if (peer.isNull()) return r.peer;
    if (!r.forwardedFor.isEmpty() && trusted(peer, config.trustedProxies)) {
        // Each proxy appends the address it was reached from; entries left of an untrusted one are
        // the client's to write, so the right-most untrusted entry is the first we can believe.
        const QList<QByteArray> hops = r.forwardedFor.split(',');
        for (auto it = hops.crbegin(); it != hops.crend(); ++it) {
            const QHostAddress hop = address(*it);
            if (hop.isNull()) break;
            if (!trusted(hop, config.trustedProxies)) return key(hop);
        }
    }
    return key(peer);
}

QByteArray contentTypeFor(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return "text/html; charset=utf-8";
    if (ext == QLatin1String("png")) return "image/png";
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return "image/jpeg";
    if (ext == QLatin1String("svg")) return "image/svg+xml";
    if (ext == QLatin1String("gif")) return "image/gif";
    if (ext == QLatin1String("webp")) return "image/webp";
    if (ext == QLatin1String("css")) return "text/css; charset=utf-8";
    if (ext == QLatin1String("txt")) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::optional<int> newsOffset(QByteArrayView query) {
    const auto fields = FormCodec::parse(query);
    if (!fields) return std::nullopt;
    const One o = one(*fields, "offset");
    qint64 v = 0;
    if (!o.value || o.duplicate || parseWhole(*o.value, INT_MAX, &v) != Whole::Ok) return std::nullopt;
    return int(v);
}

Reply news(QByteArrayView query, NewsStore& store, const Config& config) {
    const auto fields = FormCodec::parse(query);
    if (!fields) return fail(400, "malformed query encoding");
    const One type = one(*fields, "type"), offset = one(*fields, "offset"), count = one(*fields, "count");
    if (type.duplicate || offset.duplicate || count.duplicate)
        return fail(400, "a parameter is given more than once");
    if (!type.value) return fail(400, "missing type");
    if (*type.value != QLatin1String("news")) return fail(400, "unknown type");
    if (!offset.value) return fail(400, "missing offset");
    qint64 first = 0;
    switch (parseWhole(*offset.value, INT_MAX, &first)) {
    case Whole::Ok:
        break;
    case Whole::Negative:
        return fail(400, "offset must not be negative");
    case Whole::NotNumber:
        return fail(400, "offset must be a whole number");
    case Whole::TooLarge:
        return fail(400, "offset must be at most 2147483647");
    }
    qint64 n = 0;
    if (!count.value || parseWhole(*count.value, MAX_COUNT, &n) != Whole::Ok || n < 1)
        return fail(400, "count must be a whole number from 1 to 10");

    const auto rows = store.news(int(first), int(n));
    if (!rows) return unavailable();
    QByteArray json;
    json.reserve(256 + 1024 * rows->size());
    json.append("{\"news\":[");
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const NewsStore::News& item = rows->at(i);
        if (i) json.append(',');
        json.append("{\"id\":").append(QByteArray::number(item.position)).append(",\"title\":");
        appendJsonString(json, item.title);
        json.append(",\"text\":");
        appendJsonString(json, item.text);
        json.append(",\"image\":");
        appendJsonBytes(json, config.publicUrl + "/projects/news/" + QUrl::toPercentEncoding(item.image));
        json.append(",\"width\":").append(QByteArray::number(item.width));
        json.append(",\"height\":").append(QByteArray::number(item.height)).append('}');
    }
    json.append("]}");
    return {200, "text/plain; charset=utf-8", NewsReplyFormat::wrap(json)};
}

Reply addDevice(QByteArrayView body, NewsStore& store, const QDateTime& now) {
    Reply error;
    const auto token = tokenOf(body, &error);
    if (!token) return error;
    return store.upsertDevice(*token, now) ? ok("saved") : unavailable();
}

Reply removeDevice(QByteArrayView body, NewsStore& store) {
    Reply error;
    const auto token = tokenOf(body, &error);
    if (!token) return error;
    return store.removeDevice(*token) ? ok("removed") : unavailable();
}

Reply testMessage(QByteArrayView query, NewsStore& store, const QDateTime& now) {
    Reply error;
    const auto token = tokenOf(query, &error);
    if (!token) return error;
    return store.addTestMessage(*token, now) ? ok("recorded") : unavailable();
}

Reply sendProduct(QByteArrayView body, NewsStore& store, const QDateTime& now) {
    const auto fields = FormCodec::parse(body);
    if (!fields) return fail(400, "malformed form encoding");
    NewsStore::Product p;
    const One name = one(*fields, "name");
    if (name.duplicate) return fail(400, "name given more than once");
    if (!name.value || name.value->isEmpty()) return fail(400, "missing name");
    if (name.value->toUcs4().size() > MAX_NAME) return fail(400, "name longer than 200 characters");
    for (QChar c : *name.value)
        if (c.category() == QChar::Other_Control) return fail(400, "name contains control characters");
    p.name = *name.value;
    struct {
        const char* field;
        double* slot;
    } numbers[] = {{"kkal", &p.kkal}, {"fat", &p.fat}, {"prot", &p.prot}, {"carb", &p.carb}};
    for (auto& n : numbers) {
        const One v = one(*fields, n.field);
        bool parsed = false;
        const double d = v.value ? v.value->toDouble(&parsed) : 0;
        if (v.duplicate || !parsed || !std::isfinite(d) || d < 0) {
            return fail(400, QByteArray(n.field) + " must be a non-negative decimal number");
        }
        *n.slot = d;
    }
    return store.queueProduct(p, now) ? ok("queued for review") : unavailable();
}

Reply pushSettings() {
    // The reference server keeps tokens but sends no push messages itself.
    return {200, "text/plain; charset=utf-8", "{\"push\":false}\n"};
}

Reply health(NewsStore& store) {
    // Unlike the news path, which may answer from its cache, this asks the database every time.
    return store.ping() ? ok("ok") : unavailable();
}

Reply staticFile(const QString& root, QByteArrayView encodedPath) {
    QStringList parts;
    bool bad = false;
    for (QByteArrayView rest = encodedPath; !bad;) {
        const qsizetype slash = rest.indexOf('/');
        parts.append(decodedSegment(slash < 0 ? rest : rest.first(slash), &bad));
        if (slash < 0) break;
        rest = rest.sliced(slash + 1);
    }
    if (bad) return fail(404, "not found");
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    const QFileInfo info(rootPath + u'/' + parts.join(u'/'));
    const QString path = info.canonicalFilePath();
    if (rootPath.isEmpty() || path.isEmpty() || !path.startsWith(rootPath + u'/') || !info.isFile())
        return fail(404, "not found");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(404, "not found");
    return {200, contentTypeFor(path), file.readAll()};
}

Reply handle(const Request& r, NewsStore& store, const Config& config, const QDateTime& now) {
    if (r.body.size() > MAX_BODY) return fail(413, "request body larger than 64 KiB");
    const bool get = r.method == "GET" || r.method == "HEAD";
    const bool post = r.method == "POST";
    const QByteArrayView path(r.path);
    constexpr QByteArrayView scripts("/projects/norvel/"), pictures("/projects/news/"), recipes("/recipes/");
    auto only = [](bool allowed, auto&& handler) {
        return allowed ? handler() : fail(405, "method not allowed");
    };
    auto limited = [&](auto&& handler) {
        return withinLimit(r, config, now) ? handler()
                                           : fail(429, "too many submissions, try again in a minute");
    };

    if (path == "/projects/api") return only(get, [&] { return news(r.query, store, config); });
    if (path == "/healthz") return only(get, [&] { return health(store); });
    if (path.startsWith(scripts)) {
        const QByteArrayView script = path.sliced(scripts.size());
        if (script == "add_device2.php")
            return only(post, [&] { return limited([&] { return addDevice(r.body, store, now); }); });
        if (script == "testMessage.php")
            return only(get, [&] {
                return limited([&] {
                    Reply reply = testMessage(r.query, store, now);
                    if (reply.status == 200 && config.messageMaxAgeDays > 0)
                        store.pruneMessages(now.addDays(-config.messageMaxAgeDays), now);
                    return reply;
                });
            });
        if (script == "sendProduct.php")
            return only(post, [&] { return limited([&] { return sendProduct(r.body, store, now); }); });
        if (script == "remove_device.php") return only(post, [&] { return removeDevice(r.body, store); });
        if (script == "push_settings.php") return only(get || post, [] { return pushSettings(); });
    }
    if (path.startsWith(pictures))
        return only(get, [&] {
            return staticFile(config.contentDir + QLatin1String("/news/pictures"),
                              path.sliced(pictures.size()));
        });
    if (path.startsWith(recipes))
        return only(get, [&] {
            return staticFile(config.contentDir + QLatin1String("/recipes"), path.sliced(recipes.size()));
        });
    return fail(404, "not found");
}

} // namespace ServerHandlers
