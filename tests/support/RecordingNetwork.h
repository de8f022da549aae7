#pragma once
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

// A real network manager that writes down every request as it is made (so "nothing was sent" holds
// without waiting): how many, each POST's body, and in one sequence each request and its answer.
class RecordingNetwork : public QNetworkAccessManager {
public:
    int made = 0;
    QList<QByteArray> bodies;
    QStringList events; // "send POST /path", then "answer POST /path"

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& r, QIODevice* data) override {
        ++made;
        if (op == PostOperation && data) bodies << data->peek(data->size());
        const QString what = QLatin1String(op == PostOperation ? "POST " : "GET ") + r.url().path();
        events << QStringLiteral("send ") + what;
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, r, data);
        // Connected before the client's own handler, so the answer is written down before it acts.
        connect(reply, &QNetworkReply::finished, this,
                [this, what] { events << QStringLiteral("answer ") + what; });
        return reply;
    }
};
