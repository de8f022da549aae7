/*
 * Keeps a list of drawing commands, plus a rotation and a position, for a reader to replay or
 * check. The drawing calls go through push, which appends one command and emits changed. Clearing
 * empties the list but leaves rotation and position as they were.
 */
#pragma once
#include "utils/Surface.h"

#include <QObject>
#include <QVector>
#include <QtQml/qqmlregistration.h>

// A surface that records what was drawn on it since the last clear; the UI paints the record,
// tests read it.
class Drawing : public QObject, public Surface {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(double rotation READ rotation NOTIFY changed FINAL)
    Q_PROPERTY(double x READ x NOTIFY changed FINAL)
    Q_PROPERTY(double y READ y NOTIFY changed FINAL)
public:
    struct Command {
        enum Op { LineStyle, MoveTo, LineTo, CurveTo } op;
        // The meaning of a to d depends on op: LineStyle has its width in a, MoveTo and LineTo
        // their point in a and b, CurveTo its control point in a and b and its end point in c and
        // d.
        double a = 0, b = 0, c = 0, d = 0;
        quint32 color = 0;
    };
    explicit Drawing(QObject* parent = nullptr) : QObject(parent) {}

    void clear() override {
        m_commands.clear();
        ++m_clears;
        emit changed();
    }
    void lineStyle(double width, quint32 color) override { push({Command::LineStyle, width, 0, 0, 0, color}); }
    void moveTo(double x, double y) override { push({Command::MoveTo, x, y}); }
    void lineTo(double x, double y) override { push({Command::LineTo, x, y}); }
    void curveTo(double cx, double cy, double x, double y) override { push({Command::CurveTo, cx, cy, x, y}); }
    double rotation() const override { return m_rotation; }
    void setRotation(double degrees) override {
        m_rotation = degrees;
        emit changed();
    }
    double x() const override { return m_x; }
    double y() const override { return m_y; }
    // Both coordinates are stored before the one signal, so a slot never sees a new x with an old
    // y.
    void setPosition(double x, double y) override {
        m_x = x;
        m_y = y;
        emit changed();
    }

    const QVector<Command>& commands() const { return m_commands; }
    int clears() const { return m_clears; }

signals:
    void changed();

private:
    void push(Command c) {
        m_commands.append(c);
        emit changed();
    }
    QVector<Command> m_commands;
    double m_rotation = 0, m_x = 0, m_y = 0;
    int m_clears = 0;
};
