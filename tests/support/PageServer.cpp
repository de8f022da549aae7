/*
 * Waits for a request's blank line, records the decoded target, then aborts, serves the stored
 * page or answers 404. One request is handled per connection, and any request method is treated
 * alike.
 */
#include "PageServer.h"

#include <QTcpSocket>

PageServer::PageServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        }
    });
}

QString PageServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void PageServer::read(QTcpSocket* s) {
    QByteArray& buf = m_buffers[s];
    buf += s->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray target = buf.left(buf.indexOf("\r\n")).split(' ').value(1);
    m_buffers.remove(s);
    // The query is not cut off, so "/a%20b?x=1" is looked up as "/a b?x=1" and needs a page under
    // that very key.
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
    // Recorded before the `silent` check, so unanswered requests are listed too.
    requested << path;
    if (silent.contains(path)) {
        s->abort();
        return;
    }
    const auto page = m_pages.constFind(path);
    const bool found = page != m_pages.constEnd();
    const QByteArray body = found ? *page : QByteArrayLiteral("not found");
    s->write((found ? QByteArrayLiteral("HTTP/1.1 200 OK") : QByteArrayLiteral("HTTP/1.1 404 Not Found")) +
             "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    s->disconnectFromHost();
}
