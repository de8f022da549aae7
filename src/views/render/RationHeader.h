#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A day header of the ration list: a plain label as wide as the screen, with the day's kcal beside it
// and, for a day of another year, that year.
class RationHeader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString text READ text CONSTANT FINAL)
    Q_PROPERTY(QString kkalText READ kkalText NOTIFY kkalTextChanged FINAL)
    Q_PROPERTY(QString yearText READ yearText CONSTANT FINAL)
    Q_PROPERTY(int height READ height CONSTANT FINAL)
public:
    static constexpr int HEIGHT = 30;
    RationHeader(QString text, QObject* parent, QString kkalText = {}, QString yearText = {})
        : QObject(parent), m_text(std::move(text)), m_kkal(std::move(kkalText)), m_year(std::move(yearText)) {
    }
    QString text() const { return m_text; }
    QString kkalText() const { return m_kkal; }
    void setKkalText(const QString& v) {
        if (v == m_kkal) return;
        m_kkal = v;
        emit kkalTextChanged();
    }
    QString yearText() const { return m_year; }
    int height() const { return HEIGHT; }

signals:
    void kkalTextChanged();

private:
    QString m_text;
    QString m_kkal;
    QString m_year;
};
