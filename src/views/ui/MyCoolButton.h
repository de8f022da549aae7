/*
 * Holds the state of a toggle for a QML look. Values the owner sets go through one shared setter
 * and are announced by changed, while the ripple and mask values have no setter and are announced
 * by lookChanged. The look hands in its size and touch points through the invokable methods, and
 * the owner's action sits in callFunction. QML can use such an object but can't create one.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// A pill-shaped toggle used as a check box. It never flips isCheck itself: its owner's action does.
class MyCoolButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed FINAL)
    Q_PROPERTY(int textColor READ textColor WRITE setTextColor NOTIFY changed FINAL)
    Q_PROPERTY(int borderColor READ borderColor WRITE setBorderColor NOTIFY changed FINAL)
    Q_PROPERTY(int fillColor READ fillColor WRITE setFillColor NOTIFY changed FINAL)
    Q_PROPERTY(int W READ W WRITE setW NOTIFY changed FINAL)
    Q_PROPERTY(bool isCheck READ isCheck WRITE setIsCheck NOTIFY changed FINAL)
    Q_PROPERTY(int clickRectCenterH READ clickRectCenterH NOTIFY lookChanged FINAL)
    Q_PROPERTY(int clickRectCenterV READ clickRectCenterV NOTIFY lookChanged FINAL)
    Q_PROPERTY(int rippleWidth READ rippleWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(int rippleHeight READ rippleHeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool fillAfterClickVisible READ fillAfterClickVisible NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool animating READ animating NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool hasMask READ hasMask NOTIFY lookChanged FINAL)
    Q_PROPERTY(int maskWidth READ maskWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(int maskHeight READ maskHeight NOTIFY lookChanged FINAL)
    Q_PROPERTY(int maskRadius READ maskRadius NOTIFY lookChanged FINAL)
public:
    static constexpr int ANIMATION_DELAY = 300;

    explicit MyCoolButton(QObject* parent = nullptr) : QObject(parent) {}

    // Starts empty, and calling an empty std::function throws std::bad_function_call, so a caller
    // has to test it first.
    std::function<void()> callFunction;

    Q_INVOKABLE void tap(double x, double y);
    Q_INVOKABLE void setSize(double w, double h);

    QString text() const { return m_text; }
    void setText(const QString& v) { set(m_text, v); }
    int textColor() const { return m_textColor; }
    void setTextColor(int v) { set(m_textColor, v); }
    int borderColor() const { return m_borderColor; }
    void setBorderColor(int v) { set(m_borderColor, v); }
    int fillColor() const { return m_fillColor; }
    void setFillColor(int v) { set(m_fillColor, v); }
    int W() const { return m_W; }
    void setW(int v) { set(m_W, v); }
    bool isCheck() const { return m_isCheck; }
    // Stores and notifies without running callFunction, so the owner's action can set the new
    // state from inside itself without starting again.
    void setIsCheck(bool v) { set(m_isCheck, v); }

    int clickRectCenterH() const { return m_centerH; }
    int clickRectCenterV() const { return m_centerV; }
    int rippleWidth() const { return m_rippleWidth; }
    int rippleHeight() const { return m_rippleHeight; }
    bool fillAfterClickVisible() const { return m_fillAfterClick; }
    // A count rather than a flag: at 2, taking one off still leaves this true.
    bool animating() const { return m_animating > 0; }
    // The pill mask is made at the first tap and kept, whatever the size does later.
    bool hasMask() const { return m_hasMask; }
    int maskWidth() const { return m_maskWidth; }
    int maskHeight() const { return m_maskHeight; }
    int maskRadius() const { return m_maskRadius; }

signals:
    // Shared by every writable property and carries no value, so one write makes QML read the
    // bindings on all of them again.
    void changed();
    void lookChanged();
    void rippleStarted();

private:
    // Equal values return before the signal, which keeps a two-way binding from looping: setW(40)
    // twice on a fresh button emits changed once. The field is stored first so that listeners read
    // the new value.
    template <class T> void set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        emit changed();
    }
    void animationEnd();

    QString m_text;
    int m_textColor = 0x8BC34A;
    int m_borderColor = 0x8BC34A;
    int m_fillColor = 0xFFFFFF;
    int m_W = 0;
    bool m_isCheck = false;
    int m_centerH = 0;
    int m_centerV = 0;
    int m_rippleWidth = 0;
    int m_rippleHeight = 0;
    bool m_fillAfterClick = false;
    int m_animating = 0;
    bool m_hasMask = false;
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    int m_maskRadius = 0;
    double m_width = 0;
    double m_height = 0;
};
