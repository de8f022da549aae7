/*
 * Strokes a recorded list of drawing commands with QPainter, mapping heights linearly as they
 * enter the path. A new drawing, a changed mapping value or the drawing's own change signal
 * schedules a repaint, and paint then walks the whole command list again, so no geometry is kept
 * between paints.
 */
#include "SurfacePainter.h"

#include "utils/Drawing.h"

#include <QPainter>
#include <QPainterPath>

SurfacePainter::SurfacePainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

QObject* SurfacePainter::drawing() const { return m_drawing; }

void SurfacePainter::setDrawing(QObject* d) {
    auto* drawing = qobject_cast<Drawing*>(d);
    if (drawing == m_drawing) return;
    // Otherwise a replaced drawing that lives on would still repaint this item.
    if (m_drawing) disconnect(m_drawing, nullptr, this, nullptr);
    m_drawing = drawing;
    if (m_drawing) connect(m_drawing, &Drawing::changed, this, [this] { update(); });
    emit drawingChanged();
    update();
}

void SurfacePainter::setYScale(double v) {
    if (m_yScale == v) return;
    m_yScale = v;
    emit mappingChanged();
    update();
}

void SurfacePainter::setYShift(double v) {
    if (m_yShift == v) return;
    m_yShift = v;
    emit mappingChanged();
    update();
}

void SurfacePainter::paint(QPainter* p) {
    if (!m_drawing) return;
    p->setRenderHint(QPainter::Antialiasing);
    p->translate(m_drawing->x(), m_drawing->y());
    p->rotate(m_drawing->rotation());
    // A height of 5 with scale 2 and shift 10 is drawn at 20.
    const auto y = [this](double v) { return v * m_yScale + m_yShift; };
    QPen pen(Qt::NoPen);
    QPainterPath path;
    // Strokes what has gathered under the current pen. Before the first LineStyle the pen is
    // NoPen, so earlier segments are dropped.
    auto flush = [&] {
        if (!path.isEmpty() && pen.style() != Qt::NoPen) {
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawPath(path);
        }
        // The next path begins where this one ended, so a LineTo right after a LineStyle continues
        // the line.
        path = QPainterPath(path.currentPosition());
    };
    for (const Drawing::Command& c : m_drawing->commands()) {
        switch (c.op) {
        case Drawing::Command::LineStyle:
            flush();
            pen = QPen(QColor::fromRgb(c.color), c.a, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            break;
        case Drawing::Command::MoveTo:
            path.moveTo(c.a, y(c.b));
            break;
        case Drawing::Command::LineTo:
            path.lineTo(c.a, y(c.b));
            break;
        case Drawing::Command::CurveTo:
            path.quadTo(c.a, y(c.b), c.c, y(c.d));
            break;
        }
    }
    flush();
}
