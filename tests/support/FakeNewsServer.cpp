/*
 * Accepts loopback connections, gathers each request until its blank line and answers by path.
 * Targets under /projects/news/ get a drawn PNG, and whatever else arrives is taken as a news
 * request with an offset. A news request is recorded first, then dropped, held or answered, in
 * that order of precedence, and release() sends held ones down the same path as immediate ones.
 * Each connection carries one request, since every answer closes or aborts it.
 */
#include "FakeNewsServer.h"

#include "net/NewsReplyFormat.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTcpSocket>
#include <QUrlQuery>

FakeNewsServer::FakeNewsServer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

FakeNewsServer::~FakeNewsServer() {
    m_server.close();
}

QString FakeNewsServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QByteArray FakeNewsServer::item(const QString& title, const QString& text, const QString& image, double width,
                                double height) {
    QJsonObject o{{"id", 1},        {"title", title}, {"text", text},
                  {"image", image}, {"width", width}, {"height", height}};
    const QJsonObject root{{"news", QJsonArray{o}}};
    return NewsReplyFormat::wrap(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

QByteArray FakeNewsServer::defaultReply(int offset) const {
    return item(QStringLiteral("Новость %1").arg(offset), QStringLiteral("Первый абзац.<br>Второй абзац."),
                baseUrl() + QStringLiteral("/projects/news/pic%1.png").arg(offset), 400, 300);
}

void FakeNewsServer::read(QTcpSocket* s) {
    // Headers may arrive over several readyRead signals, so the bytes are kept per socket. The
    // reference dies with the remove() below, which is why the path is copied out first.
    QByteArray& buf = m_buffers[s];
    buf += s->readAll();
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    // "GET /a HTTP/1.1" gives "/a"; a line without a second word gives an empty path.
    const QByteArray path = buf.left(buf.indexOf('\n')).trimmed().split(' ').value(1);
    m_buffers.remove(s);
    paths << path;
    answer(s, path);
}

namespace {
void send(QTcpSocket* s, const QByteArray& type, const QByteArray& body, int status = 200) {
    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
             "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
             body);
    // Closing waits until the queued bytes are written, so the body still goes out whole.
    s->disconnectFromHost();
}

QByteArray picture(int seed) {
    QImage img(80, 60, QImage::Format_RGB32);
    // The unsigned cast keeps the hue within 0 to 359 even for a negative seed.
    img.fill(QColor::fromHsv(int(uint(seed) % 360u), 90, 230));
    QPainter p(&img);
    p.setBrush(QColor(0x8B, 0xC3, 0x4A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(40, 30), 20, 20);
    p.end();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}
} // namespace

void FakeNewsServer::answer(QTcpSocket* s, const QByteArray& path) {
    const QUrl url(QString::fromUtf8(path));
    if (url.path().startsWith(QLatin1String("/projects/news/"))) {
        // Counted before the closed check, so refused pictures count too.
        ++pictureRequests;
        if (m_picturesClosed) {
            s->abort();
            return;
        }
        send(s, "image/png", picture(int(qHash(url.path()) % 360)));
        return;
    }
    // A missing or non-numeric offset reads as 0.
    const int offset = QUrlQuery(url).queryItemValue(QStringLiteral("offset")).toInt();
    offsets << offset;
    if (dropped.contains(offset)) {
        s->abort();
        return;
    }
    if (hold) {
        // A multi-hash, so two requests for the same offset are both kept.
        m_held.insert(offset, s);
        return;
    }
    sendNews(s, offset);
}

void FakeNewsServer::sendNews(QTcpSocket* s, int offset) {
    ++m_answered;
    if (truncated.contains(offset)) {
        const QByteArray body = reply ? reply(offset) : defaultReply(offset);
        // A body of 101 bytes is announced as 101, but only 50 are sent.
        s->write("HTTP/1.1 " + QByteArray::number(status) +
                 " X\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body.left(body.size() / 2));
        s->flush();
        s->disconnectFromHost();
        return;
    }
    send(s, "text/plain; charset=utf-8", reply ? reply(offset) : defaultReply(offset), status);
}

void FakeNewsServer::release(int offset) {
    const QList<QTcpSocket*> sockets = m_held.values(offset);
    // Forgotten before answering, so a second release of this offset sends nothing more. `hold`
    // stays as it was, and later requests still wait.
    m_held.remove(offset);
    for (QTcpSocket* s : sockets)
        sendNews(s, offset);
}
