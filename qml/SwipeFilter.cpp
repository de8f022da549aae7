/*
 * Turns a press, its moves and its release into at most one swipe signal, judged by the distance
 * between press and release. Events arrive through the child filter or the item's own handlers;
 * both lead to observe, which converts positions to item coordinates and drives begin and finish.
 */
#include "SwipeFilter.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <cmath>

SwipeFilter::SwipeFilter(QQuickItem* parent) : QQuickItem(parent) {
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void SwipeFilter::begin(QPointF p) {
    m_tracking = true;
    m_start = m_last = p;
}

void SwipeFilter::finish(QPointF p) {
    // A repeated release, or one without a press, reports nothing.
    if (!m_tracking) return;
    m_tracking = false;
    const qreal dx = p.x() - m_start.x();
    const qreal dy = p.y() - m_start.y();
    // With the default distance, 60 across and 30 down counts, as 60 >= 48 and 60 > 45; with 45
    // down it does not, as 60 < 67.5.
    if (std::abs(dx) >= m_minDistance && std::abs(dx) > 1.5 * std::abs(dy)) emit swiped(dx, p.x());
}

void SwipeFilter::observe(QEvent* event) {
    auto* pe = dynamic_cast<QPointerEvent*>(event);
    if (!pe || pe->pointCount() == 0) return;
    const QEventPoint& pt = pe->point(0);
    const QPointF p = mapFromScene(pt.scenePosition());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        begin(p);
        break;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        if (m_tracking) m_last = p;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        finish(p);
        break;
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
        break; // a control that lost the pointer still lets the gesture finish
    default:
        break;
    }
}

bool SwipeFilter::childMouseEventFilter(QQuickItem*, QEvent* event) {
    observe(event);
    return false; // never steal
}

// Where no child takes the pointer, this item is the receiver.
void SwipeFilter::mousePressEvent(QMouseEvent* e) {
    observe(e);
    // Accepting the press keeps the pointer here, so the move and release follow.
    e->accept();
}
void SwipeFilter::mouseMoveEvent(QMouseEvent* e) {
    observe(e);
}
void SwipeFilter::mouseReleaseEvent(QMouseEvent* e) {
    observe(e);
}
void SwipeFilter::touchEvent(QTouchEvent* e) {
    observe(e);
    e->accept();
}
