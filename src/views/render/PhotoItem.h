/*
 * Holds a gallery picture's address, fixed at construction, together with its offset from the
 * centre, which can change later. The look follows the movement through centerOffsetChanged, while
 * the address needs no signal.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One picture of the single-item gallery; it fills the gallery area, placed by its centre offset.
class PhotoItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString source READ source CONSTANT FINAL)
    Q_PROPERTY(double centerOffset READ centerOffset NOTIFY centerOffsetChanged FINAL)
public:
    PhotoItem(QString source, QObject* parent = nullptr) : QObject(parent), m_source(std::move(source)) {}
    QString source() const { return m_source; }
    double centerOffset() const { return m_centerOffset; }
    void setCenterOffset(double v) {
        // Setting the same offset again emits nothing, so bindings are not re-evaluated for a
        // picture that has not moved.
        if (v == m_centerOffset) return;
        m_centerOffset = v;
        emit centerOffsetChanged();
    }

signals:
    void centerOffsetChanged();

private:
    QString m_source;
    double m_centerOffset = 0;
};
