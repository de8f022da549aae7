#pragma once
#include <QPointer>
#include <QQuickPaintedItem>

class Drawing;

// The one bridge from a recorded Drawing to the screen.
class SurfacePainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* drawing READ drawing WRITE setDrawing NOTIFY drawingChanged)
    // Heights drawn as y · yScale + yShift; the stroke keeps its width (a scaled item would not).
    Q_PROPERTY(double yScale READ yScale WRITE setYScale NOTIFY mappingChanged)
    Q_PROPERTY(double yShift READ yShift WRITE setYShift NOTIFY mappingChanged)
public:
    explicit SurfacePainter(QQuickItem* parent = nullptr);
    QObject* drawing() const;
    void setDrawing(QObject* d);
    double yScale() const { return m_yScale; }
    void setYScale(double v);
    double yShift() const { return m_yShift; }
    void setYShift(double v);
    void paint(QPainter* painter) override;

signals:
    void drawingChanged();
    void mappingChanged();

private:
    QPointer<Drawing> m_drawing;
    double m_yScale = 1;
    double m_yShift = 0;
};
