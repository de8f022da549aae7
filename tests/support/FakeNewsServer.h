#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

// A tiny news server on 127.0.0.1 (a free port) for the client's tests and benchmarks: answers
// /projects/api?type=news&offset=N&count=C with `reply(N)` and /projects/news/<file> with a drawn PNG.
// It can hold news replies until released (to answer out of order) and drop offsets unanswered.
class FakeNewsServer : public QObject {
public:
    FakeNewsServer();
    ~FakeNewsServer() override;

    QString baseUrl() const; // "http://127.0.0.1:PORT"
    QString newsApi() const { return baseUrl() + QStringLiteral("/projects/api"); }
    bool isListening() const { return m_server.isListening(); }

    // The body for an offset; by default a wrapped item with a title "Новость N" and a picture.
    std::function<QByteArray(int offset)> reply;
    static QByteArray item(const QString& title, const QString& text, const QString& image, double width,
                           double height);
    QByteArray defaultReply(int offset) const;

    // The HTTP status of news replies.
    int status = 200;
    // Offsets whose connection is closed without an answer.
    QSet<int> dropped;
    // Offsets whose reply promises its whole length but is cut off halfway.
    QSet<int> truncated;
    // While set, news replies wait for release().
    bool hold = false;
    void release(int offset);
    void closePictures(bool closed) { m_picturesClosed = closed; }

    // Every request line's path in arrival order, and the news offsets asked for.
    QList<QByteArray> paths;
    QList<int> offsets;
    int pictureRequests = 0;
    // News replies written so far.
    int answered() const { return m_answered; }

private:
    void read(QTcpSocket* s);
    void answer(QTcpSocket* s, const QByteArray& path);
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QMultiHash<int, QTcpSocket*> m_held;
    bool m_picturesClosed = false;
    int m_answered = 0;
    void sendNews(QTcpSocket* s, int offset);
};
