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
        if (u < 0x20 || u == 0x7f || c == '"' || c == '\\')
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

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server's own reader, so it sees each chunk first.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, ceiling = m_ceiling] {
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
    r.path = url.path(QUrl::FullyEncoded).toUtf8();
    r.query = url.query(QUrl::FullyEncoded).toUtf8();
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
    if (url.hasQuery()) requestLine.append('?').append(r.query);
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
