/*
 * Turns stored reminder times into notifications by looking, on each tick, at the span since the
 * previous one. apply() starts or cancels the ticker to suit the stored settings, and the tick
 * reads them again, so edited times take effect while it runs. m_checked marks the start of the
 * next span; m_lastFood, set by foodLogged(), holds back meal reminders.
 */
#include "Reminders.h"

#include "model/GameModel.h"
#include "model/Norms.h"
#include "platform/Platform.h"
#include "utils/Shared.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The QPointer becomes null when the object is destroyed, so current() does not return a dangling
// pointer.
QPointer<Reminders>& installed() {
    static QPointer<Reminders> r;
    return r;
}
} // namespace

Reminders::Reminders(QObject* parent) : QObject(parent) {}

Reminders::~Reminders() {
    // The scheduled callback captures this and must not outlive the object.
    if (m_ticker) Platform::scheduler().cancel(m_ticker);
}

Reminders* Reminders::current() {
    return installed();
}
void Reminders::setCurrent(Reminders* r) {
    installed() = r;
}

void Reminders::apply() {
    const RemindersVO r = Shared::RemindersSO();
    const bool wanted = (r.water && !r.waterTimes.isEmpty()) || (r.meal && !r.mealTimes.isEmpty());
    if (wanted && !m_ticker) {
        // Times earlier than the start are not reported; a ticker already running keeps its mark.
        m_checked = Platform::scheduler().now();
        m_ticker = Platform::scheduler().every(TICK_MS, [this] { tick(); });
    } else if (!wanted && m_ticker) {
        Platform::scheduler().cancel(m_ticker);
        m_ticker = 0;
    }
}

void Reminders::foodLogged() {
    m_lastFood = Platform::scheduler().now();
}

bool Reminders::isQuiet(const QTime& t, const QTime& from, const QTime& to) {
    if (from == to) return false;
    // A range may cross midnight: with 22:00 to 07:00, 23:30 is quiet and 07:00 is not.
    return from < to ? t >= from && t < to : t >= from || t < to;
}

QList<QTime> Reminders::parseTimes(const QString& text) {
    static const QRegularExpression token(QStringLiteral("(\\d{1,2})[:.](\\d{2})"));
    QList<QTime> out;
    for (const QString& part :
         text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = token.match(part);
        // The pattern must cover the whole part, so "9:000" is dropped although "9:00" matches
        // inside it.
        if (!m.hasMatch() || m.capturedLength() != part.size()) continue;
        const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
        if (t.isValid() && !out.contains(t)) out.append(t);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QString Reminders::timesText(const QList<QTime>& times) {
    QStringList parts;
    for (const QTime& t : times)
        parts << t.toString(QStringLiteral("HH:mm"));
    return parts.join(QStringLiteral(", "));
}

QDateTime Reminders::lastPassed(const QList<QTime>& times, const QDateTime& from, const QDateTime& to) {
    QDateTime best;
    // Walking each date in the span finds a 23:59 time when the check runs after midnight.
    for (QDate d = from.date(); d <= to.date(); d = d.addDays(1))
        for (const QTime& t : times) {
            const QDateTime at(d, t, to.timeSpec());
            if (at > from && at <= to && (!best.isValid() || at > best)) best = at;
        }
    return best;
}

bool Reminders::waterNormReached() const {
    const GameVO user = Shared::GameSO();
    const auto today = GameModel::current().todayWaterTask();
    return today && today->drunk >= Norms::waterNorm(user.myWeight, user.myActivity2);
}

void Reminders::tick() {
    const QDateTime now = Platform::scheduler().now();
    const QDateTime from = m_checked;
    // The mark moves before the early return, so after the clock is set back checking resumes from
    // the new time.
    m_checked = now;
    if (!from.isValid() || now <= from) return;
    const RemindersVO r = Shared::RemindersSO();
    // After a long sleep only the latest of the missed times counts, once.
    if (r.water) {
        const QDateTime at = lastPassed(r.waterTimes, from, now);
        if (at.isValid() && !isQuiet(at.time(), r.quietFrom, r.quietTo) && !waterNormReached())
            Platform::notifier().notify(TITLE, WATER_TEXT);
    }
    if (r.meal) {
        const QDateTime at = lastPassed(r.mealTimes, from, now);
        // Food at 12:10 holds back a 13:00 reminder, being 3000 seconds before it; food at 11:50
        // does not.
        const bool justAte =
            m_lastFood.isValid() && m_lastFood <= at && m_lastFood.secsTo(at) <= MEAL_GRACE_SECS;
        if (at.isValid() && !isQuiet(at.time(), r.quietFrom, r.quietTo) && !justAte)
            Platform::notifier().notify(TITLE, MEAL_TEXT);
    }
}
