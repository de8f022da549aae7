#include "DayHistory.h"

#include "platform/Platform.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <QHash>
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

QDate dayOf(const QString& dayKey, int year) {
    if (dayKey.size() != 5 || dayKey.at(2) != QLatin1Char('.')) return {};
    bool okDay = false, okMonth = false;
    const int day = dayKey.left(2).toInt(&okDay);
    const int month = dayKey.mid(3, 2).toInt(&okMonth);
    if (!okDay || !okMonth) return {};
    return QDate(year ? year : TextUtil::yearOf(dayKey), month, day);
}

namespace {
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
    const QDate first = today.addDays(1 - qint64(days));
    QHash<qint64, double> byDay;
    auto put = [&](const QString& key, int year, double v) {
        const QDate d = dayOf(key, year);
        if (d.isValid() && d >= first && d <= today) byDay.insert(d.toJulianDay(), v);
    };
    if (measure == Measure::Water) {
        for (const WaterTaskVO& w : Shared::GameSO().waterTasks)
            put(w.date, w.year, w.drunk);
    } else {
        for (const PFCVO& p : Shared::PFCListSO())
            put(p.date, p.year, pick(measure, p));
    }
    QList<double> out;
    out.reserve(days);
    for (qint64 j = first.toJulianDay(); j <= today.toJulianDay(); ++j)
        out.append(byDay.value(j, NAN));
    return out;
}

Summary summarize(const QList<double>& values, double norm) {
    Summary s;
    double sum = 0;
    for (double v : values) {
        if (isEmpty(v)) continue;
        ++s.recorded;
        sum += v;
        s.highest = std::max(s.highest, v);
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
        for (qsizetype k = std::max<qsizetype>(0, i - window + 1); k <= i; ++k)
            if (!isEmpty(values[k])) sum += values[k], ++n;
        out.append(n ? sum / n : NAN);
    }
    return out;
}
} // namespace DayHistory
