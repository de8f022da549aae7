#include "StatItem.h"

StatGroup::StatGroup(QObject* parent) : QObject(parent), m_pathHolder(new Drawing(this)) {
    // The look places the surface that much higher, so the curve keeps the chart's coordinates.
    m_pathHolder->setPosition(0, PATH_HEADROOM);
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
