#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A text that a look shows and an animation writes.
class TextLabel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
public:
    using QObject::QObject;
    QString text() const { return m_text; }
    void setText(const QString& t) {
        if (m_text == t) return;
        m_text = t;
        emit textChanged();
    }
signals:
    void textChanged();

private:
    QString m_text;
};

// Counts a label up from 0 to its value: "0 unit" at once, then MAX_SIZE ticks DURATION ms apart once
// the delay has passed. Started and forgotten; it stops when its label is gone.
class TextAnimation {
public:
    static constexpr int DURATION = 50;
    static constexpr int MAX_SIZE = 16;

    TextAnimation(double value, TextLabel* label, const QString& unit = QString(), int delay = 100);
};
