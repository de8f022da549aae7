/*
 * Turns stored food totals or water records into one value per calendar day, then condenses them
 * into a summary or a smoothed line. series picks the records and the number, and perDay places
 * each by the date dayOf makes of its key. Days left empty are skipped by both summarize and
 * movingAverage, so gaps don't pull a mean down.
 */
#include "DayHistory.h"

#include "platform/Platform.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <algorithm>

namespace DayHistory {

QDate today() {
    return Platform::scheduler().now().toLocalTime().date();
}

QString periodTitle(int days) {
    switch (days) {
    case 30:
        return QStringLiteral("30 дней");
    case 90:
        return QStringLiteral("90 дней");
    case 365:
        return QStringLiteral("Год");
    default:
        return QString();
    }
}

// A zero year is worked out from the key. "31.02" parses but yields an invalid date, which perDay
// drops.
QDate dayOf(const QString& dayKey, int year) {
    if (dayKey.size() != 5 || dayKey.at(2) != QLatin1Char('.')) return {};
    bool okDay = false, okMonth = false;
    const int day = dayKey.left(2).toInt(&okDay);
    const int month = dayKey.mid(3, 2).toInt(&okMonth);
    if (!okDay || !okMonth) return {};
    return QDate(year ? year : TextUtil::yearOf(dayKey), month, day);
}

namespace {
// Kkal takes the default; series handles Water before calling this.
double pick(Measure m, const PFCVO& day) {
    switch (m) {
    case Measure::Fat:
        return day.fat;
    case Measure::Protein:
        return day.protaine;
    case Measure::Carbs:
        return day.carbone;
    default:
        return day.kkal;
    }
}
} // namespace

QList<double> series(Measure measure, int days, const QDate& today) {
    if (measure == Measure::Water)
        return perDay(Shared::GameSO().waterTasks, days, today, [](const WaterTaskVO& w) { return w.drunk; });
    return perDay(Shared::PFCListSO(), days, today, [measure](const PFCVO& p) { return pick(measure, p); });
}

Summary summarize(const QList<double>& values, double norm) {
    Summary s;
    double sum = 0;
    for (double v : values) {
        if (isEmpty(v)) continue;
        ++s.recorded;
        sum += v;
        s.highest = std::max(s.highest, v);
        // A norm of 2000 accepts 1800 to 2200; without a positive norm no day counts.
        if (norm > 0 && std::fabs(v - norm) <= norm * 0.1) ++s.withinNorm;
    }
    if (s.recorded) s.average = sum / s.recorded;
    return s;
}

QList<double> movingAverage(const QList<double>& values, int window) {
    QList<double> out;
    out.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        double sum = 0;
        int n = 0;
        // The window is cut short at the start of the list, and n counts filled days only: 10,
        // NaN, 20 ends in 15.
        for (qsizetype k = std::max<qsizetype>(0, i - window + 1); k <= i; ++k)
            if (!isEmpty(values[k])) sum += values[k], ++n;
        out.append(n ? sum / n : NAN);
    }
    return out;
}
} // namespace DayHistory
