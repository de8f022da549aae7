#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkReply;

// One text download: construction starts a GET through the injected network manager. When the whole
// body has arrived, `data` and `status` are set, `events` fires "XMLParserParseOK" and the completion
// gets the body as text. A failed request calls nothing (traced only). The object deletes itself after
// its completion or failure, so the caller keeps no reference.
class LoadXml : public QObject {
    Q_OBJECT
public:
    static inline const QString EVENT_PARSE_OK = QStringLiteral("XMLParserParseOK");
    using Completion = std::function<void(const QString& body)>;

    // maxBytes > 0 bounds the body: a longer reply is aborted, traced and never completed.
    LoadXml(const QUrl& url, Completion completion, qint64 maxBytes = 0, QObject* parent = nullptr);

    QString status;
    QString data;

    // Whether a finished reply is a whole HTTP answer, whatever its status: a connection lost before
    // the announced body was in is not one, even after the status line arrived.
    static bool answered(const QNetworkReply* reply);

signals:
    // The notifier `events`: fires with the event's name.
    void events(const QString& name);

private:
    void finish(QNetworkReply* reply);
    Completion m_completion;
    qint64 m_maxBytes;
    bool m_tooLarge = false;
    bool m_finished = false;
};
