#pragma once
#include <QNetworkAccessManager>

// A manager that knows how many of its requests, and of every other CountingNetwork's in the process
// (the looks load pictures on a thread of their own), are still waiting for their end.
class CountingNetwork : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;
    // Requests made through any CountingNetwork that have neither finished nor been deleted.
    static int inFlight();

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override;
};
