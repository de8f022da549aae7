/*
 * Draws the calorie and water charts over seven columns and loads the period and weight charts. An
 * update method gathers dated entries, pads them with coming days and passes them to
 * buildGraphic(), which stores the last seven with their random offsets in m_charts and calls
 * draw(). Because the stored chart is complete, resize() can draw it again without reading any
 * records. Both placement and drawing depend on m_step, so the columns must be placed before a
 * chart is built.
 */
#include "StatView.h"

#include "Norvel.h"
#include "Settings.h"
#include "geom/FitLine.h"
#include "model/GameModel.h"
#include "model/Norms.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/items/StatItem.h"
#include "views/items/StatPeriod.h"
#include "views/ui/Header.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

StatView::StatView()
    : m_statItem(new StatItem(this)), m_period(new StatPeriod(this)), m_weightChart(new WeightChart(this)) {}

double StatView::nextRandom() {
    return random ? random() : QRandomGenerator::global()->generateDouble();
}

void StatView::created() {
    Norvel::Instance()->header()->setText(QStringLiteral("Статистика"));
    Norvel::backCounter = 0;

    // Must come before the updates: m_step starts at 0, and draw() would put every curve point at
    // x = 0.
    placeColumns(Settings::defaultWidth());

    updateStatisticPFC();
    updateStatisticWater();
    m_period->load();
    m_weightChart->load();
}

void StatView::placeColumns(double width) {
    // For a width of 360, 360 / 7 - 2 is about 49.4 and is cut to 49, so the columns stand at 42,
    // 91 and so on up to 336.
    m_step = Shared::cutToInt(width / 7.0 - 2);
    QVariantList xs;
    for (int i = 0; i < COUNT_DAY; ++i)
        xs << double(startGrPosition + m_step * i);
    m_statItem->gr0()->setLineX(xs);
    m_statItem->gr1()->setLineX(xs);
}

void StatView::resize(double width) {
    // The negated test also turns away NaN. An unchanged step means unchanged columns, so small
    // width changes cost no redraw.
    if (!(width > 0) || Shared::cutToInt(width / 7.0 - 2) == m_step) return;
    placeColumns(width);
    for (const Chart& chart : std::as_const(m_charts))
        draw(chart);
}

// With three entries it adds today + 1 to today + 4; with seven or more it adds nothing. Days are
// counted from today whatever the list holds, so callers put today into an empty list first.
void StatView::appendComingDays(QList<Entry>& entries, double value) {
    const double now = Platform::scheduler().now().toMSecsSinceEpoch() / 1000.0;
    for (int k = 1; entries.size() < COUNT_DAY; ++k)
        entries.append(
            {TextUtil::timeStampConverterSmall(now + double(Settings::SEC_PER_DAY) * k), value, true});
}

void StatView::updateStatisticPFC() {
    QList<Entry> entries;
    for (const PFCVO& day : Shared::PFCListSO()) {
        double v = Shared::cutToInt(day.kkal);
        if (v < KKAL_FLOOR) v = KKAL_FLOOR;
        entries.append({TextUtil::clearYear(day.date), v});
    }
    if (entries.isEmpty()) entries.append({TextUtil::date(), KKAL_FLOOR});
    appendComingDays(entries, KKAL_FLOOR);

    const double kkalMax = Norms::daily(Shared::GameSO(), Shared::FPCConfigSO()).kkal;
    maxLevelGr(m_statItem->gr0(), kkalMax);
    buildGraphic(entries, m_statItem->gr0(), kkalMax, Settings::FPC_WIDGET_COLOR);
}

void StatView::updateStatisticWater() {
    maxLevelGr(m_statItem->gr1(), Settings::maxDrunk());
    QList<Entry> entries;
    for (const WaterTaskVO& day : Norvel::Instance()->gameModel()->waterTasks())
        entries.append({TextUtil::clearYear(day.date), double(day.drunk)});
    if (entries.isEmpty()) entries.append({TextUtil::date(), 0});
    appendComingDays(entries, 0);
    buildGraphic(entries, m_statItem->gr1(), Settings::maxDrunk(), Settings::WATER_WIDGET_COLOR);
}

void StatView::maxLevelGr(StatGroup* group, double v) {
    // The zero is chosen from the maximum and given to both labels: for 12 the half, 6, gets none.
    const QString lead = v < 10 ? QStringLiteral("0") : QString();
    group->setLabels(lead + TextUtil::shortest(v), lead + TextUtil::shortest(v / 2));
}

void StatView::buildGraphic(const QList<Entry>& entries, StatGroup* group, double max, quint32 color) {
    // Keeps the end of the list: of ten entries, those from index 3 on. The offsets are drawn once
    // here, so a redraw does not change the curve's shape.
    Chart chart{group, entries.mid(std::max<qsizetype>(0, entries.size() - COUNT_DAY)), max, color, {}};
    for (qsizetype i = 0; i < chart.shown.size(); ++i)
        chart.offsets << nextRandom();
    // Leaves one record per group, so a resize does not draw outdated data into the same surface.
    m_charts.removeIf([group](const Chart& c) { return c.group == group; });
    m_charts << chart;
    draw(chart);
}

void StatView::draw(const Chart& chart) {
    StatGroup* group = chart.group;
    // With a max of 2000 one unit is 0.038 high, so a value of 1000 rises 38: its marker sits at
    // 84 - 38 = 46. A max of 0 gives an infinite scale, hence the isfinite() tests below.
    const double scale = PLOT_HEIGHT / chart.max;

    Drawing* surface = group->pathHolder();
    surface->clear();
    surface->lineStyle(CURVE_THICKNESS, chart.color);
    group->setColor(chart.color);

    Points points;
    QVariantList ballY;
    QStringList dates;
    QVariantList coming;
    // The highest point the card must show: the norm's line at least, every marker's centre.
    double top = CURVE_BASE - PLOT_HEIGHT;
    for (int i = 0; i < chart.shown.size(); ++i) {
        coming << chart.shown[i].coming;
        const double v = chart.shown[i].Value;
        points.push_back(makePoint(double(m_step) * i, CURVE_BASE - v * scale + chart.offsets[i]));
        const double marker = MARKER_BASE - v * scale;
        ballY << marker;
        // Adding 88 - 84 = 4 measures the marker from the curve's base, so both can be compared in
        // one minimum.
        if (std::isfinite(marker)) top = std::min(top, marker + (CURVE_BASE - MARKER_BASE));
        dates << chart.shown[i].Date;
    }
    group->setColumns(ballY, dates);
    group->setComing(coming);

    const FitLine fit(points, FIT_COEFF, FitLine::CUBIC);
    fit.drawFitLine(*surface);
    // The curve lies inside its pieces' control points, which can overshoot the highest day.
    for (const auto& p : fit.fitPoints())
        if (std::isfinite(p->y)) top = std::min(top, p->y);
    // Never below PLOT_HEIGHT, since top starts at that height and only moves up.
    group->setSpan(CURVE_BASE - top);

    group->setGoal(startGrPosition, double(6 * m_step));
}
