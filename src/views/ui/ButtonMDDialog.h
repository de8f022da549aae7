#pragma once
#include "RippleButton.h"

#include <QtQml/qqmlregistration.h>

// The ripple button of popups: its label keeps one colour.
class ButtonMDDialog : public RippleButton {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
public:
    explicit ButtonMDDialog(QObject* parent = nullptr) : RippleButton(false, parent) {}
};
