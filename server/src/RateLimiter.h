#pragma once
#include <QByteArray>
#include <QHash>
#include <mutex>

// Counts events per client in windows of one minute. Shared by every handler thread, so it locks;
// its memory is bounded by `maxClients` windows, and windows older than a minute are swept away.
class RateLimiter {
public:
    explicit RateLimiter(qsizetype maxClients = 100000) : m_maxClients(maxClients) {}
    RateLimiter(const RateLimiter&) = delete;

    // Counts one event of `client` at `nowMs`; false (and not counted) when the client has had
    // `limit` events in its current minute, or when the table is full of live windows.
    bool allow(const QByteArray& client, qint64 nowMs, int limit);
    qsizetype clients() const;

    static constexpr qint64 WINDOW_MS = 60 * 1000;

private:
    struct Window {
        qint64 start = 0;
        int count = 0;
    };
    void sweep(qint64 nowMs);

    mutable std::mutex m_mutex;
    QHash<QByteArray, Window> m_windows;
    qint64 m_lastSweep = 0;
    qsizetype m_maxClients;
};
