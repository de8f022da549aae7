#pragma once
#include "RippleButton.h"

// The main labelled ripple button; also one option of a choice group, where the chosen option is the
// disabled one and so shows filled with a white label.
class ButtonMD : public RippleButton {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(bool backgroundVisible READ backgroundVisible WRITE setBackgroundVisible NOTIFY
                   backgroundVisibleChanged FINAL)
public:
    explicit ButtonMD(QObject* parent = nullptr) : RippleButton(true, parent) {}
    bool backgroundVisible() const { return m_backgroundVisible; }
    void setBackgroundVisible(bool v) {
        if (m_backgroundVisible == v) return;
        m_backgroundVisible = v;
        emit backgroundVisibleChanged();
    }

signals:
    void backgroundVisibleChanged();

private:
    bool m_backgroundVisible = true;
};

// The other ripple controls, for screens that include this header only.
#include "ButtonMDDialog.h"
#include "ButtonMDNS.h"
#include "MyCoolButton.h"
