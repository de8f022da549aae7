#pragma once
#include "MyButton.h"

#include <QtQml/qqmlregistration.h>

// The inverted skin: filled when up, white when over or disabled; myColor is the colour of its bindings.
class MyButtonRevert : public MyButton {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(int myColor READ myColor WRITE setMyColor NOTIFY stateChanged FINAL)
public:
    explicit MyButtonRevert(QObject* parent = nullptr);
    int myColor() const { return m_myColor; }
    void setMyColor(int c);
    int boundColor() const override { return m_myColor; }
    int borderColor() const override;
    int fillColor() const override;
    int labelColor() const override;

private:
    int m_myColor;
};
