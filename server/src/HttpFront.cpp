#include "HttpFront.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>

namespace {
const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

QByteArray methodName(QHttpServerRequest::Method m) {
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Control characters and quotes never reach the log as they are, so one request stays one line.
void appendPrintable(QByteArray& out, const QByteArray& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\')
            out.append("\\x").append(QByteArray::number(u, 16).rightJustified(2, '0'));
        else
            out.append(c);
    }
}
} // namespace

QByteArray commonLogLine(const QByteArray& host, const QDateTime& when, const QByteArray& requestLine,
                         int status, qsizetype bytes) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Formatted once per second: the server runs on one thread.
    static qint64 second = -1;
    static QByteArray stamp;
    if (const qint64 now = when.toSecsSinceEpoch(); now != second) {
        second = now;
        const QDateTime utc = when.toUTC();
        const QDate d = utc.date();
        stamp = QByteArray::number(d.day()).rightJustified(2, '0') + '/' + months[d.month() - 1] + '/' +
                QByteArray::number(d.year()) + ':' + utc.time().toString(u"HH:mm:ss").toLatin1() + " +0000";
    }
    QByteArray out;
    out.reserve(host.size() + requestLine.size() + 64);
    out.append(host).append(" - - [").append(stamp).append("] \"");
    appendPrintable(out, requestLine);
    out.append("\" ").append(QByteArray::number(status)).append(' ');
    out.append(bytes > 0 ? QByteArray::number(bytes) : QByteArray("-")).append('\n');
    return out;
}

HttpFront::HttpFront(NewsStore& store, ServerHandlers::Config config, QObject* parent)
    : QAbstractHttpServer(parent), m_store(store), m_config(std::move(config)) {}

bool HttpFront::setDelays(const QString& text) {
    m_delays.clear();
    for (const QString& pair : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u':');
        bool okOffset = false, okMs = false;
        const int offset = parts.value(0).trimmed().toInt(&okOffset);
        const int ms = parts.value(1).trimmed().toInt(&okMs);
        if (parts.size() != 2 || !okOffset || !okMs || offset < 0 || ms < 0) return false;
        m_delays.insert(offset, ms);
    }
    return true;
}

namespace {
constexpr char PENDING[] = "norvelPendingBytes";
}

void GuardedTcpServer::requestDone(QTcpSocket* socket) {
    socket->setProperty(PENDING, 0);
}

namespace {
// The request lines seen on one connection and not yet matched to a parsed request.
class SentLines : public QObject {
public:
    static constexpr char NAME[] = "norvelSentLines"; // found by name: the class has no meta-object
    explicit SentLines(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(NAME)); }
    QList<QByteArray> lines; // "METHOD TARGET"
    QByteArray partial;      // the start of a line still arriving

    void feed(const QByteArray& chunk) {
        QByteArray text = partial + chunk;
        qsizetype start = 0;
        for (qsizetype nl; (nl = text.indexOf('\n', start)) >= 0; start = nl + 1) {
            QByteArrayView line(text.constData() + start, nl - start);
            if (line.endsWith('\r')) line.chop(1);
            keepIfRequestLine(line);
        }
        // A request line longer than this is not one the server would accept anyway.
        partial = text.size() - start <= 16 * 1024 ? text.mid(start) : QByteArray();
    }

private:
    void keepIfRequestLine(QByteArrayView line) {
        const qsizetype sp1 = line.indexOf(' '), sp2 = line.lastIndexOf(' ');
        if (sp1 <= 0 || sp2 <= sp1 + 1 || !line.sliced(sp2 + 1).startsWith("HTTP/1.")) return;
        for (char c : line.first(sp1))
            if (c < 'A' || c > 'Z') return;
        if (lines.size() < 64) lines.append(line.first(sp2).toByteArray());
    }
};
} // namespace

