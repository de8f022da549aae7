#pragma once
#include <QObject>
#include <QString>

// A day header of the ration list: a plain centred label, as wide as the screen.
class RationHeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)
public:
    static constexpr int HEIGHT = 30;
    RationHeader(QString text, QObject* parent) : QObject(parent), m_text(std::move(text)) {}
    QString text() const { return m_text; }
    int height() const { return HEIGHT; }

private:
    QString m_text;
};
