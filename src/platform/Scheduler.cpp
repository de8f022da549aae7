/*
 * Runs callbacks after a delay or repeatedly, in two ways. QtScheduler gives each id a QTimer and
 * needs a running event loop; ManualScheduler keeps due times on a clock of its own that moves
 * only in advance(), so its callbacks run inside that call. Both keep live timers in a map by id,
 * and an id no longer there is ignored by cancel() and setInterval() and has the interval -1.
 * One-shot timers leave the map before their callback runs.
 */
#include "Scheduler.h"

#include <QTimer>

struct QtScheduler::Entry {
    QTimer* timer = nullptr;
    std::function<void()> fn;
};

QtScheduler::QtScheduler() : m_startMs(QDateTime::currentMSecsSinceEpoch()) {}

// The timers' handlers capture this scheduler, so the timers must go with it.
QtScheduler::~QtScheduler() {
    for (auto& [id, e] : m_timers) {
        delete e->timer;
        delete e;
    }
}

Scheduler::Id QtScheduler::start(int ms, bool repeat, std::function<void()> fn) {
    const Id id = m_next++;
    auto* e = new Entry;
    e->fn = std::move(fn);
    e->timer = new QTimer;
    e->timer->setSingleShot(!repeat);
    e->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(e->timer, &QTimer::timeout, [this, id, repeat] {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) return;
        Entry* entry = it->second;
        if (!repeat) {
            // Erased before the callback runs: inside it isActive(id) is false and cancel(id) does
            // nothing, so the entry is not deleted twice.
            m_timers.erase(it);
            // Moved out because the entry that holds it is deleted before the call.
            auto f = std::move(entry->fn);
            entry->timer->deleteLater(); // we are inside its signal
            delete entry;
            f();
        } else {
            auto f = entry->fn; // the callback may cancel its own timer
            f();
        }
    });
    e->timer->start(std::max(0, ms));
    m_timers[id] = e;
    return id;
}

Scheduler::Id QtScheduler::after(int ms, std::function<void()> fn) {
    return start(ms, false, std::move(fn));
}
Scheduler::Id QtScheduler::every(int ms, std::function<void()> fn) {
    return start(ms, true, std::move(fn));
}

void QtScheduler::setInterval(Id id, int ms) {
    auto it = m_timers.find(id);
    // start() begins a new countdown from now; time already waited does not count.
    if (it != m_timers.end()) it->second->timer->start(std::max(0, ms));
}

int QtScheduler::interval(Id id) const {
    auto it = m_timers.find(id);
    return it == m_timers.end() ? -1 : it->second->timer->interval();
}

void QtScheduler::cancel(Id id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    Entry* e = it->second;
    m_timers.erase(it);
    e->timer->stop();
    e->timer->deleteLater();
    delete e;
}

bool QtScheduler::isActive(Id id) const {
    return m_timers.count(id) != 0;
}
// A repeating timer counts as busy whatever its interval. A one-shot with 300 ms left is busy
// within 300 but not within 200.
bool QtScheduler::busyWithin(int withinMs) const {
    for (const auto& [id, e] : m_timers) {
        if (!e->timer->isSingleShot() || e->timer->remainingTime() <= withinMs) return true;
    }
    return false;
}
QDateTime QtScheduler::now() const {
    return QDateTime::currentDateTime();
}
qint64 QtScheduler::elapsedMs() const {
    return QDateTime::currentMSecsSinceEpoch() - m_startMs;
}

ManualScheduler::ManualScheduler(QDateTime start) : m_start(std::move(start)) {}

Scheduler::Id ManualScheduler::after(int ms, std::function<void()> fn) {
    const Id id = m_next++;
    m_timers[id] = Entry{m_elapsed + std::max(0, ms), m_seq++, ms, false, std::move(fn)};
    return id;
}

Scheduler::Id ManualScheduler::every(int ms, std::function<void()> fn) {
    const Id id = m_next++;
    // Each repeat must move the clock forward, or advance() would run the same timer forever. The
    // entry still stores the interval as asked, which is what interval() returns.
    const int iv = std::max(MIN_REPEAT_MS, ms);
    m_timers[id] = Entry{m_elapsed + iv, m_seq++, ms, true, std::move(fn)};
    return id;
}

void ManualScheduler::setInterval(Id id, int ms) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    it->second.interval = ms;
    it->second.due = m_elapsed + std::max(it->second.repeat ? MIN_REPEAT_MS : 0, ms);
    // A new sequence number puts the timer behind others already due at the same moment.
    it->second.seq = m_seq++;
}

int ManualScheduler::interval(Id id) const {
    auto it = m_timers.find(id);
    return it == m_timers.end() ? -1 : it->second.interval;
}

void ManualScheduler::cancel(Id id) {
    m_timers.erase(id);
}
bool ManualScheduler::isActive(Id id) const {
    return m_timers.count(id) != 0;
}
QDateTime ManualScheduler::now() const {
    return m_start.addMSecs(m_elapsed);
}
// Shifts the start so that now() gives t: with 5000 ms elapsed, noon sets the start to 11:59:55.
// Due times count elapsed time, so no timer moves.
void ManualScheduler::setNow(const QDateTime& t) {
    m_start = t.addMSecs(-m_elapsed);
}

// Runs what falls due up to the new time, earliest first and in order of sequence on a tie. With
// after(30) and every(20) started at 0, and MIN_REPEAT_MS no more than 20, advance(50) runs
// callbacks at 20, 30 and 40 and stops at 50.
void ManualScheduler::advance(qint64 ms) {
    const qint64 end = m_elapsed + std::max<qint64>(0, ms);
    for (;;) {
        auto next = m_timers.end();
        // The search starts afresh after each callback, since it may have added, cancelled or
        // re-timed entries. One added with no delay still runs in this same call.
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due > end) continue;
            if (next == m_timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.seq < next->second.seq))
                next = it;
        }
        if (next == m_timers.end()) break;
        // The clock stands at the due time during the callback, so now() and new timers count from
        // there, not from the end.
        m_elapsed = next->second.due;
        const Id id = next->first;
        if (next->second.repeat) {
            // Re-armed before the call, so that a cancel() or setInterval() inside the callback
            // has the last word.
            next->second.due = m_elapsed + std::max(MIN_REPEAT_MS, next->second.interval);
            next->second.seq = m_seq++;
            auto fn = next->second.fn; // may cancel or re-time itself
            fn();
        } else {
            auto fn = std::move(next->second.fn);
            m_timers.erase(id);
            fn();
        }
    }
    m_elapsed = end;
}
