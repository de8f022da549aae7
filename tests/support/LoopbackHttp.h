#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// An HTTP/1.1 server on 127.0.0.1 (a free port) that records each whole request in arrival order and
// answers `status` with "ok". With `hold` set, answers wait until release().
class LoopbackHttp : public QObject {
public:
    struct Request {
        QByteArray method, target, contentType, body;
        QByteArray path() const {
            return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        }
        QByteArray query() const {
            return target.indexOf('?') < 0 ? QByteArray() : target.mid(target.indexOf('?') + 1);
        }
    };
    LoopbackHttp();
    bool isListening() const { return m_server.isListening(); }
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    void release();          // answers every held request

    int status = 200;
    bool hold = false;
    // Announces the whole answer's length but closes after half of it.
    bool cutShort = false;
    QByteArray answer = "ok";
    QList<Request> requests;

private:
    void read(QTcpSocket* s);
    void reply(QTcpSocket* s);
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QTcpSocket*> m_held;
};

// application/x-www-form-urlencoded (a body or a query) as a server's standard parser reads it: split
// on "&", then on the first "=", "+" is a blank, then percent-decoding of the bytes, then UTF-8.
QMultiMap<QString, QString> parseForm(const QByteArray& form);
