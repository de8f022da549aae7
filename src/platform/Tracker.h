#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// Analytics sink: records (category, action). A send may throw; callers decide what a failure means.
class Tracker {
public:
    virtual ~Tracker() = default;
    virtual void trackEvent(const QString& category, const QString& action) = 0;
};

// Desktop: the event goes to the trace and to a local event log in the data folder.
class DesktopTracker final : public Tracker {
public:
    DesktopTracker(QString trackingId, bool visualDebug);
    void trackEvent(const QString& category, const QString& action) override;
    QString logPath() const;

private:
    QString m_id;
};

class RecordingTracker final : public Tracker {
public:
    void trackEvent(const QString& category, const QString& action) override {
        if (failWith) throw std::runtime_error(failWith);
        events.emplace_back(category, action);
    }
    std::vector<std::pair<QString, QString>> events;
    const char* failWith = nullptr;
};
