#include "WeightLog.h"

#include "DayHistory.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <QHash>

namespace WeightLog {

void record(int weight) {
    const TextUtil::Day t = TextUtil::today();
    QList<WeightVO> log = Shared::WeightLogSO();
    const WeightVO today(weight, t.key, t.year);
    if (!log.isEmpty() && TextUtil::sameDay(log.last().date, log.last().year, t.key, t.year)) {
        if (log.last() == today) return;
        log.last() = today;
    } else {
        log.append(today);
    }
    Shared::WeightLogSO(log);
}

QList<double> series(const QList<WeightVO>& log, int days, const QDate& today) {
    const QDate first = today.addDays(1 - qint64(days));
    QHash<qint64, double> byDay;
    for (const WeightVO& w : log) {
        const QDate d = DayHistory::dayOf(w.date, w.year);
        if (d.isValid() && d >= first && d <= today) byDay.insert(d.toJulianDay(), w.weight);
    }
    QList<double> out;
    out.reserve(days);
    for (qint64 j = first.toJulianDay(); j <= today.toJulianDay(); ++j)
        out.append(byDay.value(j, NAN));
    return out;
}

int weightOn(const QList<WeightVO>& log, const QDate& day) {
    int found = 0;
    QDate best;
    for (const WeightVO& w : log) {
        const QDate d = DayHistory::dayOf(w.date, w.year);
        if (d.isValid() && d <= day && (!best.isValid() || d >= best)) best = d, found = w.weight;
    }
    return found;
}
} // namespace WeightLog
