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
#include "views/ui/Header.h"

#include <QRandomGenerator>

StatView::StatView() : m_statItem(new StatItem(this)) {}

double StatView::nextRandom() {
    return random ? random() : QRandomGenerator::global()->generateDouble();
}

void StatView::created() {
    Norvel::Instance()->header()->setText(QStringLiteral("Статистика"));
    Norvel::backCounter = 0;

    m_step = Shared::cutToInt(Settings::defaultWidth() / 7.0 - 2);
    QVariantList xs;
    for (int i = 0; i < COUNT_DAY; ++i)
        xs << double(startGrPosition + m_step * i);
    m_statItem->gr0()->setLineX(xs);
    m_statItem->gr1()->setLineX(xs);

    updateStatisticPFC();
    updateStatisticWater();
}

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
    const QString lead = v < 10 ? QStringLiteral("0") : QString();
    group->setLabels(lead + TextUtil::shortest(v), lead + TextUtil::shortest(v / 2));
}

void StatView::buildGraphic(const QList<Entry>& entries, StatGroup* group, double max, quint32 color) {
    const double scale = PLOT_HEIGHT / max;
    const QList<Entry> shown = entries.mid(std::max<qsizetype>(0, entries.size() - COUNT_DAY));

    Drawing* surface = group->pathHolder();
    surface->clear();
    surface->lineStyle(CURVE_THICKNESS, color);
    group->setColor(color);

    Points points;
    QVariantList ballY;
    QStringList dates;
    QVariantList coming;
    for (int i = 0; i < shown.size(); ++i) {
        coming << shown[i].coming;
        const double v = shown[i].Value;
        points.push_back(makePoint(double(m_step) * i, CURVE_BASE - v * scale + nextRandom()));
        ballY << MARKER_BASE - v * scale;
        dates << shown[i].Date;
    }
    group->setColumns(ballY, dates);
    group->setComing(coming);

    const FitLine fit(points, FIT_COEFF, FitLine::CUBIC);
    fit.drawFitLine(*surface);

    group->setGoal(startGrPosition, double(6 * m_step));
}
