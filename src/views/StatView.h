#pragma once
#include "Screen.h"
#include "views/items/StatPeriod.h"
#include "views/items/WeightChart.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class StatItem;
class StatGroup;

// The statistics screen: calories eaten and water drunk over the last seven recorded days, against the
// norms. Read once when built; rebuilt each time it shows.
class StatView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/items/StatItem.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(StatItem* statItem READ statItem CONSTANT FINAL)
    Q_PROPERTY(StatPeriod* period READ period CONSTANT FINAL)
    Q_PROPERTY(WeightChart* weightChart READ weightChart CONSTANT FINAL)
public:
    struct Entry {
        QString Date;
        double Value = 0;
        bool coming = false; // a day still to come, not a recorded one
    };
    static constexpr int COUNT_DAY = 7;
    static constexpr int startGrPosition = 42;
    static constexpr double PLOT_HEIGHT = 76;
    static constexpr double CURVE_BASE = 88;
    static constexpr double MARKER_BASE = 84;
    static constexpr double CURVE_THICKNESS = 2;
    static constexpr double KKAL_FLOOR = 40;
    static constexpr double FIT_COEFF = 0.38;

    // Uniform reals in [0, 1) for the curve's offsets; tests set their own.
    static inline std::function<double()> random;

    StatView();
    QString look() const override { return QStringLiteral("StatView"); }
    void created() override;

    StatItem* statItem() const { return m_statItem; }
    // The longer periods, shown below the seven-day charts.
    StatPeriod* period() const { return m_period; }
    WeightChart* weightChart() const { return m_weightChart; }
    // Distance between columns: screen width / 7 − 2, fraction cut.
    int step() const { return m_step; }

    void updateStatisticPFC();
    void updateStatisticWater();
    // The scale labels: the maximum and its half.
    void maxLevelGr(StatGroup* group, double v);
    void buildGraphic(const QList<Entry>& entries, StatGroup* group, double max, quint32 color);
    // The window's width changed: the columns spread over it again, the curves keep their offsets.
    Q_INVOKABLE void resize(double width);

private:
    // What a chart was drawn from, so that a resize draws it again the same way.
    struct Chart {
        StatGroup* group = nullptr;
        QList<Entry> shown;
        double max = 0;
        quint32 color = 0;
        QList<double> offsets;
    };
    void placeColumns(double width);
    void draw(const Chart& chart);
    QList<Chart> m_charts;

    // Pads with the coming days (today + k days) up to seven entries.
    static void appendComingDays(QList<Entry>& entries, double value);
    static double nextRandom();

    StatItem* m_statItem;
    StatPeriod* m_period;
    WeightChart* m_weightChart;
    int m_step = 0;
};
