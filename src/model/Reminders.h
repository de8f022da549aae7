#pragma once
#include "platform/Scheduler.h"
#include "vo/RemindersVO.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

// Water and meal reminders while the app runs: a check each minute, through the scheduler seam, of the
// reminder times passed since the last check; each due reminder goes to the notifier unless it falls
// in the quiet hours, the day's water norm is already drunk (water), or food was logged in the hour
// before it (meal).
class Reminders : public QObject {
    Q_OBJECT
public:
    static constexpr int TICK_MS = 60000;
    static constexpr qint64 MEAL_GRACE_SECS = 3600;
    static inline const QString TITLE = QStringLiteral("Norvel PRO");
    static inline const QString WATER_TEXT = QStringLiteral("Пора выпить воды");
    static inline const QString MEAL_TEXT = QStringLiteral("Время поесть. Не забудьте записать съеденное");

    explicit Reminders(QObject* parent = nullptr);
    ~Reminders() override;

    // The application's reminders (none without an application object).
    static Reminders* current();
    static void setCurrent(Reminders* r);

    // Reads the stored settings; runs the minute check while any reminder is on.
    void apply();
    void tick();
    bool running() const { return m_ticker != 0; }
    // Food went into the diary now.
    void foodLogged();

    static bool isQuiet(const QTime& t, const QTime& from, const QTime& to);
    // "9:00, 13:30 19:00" → the valid times, sorted, each once; anything else is dropped.
    static QList<QTime> parseTimes(const QString& text);
    static QString timesText(const QList<QTime>& times);

private:
    // The latest of the times that passed in (from, to], as a moment; invalid when none did.
    static QDateTime lastPassed(const QList<QTime>& times, const QDateTime& from, const QDateTime& to);
    bool waterNormReached() const;

    Scheduler::Id m_ticker = 0;
    QDateTime m_checked;
    QDateTime m_lastFood;
};
