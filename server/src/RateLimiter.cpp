#include "RateLimiter.h"

bool RateLimiter::allow(const QByteArray& client, qint64 nowMs, int limit) {
    const std::lock_guard lock(m_mutex);
    if (nowMs - m_lastSweep >= WINDOW_MS || nowMs < m_lastSweep) sweep(nowMs);
    auto it = m_windows.find(client);
    if (it == m_windows.end()) {
        if (m_windows.size() >= m_maxClients) {
            // Full of clients seen within the minute: refuse newcomers until windows end. The sweep
            // runs at most once a second, so a flood of new addresses cannot make every call cost it.
            if (nowMs - m_lastSweep >= 1000) sweep(nowMs);
            if (m_windows.size() >= m_maxClients) return false;
        }
        it = m_windows.insert(client, {nowMs, 0});
    } else if (nowMs - it->start >= WINDOW_MS || nowMs < it->start) {
        *it = {nowMs, 0};
    }
    if (it->count >= limit) return false;
    ++it->count;
    return true;
}

qsizetype RateLimiter::clients() const {
    const std::lock_guard lock(m_mutex);
    return m_windows.size();
}

void RateLimiter::sweep(qint64 nowMs) {
    m_lastSweep = nowMs;
    for (auto it = m_windows.begin(); it != m_windows.end();)
        it = nowMs - it->start >= WINDOW_MS || nowMs < it->start ? m_windows.erase(it) : std::next(it);
}
