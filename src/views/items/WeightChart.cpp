#include "WeightChart.h"

#include "model/DayHistory.h"
#include "model/WeightLog.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace {
QString signedKg(int kg) {
    const QString n = QString::number(std::abs(kg)) + QStringLiteral(" кг");
    return kg > 0 ? QStringLiteral("+") + n : kg < 0 ? QStringLiteral("−") + n : n;
}
} // namespace

void WeightChart::load() {
    const QDate today = DayHistory::today();
    const QDate first = today.addDays(1 - qint64(days()));
    // The average of the first days reaches back into the six days before the period.
    constexpr int WINDOW = 7;
    const QList<WeightVO> log = Shared::WeightLogSO();
    m_values = WeightLog::series(log, days() + WINDOW - 1, today);
    m_average = DayHistory::movingAverage(m_values, WINDOW).mid(WINDOW - 1);
    m_values = m_values.mid(WINDOW - 1);

    // The change runs from the weight in force when the period began (or its first record) to the
    // latest one.
    const int now = WeightLog::weightOn(log, today);
    int start = WeightLog::weightOn(log, first);
    if (start == 0)
        for (double v : m_values)
            if (!DayHistory::isEmpty(v)) {
                start = int(v);
                break;
            }
    m_hasRecords = now != 0;
    m_change = m_hasRecords ? now - start : 0;
    m_changeText = m_hasRecords ? QStringLiteral("Изменение за период: ") + signedKg(m_change)
                                : QStringLiteral("Нет записей веса за этот период");

    double lo = INFINITY, hi = -INFINITY;
    for (const QList<double>* l : {&m_values, &m_average})
        for (double v : *l)
            if (!DayHistory::isEmpty(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    if (!std::isfinite(lo)) lo = hi = now;
    // A kilogram of room on each side, so a flat log does not sit on an edge.
    lo = std::floor(lo) - 1;
    hi = std::ceil(hi) + 1;
    auto level = [&](double v) { return DayHistory::isEmpty(v) ? -1.0 : (v - lo) / (hi - lo); };
    m_levels.clear();
    m_averageLevels.clear();
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        m_levels << level(m_values[i]);
        m_averageLevels << level(m_average[i]);
    }
    m_topText = TextUtil::shortest(hi) + QStringLiteral(" кг");
    m_bottomText = TextUtil::shortest(lo) + QStringLiteral(" кг");
    setEnds(today);
    draw();
    emit changed();
}

void WeightChart::draw() {
    Drawing* d = plot();
    d->clear();
    const double w = plotWidth(), h = plotHeight();
    if (w <= 0 || h <= 0 || !m_hasRecords) return;
    const qsizetype n = m_levels.size();
    auto y = [&](double level) { return h - DOT / 2 - level * (h - DOT); };
    // The average as one line, broken where seven days hold no record.
    d->lineStyle(2, AVERAGE_COLOR);
    bool drawing = false;
    for (qsizetype i = 0; i < n; ++i) {
        const double level = m_averageLevels[i].toDouble();
        if (level < 0) {
            drawing = false;
            continue;
        }
        if (drawing)
            d->lineTo(dayX(i, n), y(level));
        else
            d->moveTo(dayX(i, n), y(level));
        drawing = true;
    }
    // A dot for each record: a round cap on a line of almost no length.
    d->lineStyle(DOT, DOT_COLOR);
    for (qsizetype i = 0; i < n; ++i) {
        const double level = m_levels[i].toDouble();
        if (level < 0) continue;
        d->moveTo(dayX(i, n) - 0.01, y(level));
        d->lineTo(dayX(i, n) + 0.01, y(level));
    }
}
