#pragma once
#include <QString>
#include <utility>
#include <vector>

// Reminders reach the user through this: a notification with a title and a text.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notify(const QString& title, const QString& body) = 0;
};

// Desktop: the freedesktop notification service on the session bus. Without a bus or a service the
// reminder goes to the trace only.
class DesktopNotifier final : public Notifier {
public:
    void notify(const QString& title, const QString& body) override;
};

class RecordingNotifier final : public Notifier {
public:
    void notify(const QString& title, const QString& body) override { shown.emplace_back(title, body); }
    std::vector<std::pair<QString, QString>> shown;
};
