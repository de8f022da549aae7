#pragma once
#include <QSizeF>
#include <optional>

// Density class (120, 160, 240, 320, 480 …) and the application area in layout pixels.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual std::optional<int> densityClass() const = 0;  // empty when it cannot be read
    virtual QSizeF size() const = 0;
};

class QWindow;

// The application area is the app's window once there is one (on a desktop the screen is far larger
// than the phone-shaped window), else the screen.
class QtScreenInfo final : public ScreenInfo {
public:
    std::optional<int> densityClass() const override;
    QSizeF size() const override;
    void setWindow(QWindow* w) { m_window = w; }

private:
    QWindow* m_window = nullptr;
};

class FixedScreenInfo final : public ScreenInfo {
public:
    std::optional<int> densityClass() const override { return density; }
    QSizeF size() const override { return area; }
    std::optional<int> density = 160;
    QSizeF area{360, 640};
};
