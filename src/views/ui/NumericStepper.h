#pragma once
#include "ButtonMDNS.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// Takes a number from the user: a field with the value, a caption and two arrow areas. A press on an
// arrow steps at once and, while held, again at a rising pace; every arrow step is reported through
// updateFunction, typing never is; a commit of typed text (Enter, focus leaving, a screen's button) is
// reported the same way, so values derived from this one follow what was typed.
class NumericStepper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY boundsChanged FINAL)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY boundsChanged FINAL)
    Q_PROPERTY(double snapInterval READ snapInterval WRITE setSnapInterval NOTIFY boundsChanged FINAL)
    Q_PROPERTY(int maxChars READ maxChars WRITE setMaxChars NOTIFY maxCharsChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString arg READ arg WRITE setArg NOTIFY argChanged FINAL)
    Q_PROPERTY(QString displayText READ displayText NOTIFY valueChanged FINAL)
    Q_PROPERTY(bool repeating READ repeating NOTIFY repeatingChanged FINAL)
    Q_PROPERTY(ButtonMDNS* decBtn READ decBtn CONSTANT FINAL)
    Q_PROPERTY(ButtonMDNS* incBtn READ incBtn CONSTANT FINAL)
public:
    static constexpr int TIMER_DELAY = 400;
    static constexpr int TIMER_STEP = 100;
    // Once the pace is down to 0 ms the repeat runs once a display frame.
    static constexpr int FRAME_MS = 16;

    explicit NumericStepper(QObject* parent = nullptr);
    ~NumericStepper() override;
    // A form's stepper in one go: caption, bounds, snap, field width in characters, start value.
    static NumericStepper* make(QObject* parent, const QString& caption, double min, double max, double snap,
                                int maxChars, double value);

    std::function<void(std::optional<QString>)> updateFunction;

    double value() const { return m_value; }
    void setValue(double v);
    double minimum() const { return m_minimum; }
    void setMinimum(double v);
    double maximum() const { return m_maximum; }
    void setMaximum(double v);
    double snapInterval() const { return m_snapInterval; }
    void setSnapInterval(double v);
    QString arg() const { return m_arg; }
    void setArg(const QString& v);
    QString text() const { return m_text; }
    void setText(const QString& v);
    int maxChars() const { return m_maxChars; }
    void setMaxChars(int v);
    QString displayText() const;
    bool repeating() const { return m_timer != 0; }
    QString type() const { return m_type; }

    ButtonMDNS* decBtn() const { return m_decBtn; }
    ButtonMDNS* incBtn() const { return m_incBtn; }

    Q_INVOKABLE void pressInc(double x = 0, double y = 0);
    Q_INVOKABLE void pressDec(double x = 0, double y = 0);
    // Release on an arrow, the pointer leaving it, a press outside an arrow or outside the control.
    Q_INVOKABLE void release();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void pressOutside();
    Q_INVOKABLE void textEdited(const QString& text);
    // Ends an edit: the field shows the value in force and, when text was typed since the last step or
    // commit, updateFunction runs as after a step. Screens commit their steppers before they use them.
    Q_INVOKABLE void commit();
    bool typed() const { return m_typed; }
    Q_INVOKABLE void keyboardActivating();

    // One decimal, a half going toward +∞ (1.25 → 1.3, −2.25 → −2.2).
    static double round(double v);
    // The decimal number a text begins with (blanks, sign, digits, fraction, exponent); NaN when none.
    static double leadingNumber(const QString& text);
    // v kept inside [minimum, maximum] when the stepper has a range.
    double clamp(double v) const;

signals:
    void valueChanged();
    void boundsChanged();
    void maxCharsChanged();
    void textChanged();
    void argChanged();
    void repeatingChanged();
    // The look puts the caret at the end of the field's text.
    void caretToEnd();
    // The look drops the typed text and shows displayText.
    void committed();

private:
    void press(const QString& type, ButtonMDNS* btn, double x, double y);
    void step();
    void stop();
    void report();

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_snapInterval = 0;
    int m_maxChars = 3;
    QString m_text;
    QString m_arg;
    QString m_type;
    bool m_typed = false; // text typed since the last step or commit
    int m_timerDelay = TIMER_DELAY;
    int m_interval = 0;
    Scheduler::Id m_timer = 0;
    ButtonMDNS* m_decBtn;
    ButtonMDNS* m_incBtn;
};
