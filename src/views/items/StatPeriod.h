#pragma once
#include "PeriodView.h"
#include "model/DayHistory.h"

#include <QColor>

// The statistics over a longer period (30 days, 90 days, a year) beside the seven-day charts: one bar
// per day of the chosen measure against its norm, the average per recorded day and the days within
// 10 % of the norm. Days with nothing recorded stay empty.
class StatPeriod : public PeriodView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by StatView")
    Q_PROPERTY(QString measure READ measure NOTIFY changed)
    Q_PROPERTY(QStringList measures READ measures CONSTANT)
    Q_PROPERTY(QStringList measureTitles READ measureTitles CONSTANT)
    Q_PROPERTY(int measureIndex READ measureIndex NOTIFY changed)
    // Per day, oldest first: the bar's height as a share of the scale (0 … 1), or −1 for an empty day.
    Q_PROPERTY(QVariantList levels READ levels NOTIFY changed)
    Q_PROPERTY(double normLevel READ normLevel NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY changed)
    Q_PROPERTY(QString normText READ normText NOTIFY changed)
    Q_PROPERTY(QString averageText READ averageText NOTIFY changed)
    Q_PROPERTY(QString withinText READ withinText NOTIFY changed)
public:
    static constexpr double MAX_BAR = 12;
    using PeriodView::PeriodView;

    // Reads the days of the chosen period and measure from the store.
    void load() override;
    Q_INVOKABLE void chooseMeasure(const QString& measure);

    QString measure() const { return m_measure; }
    QStringList measures() const;
    int measureIndex() const { return int(measures().indexOf(m_measure)); }
    QStringList measureTitles() const;
    const QList<double>& values() const { return m_values; }
    DayHistory::Summary summary() const { return m_summary; }
    double norm() const { return m_norm; }
    QVariantList levels() const { return m_levels; }
    double normLevel() const { return m_normLevel; }
    QColor color() const { return m_color; }
    QString scaleText() const { return m_scaleText; }
    QString normText() const { return m_normText; }
    QString averageText() const { return m_averageText; }
    QString withinText() const { return m_withinText; }
    // The width of a day's bar at the plot's size.
    double barWidth() const;

protected:
    void draw() override;

private:
    QString m_measure = QStringLiteral("kkal");
    QList<double> m_values;
    DayHistory::Summary m_summary;
    double m_norm = 0;
    QVariantList m_levels;
    double m_normLevel = 0;
    QColor m_color;
    QString m_scaleText, m_normText, m_averageText, m_withinText;
};
