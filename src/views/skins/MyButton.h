#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// State skin of the standard push button: "up", "over", "down", "disabled", each state with its
// border, fill and label colours. A colour the table leaves to the layout is boundColor().
class MyButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY stateChanged FINAL)
    Q_PROPERTY(int borderColor READ borderColor NOTIFY stateChanged FINAL)
    Q_PROPERTY(int fillColor READ fillColor NOTIFY stateChanged FINAL)
    Q_PROPERTY(int labelColor READ labelColor NOTIFY stateChanged FINAL)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY cornerRadiusChanged FINAL)
    Q_PROPERTY(int minWidth READ minSize CONSTANT FINAL)
    Q_PROPERTY(int minHeight READ minSize CONSTANT FINAL)
public:
    static constexpr int MIN_SIZE = 21;
    static constexpr int WHITE = 0xFFFFFF;

    explicit MyButton(QObject* parent = nullptr);

    std::function<void()> clickFunction;

    QString state() const;
    QString label() const { return m_label; }
    void setLabel(const QString& v);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool v);

    // The first solid colour is the border, the second the fill.
    virtual int borderColor() const;
    virtual int fillColor() const;
    virtual int labelColor() const;
    virtual int boundColor() const { return m_boundColor; }
    void setBoundColor(int c);

    double cornerRadius() const { return m_cornerRadius; }
    // A layout pass: the "cornerRadius" style becomes the radius of fill and border when it differs.
    Q_INVOKABLE void layout(double styleCornerRadius);
    int minSize() const { return MIN_SIZE; }

    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();
    Q_INVOKABLE void pointerPressed();
    Q_INVOKABLE void pointerReleased(); // a release over the button is a click

signals:
    void stateChanged();
    void labelChanged();
    void cornerRadiusChanged();

private:
    QString m_label;
    bool m_enabled = true;
    bool m_over = false;
    bool m_down = false;
    int m_boundColor;
    double m_cornerRadius = 2;
};

#include "MyButtonRevert.h"
