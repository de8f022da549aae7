/*
 * Turns a tap into a timed ripple followed by an action. A tap sets the filled look and the
 * ripple's size, then the scheduler calls animationEnd, which restores the look unless the button
 * is to stay filled, and runs clickFunction. Enabling or disabling writes the same look fields
 * directly.
 */
#include "RippleButton.h"

#include "SkinSettings.h"
#include "platform/Platform.h"

#include <QPointer>
#include <cmath>

RippleButton::RippleButton(bool labelColours, QObject* parent)
    : QObject(parent), m_labelColours(labelColours), m_textEnabledColor(int(SkinSettings::MAIN_COLOR)),
      m_labelColor(m_textEnabledColor) {}

void RippleButton::setText(const QString& t) {
    if (m_text == t) return;
    m_text = t;
    emit textChanged();
}

void RippleButton::setParam(const QString& p) {
    if (m_param == p) return;
    m_param = p;
    emit paramChanged();
}

void RippleButton::setDisabledAfterAnimation(bool v) {
    if (m_disabledAfterAnimation == v) return;
    m_disabledAfterAnimation = v;
    emit disabledAfterAnimationChanged();
}

void RippleButton::setRipple(int w, int h) {
    m_rippleWidth = w;
    m_rippleHeight = h;
}

void RippleButton::setEnabled(bool v) {
    const bool changed = m_enabled != v;
    m_enabled = v;
    m_bgVisible = !v;
    if (v) {
        setRipple(0, 0);
        if (m_labelColours) m_labelColor = m_textEnabledColor;
    } else {
        // Twice the width covers the button from wherever the ripple sits.
        setRipple(int(2 * m_width), int(2 * m_width));
        if (m_labelColours) m_labelColor = TEXT_DISABLED_COLOR;
    }
    emit lookChanged();
    // The look is announced even when the flag didn't change, because enabling an enabled button
    // also clears a fill left by disabledAfterAnimation.
    if (changed) emit enabledChanged();
}

void RippleButton::setSize(double w, double h) {
    if (w == m_width && h == m_height) return;
    m_width = w;
    m_height = h;
    // A button disabled before its look had a size gets its cover once the size is known.
    if (!m_enabled) {
        setRipple(int(2 * w), int(2 * w));
        emit lookChanged();
    }
}

void RippleButton::tap(double x, double y) {
    if (!m_enabled) return;
    if (m_labelColours) m_labelColor = TEXT_DISABLED_COLOR;
    m_bgVisible = true;
    // Offset from the button's middle: a touch at x 10 on a width of 100 gives -40.
    m_centerH = int(x - m_width / 2);
    m_centerV = int(y - m_height / 2);
    // Wide enough to cover the button from any touch point.
    const int d = int(2 * std::hypot(m_width, m_height));
    // A 30 by 40 button has a diagonal of 50, so d is 100.
    setRipple(d, d);
    ++m_animating;
    emit lookChanged();
    emit rippleStarted();
    // The button may be destroyed before the delay ends; the guarded pointer then turns the
    // callback into a no-op.
    QPointer<RippleButton> self(this);
    Platform::scheduler().after(ANIMATION_DELAY, [self] {
        if (self) self->animationEnd();
    });
}

void RippleButton::animationEnd() {
    if (m_animating > 0) --m_animating;
    if (!m_disabledAfterAnimation) {
        if (m_labelColours) m_labelColor = m_textEnabledColor;
        setRipple(0, 0);
        m_bgVisible = false;
    }
    emit lookChanged();
    // Runs last, so a setEnabled call made by the action isn't overwritten here.
    if (clickFunction) clickFunction(m_param.isEmpty() ? std::nullopt : std::optional<QString>(m_param));
}
