/*
 * Turns one measure's daily values over the chosen period into bar levels, a norm level, texts and
 * a drawing. load() runs the whole chain: it reads the series and the norm, scales both by the
 * same top, writes the texts, draws, and emits changed last, so readers find a matching set.
 * draw() works from the stored levels and colour alone, so it shows nothing but a cleared surface
 * until load() has filled them.
 */
#include "StatPeriod.h"

#include "Settings.h"
#include "model/Norms.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <array>

namespace {
struct MeasureInfo {
    const char* id;
    const char* title;
    const char* unit;
    DayHistory::Measure measure;
};
const std::array<MeasureInfo, 5>& measureTable() {
    // The row order is also the order of measures() and measureTitles(), so an index into one fits
    // the other, and the first row is the fallback of infoOf(). Titles and units hold Cyrillic and
    // are decoded as UTF-8.
    static const std::array<MeasureInfo, 5> t{{
        {"kkal", "Калории", "ккал", DayHistory::Measure::Kkal},
        {"fat", "Жиры", "г", DayHistory::Measure::Fat},
        {"protaine", "Белки", "г", DayHistory::Measure::Protein},
        {"carbone", "Углеводы", "г", DayHistory::Measure::Carbs},
        {"water", "Вода", "мл", DayHistory::Measure::Water},
    }};
    return t;
}
// An unknown id yields the first row instead of failing, so a caller that has to notice it
// compares the returned id with its own.
const MeasureInfo& infoOf(const QString& id) {
    for (const MeasureInfo& m : measureTable())
        if (id == QLatin1String(m.id)) return m;
    return measureTable()[0];
}
double normOf(DayHistory::Measure m) {
    const GameVO user = Shared::GameSO();
    const Norms::Targets t = Norms::daily(user, Shared::FPCConfigSO());
    switch (m) {
    case DayHistory::Measure::Fat:
        return t.fat;
    case DayHistory::Measure::Protein:
        return t.protein;
    case DayHistory::Measure::Carbs:
        return t.carbs;
    // Computed from the stored user as the tracker does, not the norm of whatever screen ran first.
    case DayHistory::Measure::Water:
        return Norms::waterNorm(user.myWeight, user.myActivity2);
    default:
        return t.kkal;
    }
}
// Russian plural by the last two digits, then by the last one: 21 takes "день", 22 "дня", 25
// "дней". The range 11 to 14 is tested first, or 111 would come out as "день".
QString dayWord(int n) {
    const int m100 = n % 100, m10 = n % 10;
    if (m100 >= 11 && m100 <= 14) return QStringLiteral("дней");
    if (m10 == 1) return QStringLiteral("день");
    if (m10 >= 2 && m10 <= 4) return QStringLiteral("дня");
    return QStringLiteral("дней");
}
} // namespace

QStringList StatPeriod::measures() const {
    QStringList out;
    for (const MeasureInfo& m : measureTable())
        out << QString::fromLatin1(m.id);
    return out;
}
QStringList StatPeriod::measureTitles() const {
    QStringList out;
    for (const MeasureInfo& m : measureTable())
        out << QString::fromUtf8(m.title);
    return out;
}

void StatPeriod::chooseMeasure(const QString& measure) {
    // An id missing from the table comes back as another row's id and is dropped here; choosing
    // the measure already in force costs no reload.
    if (measure == m_measure || QLatin1String(infoOf(measure).id) != measure) return;
    m_measure = measure;
    load();
}

void StatPeriod::load() {
    const MeasureInfo& info = infoOf(m_measure);
    const QDate today = DayHistory::today();
    m_values = DayHistory::series(info.measure, days(), today);
    m_norm = normOf(info.measure);
    m_summary = DayHistory::summarize(m_values, m_norm);

    // The scale reaches the highest day or the norm, whichever is more, with room above.
    const double top = std::max(m_norm, m_summary.highest) * 1.1;
    // With a norm of 2000 and a highest day of 1500, top is 2200: a day of 1100 gets level 0.5 and
    // the norm stands at about 0.91. The −1 of an empty day is what draw() skips, so a negative
    // value is raised to 0 to stay a recorded day.
    m_levels.clear();
    for (double v : m_values)
        m_levels << (DayHistory::isEmpty(v) || top <= 0 ? -1.0 : std::max(0.0, v) / top);
    m_normLevel = top > 0 ? m_norm / top : 0;
    m_color = QColor::fromRgb(info.measure == DayHistory::Measure::Water ? Settings::WATER_WIDGET_COLOR
                                                                         : Settings::FPC_WIDGET_COLOR);

    const QString unit = QString::fromUtf8(info.unit);
    m_scaleText = TextUtil::shortest(Shared::cutToInt(top)) + QLatin1Char(' ') + unit;
    m_normText = QStringLiteral("Норма: ") + TextUtil::shortest(m_norm) + QLatin1Char(' ') + unit;
    if (m_summary.recorded == 0) {
        m_averageText = QStringLiteral("Нет записей за этот период");
        m_withinText.clear();
    } else {
        m_averageText =
            QStringLiteral("В среднем за день: ") + TextUtil::shortest(Shared::cutToInt(m_summary.average)) +
            QLatin1Char(' ') + unit +
            QStringLiteral(" (%1 %2 с записями)").arg(m_summary.recorded).arg(dayWord(m_summary.recorded));
        m_withinText = QStringLiteral("В пределах ±10 % от нормы: %1 %2")
                           .arg(m_summary.withinNorm)
                           .arg(dayWord(m_summary.withinNorm));
    }
    setEnds(today);
    draw();
    emit changed();
}

double StatPeriod::barWidth() const {
    // At 300 px, 30 days give a slot of 10, a gap of 2.5 and a bar of 7.5; 90 days give a slot of
    // 3.33, a gap of 1 and a bar of 2.33. Slots of 3 px or less are filled whole.
    const double slot = plotWidth() / double(std::max<qsizetype>(1, m_levels.size()));
    // A gap between bars where there is room, and never wider than a finger's edge on a wide window.
    return std::min(MAX_BAR, slot > 3 ? slot - std::max(1.0, slot / 4) : slot);
}

void StatPeriod::draw() {
    Drawing* d = plot();
    // Cleared before the size check, so an early return leaves no bars of an earlier load behind.
    d->clear();
    const double w = plotWidth(), h = plotHeight();
    if (w <= 0 || h <= 0 || m_levels.isEmpty()) return;
    const double bar = barWidth();
    // A bar is a thick line with a round cap: it starts half a width below the surface's edge, which
    // cuts that cap off flat, and ends half a width under its top.
    d->lineStyle(bar, m_color.rgb() & 0xFFFFFF);
    for (qsizetype i = 0; i < m_levels.size(); ++i) {
        const double level = m_levels[i].toDouble();
        if (level < 0) continue;
        const double x = dayX(i, m_levels.size()), top = h - std::max(1.0, level * h);
        d->moveTo(x, h + bar / 2);
        // With h 100 and bar 10, level 0.5 puts top at 50 and the line's end at 55, so the cap
        // reaches 50. At level 0 the end would fall to 104; held at 100, its cap still shows 5 px.
        d->lineTo(x, std::min(h, top + bar / 2));
    }
}