QByteArray GuardedTcpServer::sentTarget(QTcpSocket* socket, const QHttpServerRequest& request,
                                        const QByteArray& method) {
    auto* sent = static_cast<SentLines*>(
        socket->findChild<QObject*>(QLatin1String(SentLines::NAME), Qt::FindDirectChildrenOnly));
    if (!sent) return {};
    const QUrl parsed = request.url();
    // Lines are taken in order; one that does not read as this request (a body line that looked
    // like a request line) is dropped.
    while (!sent->lines.isEmpty()) {
        const QByteArray line = sent->lines.takeFirst();
        if (!line.startsWith(method) || line.size() <= method.size() || line[method.size()] != ' ') continue;
        const QByteArray target = line.mid(method.size() + 1);
        const QUrl candidate(QString::fromUtf8(target), QUrl::TolerantMode);
        if (target.startsWith('/') && !target.contains('#') &&
            candidate.path(QUrl::FullyEncoded) == parsed.path(QUrl::FullyEncoded) &&
            candidate.hasQuery() == parsed.hasQuery() &&
            candidate.query(QUrl::FullyEncoded) == parsed.query(QUrl::FullyEncoded))
            return target;
    }
    return {};
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto* sent = new SentLines(socket);
    // Connected before the HTTP server's own reader, so it sees each chunk first.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, sent, ceiling = m_ceiling] {
        sent->feed(socket->peek(socket->bytesAvailable()));
        const qint64 pending = socket->property(PENDING).toLongLong() + socket->bytesAvailable();
        socket->setProperty(PENDING, pending);
        if (pending <= ceiling || socket->property("norvelCutOff").toBool()) return;
        socket->setProperty("norvelCutOff", true);
        const QByteArray line = commonLogLine(socket->peerAddress().toString().toLatin1(),
                                              QDateTime::currentDateTimeUtc(), "-", 413, 0);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain; charset=utf-8\r\n"
                      "Content-Length: 32\r\nConnection: close\r\n\r\nrequest body larger than 64 KiB\n");
        socket->flush();
        QTimer::singleShot(0, socket, [socket] { socket->abort(); });
    });
    addPendingConnection(socket);
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    GuardedTcpServer::requestDone(socket);
    const QUrl url = request.url();
    ServerHandlers::Request r;
    r.method = methodName(request.method());
    bool hasQuery = url.hasQuery();
    if (const QByteArray target = GuardedTcpServer::sentTarget(socket, request, r.method);
        !target.isEmpty()) {
        const qsizetype q = target.indexOf('?');
        hasQuery = q >= 0;
        r.path = hasQuery ? target.left(q) : target;
        r.query = hasQuery ? target.mid(q + 1) : QByteArray();
    } else {
        r.path = url.path(QUrl::FullyEncoded).toUtf8();
        r.query = url.query(QUrl::FullyEncoded).toUtf8();
    }
    r.body = request.body();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ServerHandlers::Reply reply = ServerHandlers::handle(r, m_store, m_config, now);

    const bool head = r.method == "HEAD";
    QByteArray bytes;
    bytes.reserve(160 + reply.contentType.size() + reply.body.size());
    bytes.append("HTTP/1.1 ")
        .append(QByteArray::number(reply.status))
        .append(' ')
        .append(reason(reply.status));
    bytes.append("\r\nContent-Type: ").append(reply.contentType);
    bytes.append("\r\nContent-Length: ").append(QByteArray::number(reply.body.size())).append("\r\n");
    const bool close = request.value("connection").toLower() == "close";
    if (close) bytes += "Connection: close\r\n";
    bytes += "\r\n";
    if (!head) bytes += reply.body;

    QByteArray requestLine;
    requestLine.reserve(r.method.size() + r.path.size() + r.query.size() + 16);
    requestLine.append(r.method).append(' ').append(r.path.isEmpty() ? QByteArray("/") : r.path);
    if (hasQuery) requestLine.append('?').append(r.query);
    requestLine.append(" HTTP/1.1");
    const QByteArray line = commonLogLine(request.remoteAddress().toString().toLatin1(), now, requestLine,
                                          reply.status, head ? 0 : reply.body.size());
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);

    auto send = [bytes, close](QTcpSocket* s) {
        s->write(bytes);
        if (close) s->disconnectFromHost();
    };
    int delay = -1;
    if (!m_delays.isEmpty() && r.path == "/projects/api")
        if (const auto offset = ServerHandlers::newsOffset(r.query)) delay = m_delays.value(*offset, -1);
    if (delay < 0) {
        send(socket);
    } else {
        QTimer::singleShot(delay, this, [s = QPointer<QTcpSocket>(socket), send] {
            if (s) send(s);
        });
    }
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\n"
                  "Content-Length: 10\r\n\r\nnot found\n");
}
