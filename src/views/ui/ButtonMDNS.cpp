/*
 * Places and sizes the ripple for a press, then ends it after a fixed delay, announcing each step
 * through lookChanged.
 */
#include "ButtonMDNS.h"

#include "platform/Platform.h"

#include <QPointer>

void ButtonMDNS::setDisabledAfterAnimation(bool v) {
    if (m_disabledAfterAnimation == v) return;
    m_disabledAfterAnimation = v;
    emit disabledAfterAnimationChanged();
}

void ButtonMDNS::setSize(double w, double h) {
    m_width = w;
    m_height = h;
}

void ButtonMDNS::setEnabled(bool v) {
    m_rippleWidth = m_rippleHeight = v ? 0 : int(3 * m_width);
    emit lookChanged();
}

void ButtonMDNS::clickHandler(double x, double y) {
    m_centerH = int(x - m_width / 2);
    m_centerV = int(y - m_height / 2);
    m_rippleWidth = m_rippleHeight = int(3 * m_width);
    // A counter rather than a flag, because presses can overlap: after two quick ones, the first
    // end leaves 1 and animating() stays true.
    ++m_animating;
    emit lookChanged();
    emit rippleStarted();
    QPointer<ButtonMDNS> self(this);
    Platform::scheduler().after(ANIMATION_DELAY, [self] {
        if (self) self->animationEnd();
    });
}

void ButtonMDNS::animationEnd() {
    if (m_animating > 0) --m_animating;
    if (!m_disabledAfterAnimation) m_rippleWidth = m_rippleHeight = 0;
    emit lookChanged();
}
