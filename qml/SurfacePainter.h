#pragma once
#include <QPointer>
#include <QQuickPaintedItem>

class Drawing;

// The one bridge from a recorded Drawing to the screen.
class SurfacePainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* drawing READ drawing WRITE setDrawing NOTIFY drawingChanged)
public:
    explicit SurfacePainter(QQuickItem* parent = nullptr);
    QObject* drawing() const;
    void setDrawing(QObject* d);
    void paint(QPainter* painter) override;

signals:
    void drawingChanged();

private:
    QPointer<Drawing> m_drawing;
};
