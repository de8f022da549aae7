#pragma once
#include <QtGlobal>

// What C++ draws on: the recording Drawing in tests and models, painted by the UI's one painter item.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void clear() = 0;
    virtual void lineStyle(double width, quint32 color) = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void curveTo(double cx, double cy, double x, double y) = 0;
    // The surface's own placement in its parent: rotation in degrees about its origin, then offset.
    virtual double rotation() const = 0;
    virtual void setRotation(double degrees) = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setPosition(double x, double y) = 0;
};
