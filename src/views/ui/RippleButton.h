#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// What the labelled ripple buttons share: a tap starts the ripple at the touch point and the action
// runs when the 300 ms ripple has ended; a disabled button shows filled and ignores taps.
class RippleButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString param READ param WRITE setParam NOTIFY paramChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(bool disabledAfterAnimation READ disabledAfterAnimation WRITE setDisabledAfterAnimation NOTIFY
                   disabledAfterAnimationChanged FINAL)
    Q_PROPERTY(bool bgVisible READ bgVisible NOTIFY lookChanged FINAL)
    Q_PROPERTY(int labelColor READ labelColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(int centerH READ centerH NOTIFY lookChanged FINAL)
    Q_PROPERTY(int centerV READ centerV NOTIFY lookChanged FINAL)
    Q_PROPERTY(int rippleWidth READ rippleWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(int rippleHeight READ rippleHeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool animating READ animating NOTIFY lookChanged FINAL)
    Q_PROPERTY(int animationDelay READ animationDelay CONSTANT FINAL)
public:
    static constexpr int ANIMATION_DELAY = 300;
    static constexpr int TEXT_DISABLED_COLOR = 0xFFFFFF;

    std::function<void(std::optional<QString>)> clickFunction;

    // Press and release on the button, in the button's own coordinates.
    Q_INVOKABLE void tap(double x, double y);
    // The look reports its size.
    Q_INVOKABLE void setSize(double w, double h);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool v);
    QString text() const { return m_text; }
    void setText(const QString& t);
    QString param() const { return m_param; }
    void setParam(const QString& p);
    bool disabledAfterAnimation() const { return m_disabledAfterAnimation; }
    void setDisabledAfterAnimation(bool v);

    bool bgVisible() const { return m_bgVisible; }
    int labelColor() const { return m_labelColor; }
    int centerH() const { return m_centerH; }
    int centerV() const { return m_centerV; }
    int rippleWidth() const { return m_rippleWidth; }
    int rippleHeight() const { return m_rippleHeight; }
    bool animating() const { return m_animating > 0; }
    int animationDelay() const { return ANIMATION_DELAY; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // The green of an enabled label: the main colour as it was when the button was made.
    int textEnabledColor() const { return m_textEnabledColor; }

signals:
    void textChanged();
    void paramChanged();
    void enabledChanged();
    void disabledAfterAnimationChanged();
    void lookChanged();
    // The look restarts its spreading ripple on this.
    void rippleStarted();

protected:
    RippleButton(bool labelColours, QObject* parent);

private:
    void animationEnd();
    void setRipple(int w, int h);

    const bool m_labelColours;
    const int m_textEnabledColor;
    QString m_text;
    QString m_param;
    bool m_enabled = true;
    bool m_disabledAfterAnimation = false;
    bool m_bgVisible = false;
    int m_labelColor;
    int m_centerH = 0;
    int m_centerV = 0;
    int m_rippleWidth = 0;
    int m_rippleHeight = 0;
    int m_animating = 0; // ripples still running (each tap has its own)
    double m_width = 0;
    double m_height = 0;
};
