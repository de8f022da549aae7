#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// A bare ripple layer driven by its owner (the stepper's arrows); it ignores taps by itself.
class ButtonMDNS : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(bool disabledAfterAnimation READ disabledAfterAnimation WRITE setDisabledAfterAnimation NOTIFY
                   disabledAfterAnimationChanged FINAL)
    Q_PROPERTY(int centerH READ centerH NOTIFY lookChanged FINAL)
    Q_PROPERTY(int centerV READ centerV NOTIFY lookChanged FINAL)
    Q_PROPERTY(int rippleWidth READ rippleWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(int rippleHeight READ rippleHeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool animating READ animating NOTIFY lookChanged FINAL)
    Q_PROPERTY(int animationDelay READ animationDelay CONSTANT FINAL)
public:
    static constexpr int ANIMATION_DELAY = 300;

    explicit ButtonMDNS(QObject* parent = nullptr) : QObject(parent) {}

    // Starts the ripple at the press, in the layer's coordinates; no enabled test.
    Q_INVOKABLE void clickHandler(double x, double y);
    Q_INVOKABLE void setSize(double w, double h);
    // Only resizes the ripple: true clears it, false makes it cover the layer. Nothing is stored.
    Q_INVOKABLE void setEnabled(bool v);

    bool disabledAfterAnimation() const { return m_disabledAfterAnimation; }
    void setDisabledAfterAnimation(bool v);
    int centerH() const { return m_centerH; }
    int centerV() const { return m_centerV; }
    int rippleWidth() const { return m_rippleWidth; }
    int rippleHeight() const { return m_rippleHeight; }
    bool animating() const { return m_animating > 0; }
    int animationDelay() const { return ANIMATION_DELAY; }

signals:
    void disabledAfterAnimationChanged();
    void lookChanged();
    void rippleStarted();

private:
    void animationEnd();
    bool m_disabledAfterAnimation = false;
    int m_centerH = 0;
    int m_centerV = 0;
    int m_rippleWidth = 0;
    int m_rippleHeight = 0;
    int m_animating = 0;
    double m_width = 0;
    double m_height = 0;
};
