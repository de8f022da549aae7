#pragma once
#include <QPointF>
#include <QQuickItem>

// Watches every press, move and release that reaches its children (and itself) and reports a
// horizontal swipe, without taking the pointer from the control under the finger: taps, presses and
// vertical scrolling below go on as if it were not there.
class SwipeFilter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal minDistance MEMBER m_minDistance NOTIFY minDistanceChanged)
public:
    explicit SwipeFilter(QQuickItem* parent = nullptr);

signals:
    // offsetX is positive for a swipe to the right; pointerX is where the finger ended (item coordinates).
    void swiped(qreal offsetX, qreal pointerX);
    void minDistanceChanged();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void touchEvent(QTouchEvent* e) override;

private:
    void observe(QEvent* event);
    void begin(QPointF p);
    void finish(QPointF p);

    bool m_tracking = false;
    QPointF m_start;
    QPointF m_last;
    qreal m_minDistance = 48;
};
