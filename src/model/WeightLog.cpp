/*
 * Keeps and reads a list of dated weights in shared storage, where a second record on the same day
 * replaces the last one.
 */
#include "WeightLog.h"

#include "DayHistory.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

namespace WeightLog {

void record(int weight) {
    const TextUtil::Day t = TextUtil::today();
    QList<WeightVO> log = Shared::WeightLogSO();
    const WeightVO today(weight, t.key, t.year);
    if (!log.isEmpty() && TextUtil::sameDay(log.last().date, log.last().year, t.key, t.year)) {
        // An unchanged weight skips the write.
        if (log.last() == today) return;
        log.last() = today;
    } else {
        log.append(today);
    }
    Shared::WeightLogSO(log);
}

QList<double> series(const QList<WeightVO>& log, int days, const QDate& today) {
    return DayHistory::perDay(log, days, today, [](const WeightVO& w) { return w.weight; });
}

int weightOn(const QList<WeightVO>& log, const QDate& day) {
    int found = 0;
    QDate best;
    for (const WeightVO& w : log) {
        const QDate d = DayHistory::dayOf(w.date, w.year);
        // The log need not be sorted: the latest date wins, and >= lets the later of two records
        // for one day win.
        if (d.isValid() && d <= day && (!best.isValid() || d >= best)) best = d, found = w.weight;
    }
    return found;
}
} // namespace WeightLog
