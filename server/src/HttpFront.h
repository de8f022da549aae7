#pragma once
#include "ServerHandlers.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QTcpServer>

class QHttpServerRequest;

class NewsStore;

// The HTTP glue: turns each request into a ServerHandlers::Request, writes the reply and one access
// line in the Common Log Format to standard output.
class HttpFront : public QAbstractHttpServer {
public:
    HttpFront(NewsStore& store, ServerHandlers::Config config, QObject* parent = nullptr);
    // "OFFSET:MS,OFFSET:MS": news replies for those offsets wait MS milliseconds (tests use it to
    // make replies arrive out of order). Returns false when the text is malformed.
    bool setDelays(const QString& text);
    void setConfig(ServerHandlers::Config config) { m_config = std::move(config); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    NewsStore& m_store;
    ServerHandlers::Config m_config;
    QHash<int, int> m_delays;
};

// Qt reads a whole request into memory before handing it over, so this listener counts what each
// connection sends between two complete requests and cuts off one that streams past `ceiling`
// (far above the 64 KiB body limit, which the handlers answer with 413 as usual).
class GuardedTcpServer : public QTcpServer {
public:
    explicit GuardedTcpServer(qint64 ceiling, QObject* parent = nullptr)
        : QTcpServer(parent), m_ceiling(ceiling) {}
    static void requestDone(QTcpSocket* socket);
    // The request target of `request` exactly as the client sent it (Qt's own URL repairs a stray
    // '%' and bytes that are not UTF-8); empty when it cannot be told, e.g. after a body that ends
    // without a line break in a pipelined stream.
    static QByteArray sentTarget(QTcpSocket* socket, const QHttpServerRequest& request,
                                 const QByteArray& method);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_ceiling;
};

// One access line: host ident user [time] "request" status bytes.
QByteArray commonLogLine(const QByteArray& host, const QDateTime& when, const QByteArray& requestLine,
                         int status, qsizetype bytes);
