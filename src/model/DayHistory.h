#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <cmath>

// Day-by-day series over a period that ends today, for the views that look further back than a week.
// A day with nothing recorded is NaN: it is empty, not a day of zero intake.
namespace DayHistory {
enum class Measure { Kkal, Fat, Protein, Carbs, Water };

// Today's calendar day, from the clock seam.
QDate today();

// The periods the long views offer, in days, and their captions.
inline constexpr int PERIODS[] = {30, 90, 365};
QString periodTitle(int days);

// The calendar day of a stored day key and its year; invalid when the key is not "dd.MM".
QDate dayOf(const QString& dayKey, int year);

// One value per day, oldest first, the last being `today`; `days` values in all.
QList<double> series(Measure measure, int days, const QDate& today);

// The same from any records with a day key and a year, `value` giving each record's number; a later
// record of a day replaces an earlier one.
template <class Records, class Value>
QList<double> perDay(const Records& records, int days, const QDate& today, Value value) {
    const QDate first = today.addDays(1 - qint64(days));
    QList<double> out(days, NAN);
    for (const auto& r : records) {
        const QDate d = dayOf(r.date, r.year);
        if (d.isValid() && d >= first && d <= today) out[qsizetype(first.daysTo(d))] = double(value(r));
    }
    return out;
}

inline bool isEmpty(double v) {
    return std::isnan(v);
}

struct Summary {
    int recorded = 0;   // days with a value
    double average = 0; // per recorded day; 0 with none
    int withinNorm = 0; // recorded days no further than 10 % from the norm
    double highest = 0; // the largest value, 0 with none
};
Summary summarize(const QList<double>& values, double norm);

// The mean of each day and the six before it that have values; NaN where none of the seven has one.
QList<double> movingAverage(const QList<double>& values, int window = 7);
} // namespace DayHistory
