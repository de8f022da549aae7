#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

// Push registration client: created, it registers with the sender id and reports each token it is
// granted to the app server, then asks the server for a test message. Messages change nothing.
class GCM : public QObject {
    Q_OBJECT
public:
    explicit GCM(QObject* parent = nullptr);
    QString token() const { return m_token; }

    // The test message request for a token: the token arrives at the server's parser as the same text,
    // whatever it holds ("&", "#", "%", "+", blanks).
    static QUrl testMessageUrl(const QString& token);

private:
    void tokenHandler(const QString& token);
    void saveTokenHandler(const QByteArray& reply);

    QString m_token;
};
