#include "CountingNetwork.h"

#include <QNetworkReply>
#include <atomic>
#include <memory>

namespace {
std::atomic<int> g_inFlight{0};
} // namespace

int CountingNetwork::inFlight() {
    return g_inFlight.load();
}

QNetworkReply* CountingNetwork::createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) {
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, data);
    if (!reply) return reply;
    g_inFlight.fetch_add(1);
    // A reply ends once: when it finishes, or when it is deleted unfinished (an abort finishes it too).
    auto ended = std::make_shared<bool>(false);
    auto end = [ended] {
        if (*ended) return;
        *ended = true;
        g_inFlight.fetch_sub(1);
    };
    if (reply->isFinished()) {
        end();
        return reply;
    }
    connect(reply, &QNetworkReply::finished, end);
    connect(reply, &QObject::destroyed, end);
    return reply;
}
