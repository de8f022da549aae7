#pragma once
#include "RippleButton.h"

// The ripple button of popups: its label keeps one colour.
class ButtonMDDialog : public RippleButton {
    Q_OBJECT
public:
    explicit ButtonMDDialog(QObject* parent = nullptr) : RippleButton(false, parent) {}
};
