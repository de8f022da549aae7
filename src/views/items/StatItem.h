#pragma once
#include "utils/Drawing.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One chart of the statistics art: seven day columns (a marker and a date each), the curve surface, the
// goal bar and the two scale labels. The screen fills it; the look only places what it holds.
class StatGroup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QColor color READ color NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList lineX READ lineX NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList ballY READ ballY NOTIFY changed FINAL)
    Q_PROPERTY(QStringList dates READ dates NOTIFY changed FINAL)
    // Per column: true for a day still to come (the look tells those apart from recorded days).
    Q_PROPERTY(QVariantList coming READ coming NOTIFY changed FINAL)
    Q_PROPERTY(Drawing* pathHolder READ pathHolder CONSTANT FINAL)
    // Pixels the look has above the zero line, and pixels per chart unit there, so the week fills it.
    Q_PROPERTY(double room READ room WRITE setRoom NOTIFY changed FINAL)
    Q_PROPERTY(double unitPx READ unitPx NOTIFY changed FINAL)
    Q_PROPERTY(double goalX READ goalX NOTIFY changed FINAL)
    Q_PROPERTY(double goalWidth READ goalWidth NOTIFY changed FINAL)
    Q_PROPERTY(QString maxText READ maxText NOTIFY changed FINAL)
    Q_PROPERTY(QString mediumText READ mediumText NOTIFY changed FINAL)
public:
    explicit StatGroup(QObject* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(quint32 rgb);
    // x of each column ("line0" … "line6").
    QVariantList lineX() const { return m_lineX; }
    void setLineX(const QVariantList& xs);
    // y of each column's marker ("ball") and its date text.
    QVariantList ballY() const { return m_ballY; }
    QStringList dates() const { return m_dates; }
    void setColumns(const QVariantList& ballY, const QStringList& dates);
    QVariantList coming() const { return m_coming; }
    void setComing(const QVariantList& coming);

    Drawing* pathHolder() const { return m_pathHolder; }
    double room() const { return m_room; }
    void setRoom(double px);
    // How many chart units above the zero line the week reaches (markers, curve and norm alike).
    double span() const { return m_span; }
    void setSpan(double units);
    // The room over the span: the chart's units keep their meaning, only their size on screen follows
    // the week; 1 until the look has said how much room it has.
    double unitPx() const;

    double goalX() const { return m_goalX; }
    double goalWidth() const { return m_goalWidth; }
    void setGoal(double x, double lineWidth);

    QString maxText() const { return m_maxText; }
    QString mediumText() const { return m_mediumText; }
    void setLabels(const QString& max, const QString& medium);

signals:
    void changed();

private:
    QColor m_color;
    QVariantList m_lineX;
    QVariantList m_ballY;
    QStringList m_dates;
    QVariantList m_coming;
    Drawing* m_pathHolder;
    double m_room = 0;
    double m_span = 0;
    double m_goalX = 0;
    double m_goalWidth = 0;
    QString m_maxText;
    QString m_mediumText;
};

// The statistics art: the calorie chart gr0 and the water chart gr1.
class StatItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(StatGroup* gr0 READ gr0 CONSTANT FINAL)
    Q_PROPERTY(StatGroup* gr1 READ gr1 CONSTANT FINAL)
public:
    explicit StatItem(QObject* parent = nullptr);
    StatGroup* gr0() const { return m_gr0; }
    StatGroup* gr1() const { return m_gr1; }

private:
    StatGroup* m_gr0;
    StatGroup* m_gr1;
};
