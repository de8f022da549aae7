/*
 * Collects a request per socket until its headers and announced body are complete, records it,
 * then answers at once or parks the socket until release(). The answer is built when it is sent,
 * so a held request gets the `status`, `answer` and `cutShort` in force at release.
 */
#include "LoopbackHttp.h"

#include <QTcpSocket>

LoopbackHttp::LoopbackHttp() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        }
    });
}

QString LoopbackHttp::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttp::read(QTcpSocket* s) {
    QByteArray& buf = m_buffers[s];
    buf += s->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    Request r;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    qsizetype length = 0;
    // Header names are compared in lower case because HTTP ignores their case. Without a
    // Content-Length the body counts as empty.
    for (const QByteArray& l : lines.mid(1)) {
        const qsizetype colon = l.indexOf(':');
        const QByteArray name = l.left(colon).trimmed().toLower(), value = l.mid(colon + 1).trimmed();
        if (name == "content-length") length = value.toLongLong();
        if (name == "content-type") r.contentType = value;
    }
    // The 4 is the blank line's "\r\n\r\n": with `end` at 80 and a length of 10, 94 bytes are
    // needed. Until then the buffer stays and the headers are parsed again on the next read.
    if (buf.size() < end + 4 + length) return;
    r.body = buf.mid(end + 4, length);
    requests << r;
    m_buffers.remove(s);
    if (hold)
        m_held << s;
    else
        reply(s);
}

void LoopbackHttp::reply(QTcpSocket* s) {
    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
             QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" +
             (cutShort ? answer.left(answer.size() / 2) : answer));
    s->disconnectFromHost();
}

void LoopbackHttp::release() {
    hold = false;
    // The list is emptied before the first reply, so no socket is answered twice.
    for (QTcpSocket* s : std::exchange(m_held, {}))
        reply(s);
}

QMultiMap<QString, QString> parseForm(const QByteArray& form) {
    QMultiMap<QString, QString> out;
    auto decode = [](QByteArray b) {
        // Done before percent-decoding, so that an encoded plus, "%2B", stays a plus.
        b.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
    };
    for (const QByteArray& pair : form.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        // "a=b=c" gives "a" with "b=c"; "a" alone gives an empty value.
        out.insert(decode(eq < 0 ? pair : pair.left(eq)), decode(eq < 0 ? QByteArray() : pair.mid(eq + 1)));
    }
    return out;
}
