/*
 * Keeps the numbers and texts of two charts for the look to bind to. Each setter stores its values
 * and emits the group's one changed signal, on which its bound properties are read again. Room and
 * span may arrive in either order, since the scale is derived from both on reading.
 */
#include "StatItem.h"

#include <cmath>

StatGroup::StatGroup(QObject* parent) : QObject(parent), m_pathHolder(new Drawing(this)) {}

void StatGroup::setRoom(double px) {
    if (m_room == px) return;
    m_room = px;
    emit changed();
}

void StatGroup::setSpan(double units) {
    if (m_span == units) return;
    m_span = units;
    emit changed();
}

// Falls back to 1 while either value is zero, negative or NaN, or the span is infinite. A room of
// 300 over a span of 1500 gives 0.2 px per unit.
double StatGroup::unitPx() const {
    if (!(m_room > 0) || !(m_span > 0) || !std::isfinite(m_span)) return 1;
    return m_room / m_span;
}

void StatGroup::setColor(quint32 rgb) {
    m_color = QColor::fromRgb(rgb);
    emit changed();
}

void StatGroup::setLineX(const QVariantList& xs) {
    m_lineX = xs;
    emit changed();
}

void StatGroup::setColumns(const QVariantList& ballY, const QStringList& dates) {
    m_ballY = ballY;
    m_dates = dates;
    emit changed();
}

void StatGroup::setComing(const QVariantList& coming) {
    m_coming = coming;
    emit changed();
}

void StatGroup::setGoal(double x, double lineWidth) {
    m_goalX = x;
    m_goalWidth = lineWidth;
    emit changed();
}

void StatGroup::setLabels(const QString& max, const QString& medium) {
    m_maxText = max;
    m_mediumText = medium;
    emit changed();
}

StatItem::StatItem(QObject* parent)
    : QObject(parent), m_gr0(new StatGroup(this)), m_gr1(new StatGroup(this)) {}
