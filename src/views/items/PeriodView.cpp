/*
 * Keeps the plot's size and the chosen number of days, redrawing or loading only when they really
 * change.
 */
#include "PeriodView.h"

#include "model/DayHistory.h"

PeriodView::PeriodView(QObject* parent) : QObject(parent), m_plot(new Drawing(this)) {}

void PeriodView::setPlotSize(double width, double height) {
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    draw();
}

QVariantList PeriodView::periods() const {
    QVariantList out;
    for (int d : DayHistory::PERIODS)
        out << d;
    return out;
}

QStringList PeriodView::periodTitles() const {
    QStringList out;
    for (int d : DayHistory::PERIODS)
        out << DayHistory::periodTitle(d);
    return out;
}

void PeriodView::choosePeriod(int days) {
    // An empty title marks a number of days that is not offered; it is ignored, as is the current
    // choice.
    if (DayHistory::periodTitle(days).isEmpty() || days == m_days) return;
    m_days = days;
    load();
}

void PeriodView::setEnds(const QDate& today) {
    const QString form = QStringLiteral("dd.MM.yyyy");
    // Today counts as one of the days: 7 days ending on 10.05 start on 04.05, six days back.
    m_firstDate = today.addDays(1 - qint64(m_days)).toString(form);
    m_lastDate = today.toString(form);
}
