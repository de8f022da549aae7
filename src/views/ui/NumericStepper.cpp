#include "NumericStepper.h"

#include "platform/Platform.h"
#include "utils/TextUtil.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

NumericStepper::NumericStepper(QObject* parent)
    : QObject(parent), m_decBtn(new ButtonMDNS(this)), m_incBtn(new ButtonMDNS(this)) {}

NumericStepper::~NumericStepper() {
    if (m_timer) Platform::scheduler().cancel(m_timer);
}

NumericStepper* NumericStepper::make(QObject* parent, const QString& caption, double min, double max,
                                     double snap, int maxChars, double value) {
    auto* s = new NumericStepper(parent);
    s->setText(caption);
    s->setMinimum(min);
    s->setMaximum(max);
    s->setSnapInterval(snap);
    s->setMaxChars(maxChars);
    s->setValue(value);
    return s;
}

namespace {
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

void NumericStepper::setValue(double v) {
    // Exact: a sign change of zero or a new NaN still shows.
    if (same(m_value, v) && std::signbit(m_value) == std::signbit(v)) return;
    m_value = v;
    emit valueChanged();
}

void NumericStepper::setMinimum(double v) {
    if (same(m_minimum, v)) return;
    m_minimum = v;
    emit boundsChanged();
}

void NumericStepper::setMaximum(double v) {
    if (same(m_maximum, v)) return;
    m_maximum = v;
    emit boundsChanged();
}

void NumericStepper::setSnapInterval(double v) {
    if (same(m_snapInterval, v)) return;
    m_snapInterval = v;
    emit boundsChanged();
}

void NumericStepper::setArg(const QString& v) {
    if (m_arg == v) return;
    m_arg = v;
    emit argChanged();
}

void NumericStepper::setText(const QString& v) {
    if (m_text == v) return;
    m_text = v;
    emit textChanged();
}

void NumericStepper::setMaxChars(int v) {
    if (m_maxChars == v) return;
    m_maxChars = v;
    emit maxCharsChanged();
}

QString NumericStepper::displayText() const {
    return TextUtil::shortest(m_value);
}

double NumericStepper::round(double v) {
    // Large magnitudes have no tenths to round (and ×10 could overflow).
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return v;
    // floor(x + 0.5) is off for x just below a half (0.49999999999999994 + 0.5 == 1.0); the fraction
    // x - floor(x) is exact, so comparing it with a half is not.
    const double x = v * 10;
    double r = std::floor(x);
    if (x - r >= 0.5) r += 1;
    return r / 10;
}

double NumericStepper::leadingNumber(const QString& text) {
    const int n = int(text.size());
    int i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    auto digits = [&] {
        const int from = i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    int count = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        count += digits();
    }
    if (count == 0) return std::numeric_limits<double>::quiet_NaN();
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
        if (digits() > 0) end = i; // an exponent without digits is not part of the number
    }
    QString number = text.mid(start, end - start);
    if (number.startsWith(QLatin1Char('+'))) number.remove(0, 1);
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    if (number.startsWith(QLatin1Char('.'))) number.prepend(QLatin1Char('0'));
    number.replace(QStringLiteral("-."), QStringLiteral("-0."));
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (ok) return v;
    // Too large for a double: the sign decides the infinity.
    return number.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                               : std::numeric_limits<double>::infinity();
}

double NumericStepper::clamp(double v) const {
    // A stepper whose bounds were never set (both 0) has no range to keep.
    if (std::isnan(v) || !(m_minimum < m_maximum)) return v;
    return std::min(std::max(v, m_minimum), m_maximum);
}

void NumericStepper::textEdited(const QString& text) {
    // Text that is not a number leaves the value in force; a number past a bound stops at it.
    m_typed = true;
    const double v = leadingNumber(text);
    if (std::isnan(v)) return;
    setValue(clamp(round(v)));
}

void NumericStepper::commit() {
    const bool typed = m_typed;
    m_typed = false;
    emit committed();
    if (typed) report();
}

void NumericStepper::report() {
    if (updateFunction) updateFunction(m_arg.isEmpty() ? std::nullopt : std::optional<QString>(m_arg));
}

void NumericStepper::keyboardActivating() {
    emit caretToEnd();
}

void NumericStepper::pressInc(double x, double y) {
    press(QStringLiteral("inc"), m_incBtn, x, y);
}
void NumericStepper::pressDec(double x, double y) {
    press(QStringLiteral("dec"), m_decBtn, x, y);
}

void NumericStepper::press(const QString& type, ButtonMDNS* btn, double x, double y) {
    stop();
    m_type = type;
    btn->setDisabledAfterAnimation(true);
    btn->clickHandler(x, y);
    m_interval = m_timerDelay;
    m_timer = Platform::scheduler().every(m_interval, [this] { step(); });
    emit repeatingChanged();
    step();
}

void NumericStepper::step() {
    const Scheduler::Id timer = m_timer;
    m_typed = false; // the step starts from the value in force and reports it
    double v = round(m_value);
    if (m_type == QLatin1String("inc")) {
        if (v != m_maximum) v += m_snapInterval;
    } else {
        if (v != m_minimum) v -= m_snapInterval;
    }
    // A step off the grid or past a bound stops at the bound.
    setValue(clamp(v));
    if (m_interval > 50) {
        m_interval -= TIMER_STEP;
        Platform::scheduler().setInterval(timer, m_interval > 0 ? m_interval : FRAME_MS);
    }
    report();
}

void NumericStepper::stop() {
    if (!m_timer) return;
    Platform::scheduler().cancel(m_timer);
    m_timer = 0;
    for (ButtonMDNS* b : {m_decBtn, m_incBtn}) {
        b->setEnabled(true);
        b->setDisabledAfterAnimation(false);
    }
    emit repeatingChanged();
}

void NumericStepper::release() {
    stop();
}
void NumericStepper::leave() {
    stop();
}
void NumericStepper::pressOutside() {
    stop();
}
