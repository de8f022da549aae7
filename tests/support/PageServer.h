#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A static-file HTTP server on 127.0.0.1 (a free port) for tests: serves the pages put into it by
// their percent-decoded path, answers 404 for any other, and drops the connection unanswered for the
// paths in `silent` (a download that gets no answer).
class PageServer : public QObject {
public:
    PageServer();
    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:PORT"
    QString baseUrl() const;
    void put(const QString& path, const QByteArray& body) { m_pages.insert(path, body); }
    QSet<QString> silent;
    QStringList requested; // decoded paths, in arrival order

private:
    void read(QTcpSocket* s);
    QTcpServer m_server;
    QHash<QString, QByteArray> m_pages;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
