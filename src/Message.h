#pragma once
#include <QString>
#include <functional>

class Message {
public:
    static inline const QString FirstRunProfile = QStringLiteral("Укажите свои параметры");
    static inline const QString FirstRunNews = QStringLiteral("Лучшие паблики вконтакта о еде");
    static inline const QString FirstRunTasks = QStringLiteral("Укажите свой рацион");
    static constexpr int SHORT_MS = 1500;
    static constexpr int LONG_MS = 3000;
    static constexpr int ALERT_MS = 8000; // a store alert: time to read where the files are

    // Shows a toast: 1.5 s, or 3 s when long. A later toast replaces the text at once.
    static void toast(const QString& text, bool isLong = false);
    // A long toast about lost or unsaved data: a later ordinary toast does not hide it. Given before the
    // application object exists, it waits for the start-up sequence.
    static void alert(const QString& text);
    // A toast that offers one action (a tap runs it once) for ms.
    static void offer(const QString& text, const QString& action, std::function<void()> run, int ms);
    static void showPendingAlerts();
    static void dropPendingAlerts(); // they were about stores that are closed now
};
