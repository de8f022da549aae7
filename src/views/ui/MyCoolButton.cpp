/*
 * Runs the button's ripple and calls its action only once the animation has ended.
 */
#include "MyCoolButton.h"

#include "platform/Platform.h"

#include <QPointer>
#include <cmath>

void MyCoolButton::setSize(double w, double h) {
    m_width = w;
    m_height = h;
}

void MyCoolButton::tap(double x, double y) {
    // The mask takes its size from the first tap and keeps it, even if setSize() changes later.
    if (!m_hasMask) {
        m_hasMask = true;
        m_maskWidth = int(m_width);
        m_maskHeight = int(m_height);
        m_maskRadius = int(m_height / 2);
    }
    m_fillAfterClick = true;
    m_centerH = int(x - m_width / 2);
    m_centerV = int(y - m_height / 2);
    // The radius equals the diagonal, so a tap in any corner still covers the button: 30 by 40
    // gives 100.
    const int d = int(2 * std::hypot(m_width, m_height));
    m_rippleWidth = m_rippleHeight = d;
    ++m_animating;
    emit lookChanged();
    emit rippleStarted();
    QPointer<MyCoolButton> self(this);
    Platform::scheduler().after(ANIMATION_DELAY, [self] {
        if (self) self->animationEnd();
    });
}

void MyCoolButton::animationEnd() {
    if (m_animating > 0) --m_animating;
    m_rippleWidth = m_rippleHeight = 0;
    m_fillAfterClick = false;
    emit lookChanged();
    if (callFunction) callFunction();
}
