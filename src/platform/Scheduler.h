#pragma once
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <functional>
#include <map>

// Every delay, repeat and animation tick the rules depend on goes through here, and so does "now".
class Scheduler {
public:
    using Id = quint64;
    virtual ~Scheduler() = default;
    virtual Id after(int ms, std::function<void()> fn) = 0; // one-shot
    virtual Id every(int ms, std::function<void()> fn) = 0; // repeating
    // The new interval counts from this moment.
    virtual void setInterval(Id id, int ms) = 0;
    virtual int interval(Id id) const = 0;
    virtual void cancel(Id id) = 0;
    virtual bool isActive(Id id) const = 0;
    virtual QDateTime now() const = 0;    // local wall clock
    virtual qint64 elapsedMs() const = 0; // monotonic
};

class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    Id after(int ms, std::function<void()> fn) override;
    Id every(int ms, std::function<void()> fn) override;
    void setInterval(Id id, int ms) override;
    int interval(Id id) const override;
    void cancel(Id id) override;
    bool isActive(Id id) const override;
    QDateTime now() const override;
    qint64 elapsedMs() const override;
    // A repeat (an animation) is running, or a one-shot is due within withinMs: the screen is still
    // about to change.
    bool busyWithin(int withinMs) const;

private:
    Id start(int ms, bool repeat, std::function<void()> fn);
    struct Entry;
    std::map<Id, Entry*> m_timers;
    Id m_next = 1;
    qint64 m_startMs;
};

// For tests: time moves only through advance(), timers fire in time order
// (ties in creation order), including timers started by callbacks.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    Id after(int ms, std::function<void()> fn) override;
    Id every(int ms, std::function<void()> fn) override;
    void setInterval(Id id, int ms) override;
    int interval(Id id) const override;
    void cancel(Id id) override;
    bool isActive(Id id) const override;
    QDateTime now() const override;
    qint64 elapsedMs() const override { return m_elapsed; }

    void advance(qint64 ms);
    void setNow(const QDateTime& t);
    int pending() const { return int(m_timers.size()); }
    // The shortest interval a repeating timer gets, so that interval 0 cannot spin forever.
    static constexpr int MIN_REPEAT_MS = 1;

private:
    struct Entry {
        qint64 due;
        quint64 seq;
        int interval;
        bool repeat;
        std::function<void()> fn;
    };
    std::map<Id, Entry> m_timers;
    Id m_next = 1;
    quint64 m_seq = 0;
    qint64 m_elapsed = 0;
    QDateTime m_start;
};
