#pragma once
#include "utils/Drawing.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <algorithm>

// A view over one of the longer periods (30 days, 90 days, a year) that reads its days again when the
// period changes.
class PeriodView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the period views")
    Q_PROPERTY(int days READ days NOTIFY changed)
    // Where the period in force stands among the periods offered.
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY changed)
    Q_PROPERTY(QVariantList periods READ periods CONSTANT)
    Q_PROPERTY(QStringList periodTitles READ periodTitles CONSTANT)
    Q_PROPERTY(QString firstDate READ firstDate NOTIFY changed)
    Q_PROPERTY(QString lastDate READ lastDate NOTIFY changed)
    // The chart, drawn for the size the look gives it: hundreds of days are one surface, not an item each.
    Q_PROPERTY(QObject* plot READ plotObject CONSTANT)
public:
    explicit PeriodView(QObject* parent = nullptr);
    // Reads the chosen period's days from the store, then draws them.
    virtual void load() = 0;
    Q_INVOKABLE void choosePeriod(int days);
    Q_INVOKABLE void setPlotSize(double width, double height);

    Drawing* plot() const { return m_plot; }
    QObject* plotObject() const { return m_plot; }

    int days() const { return m_days; }
    QVariantList periods() const;
    int periodIndex() const { return int(periods().indexOf(QVariant(m_days))); }
    QStringList periodTitles() const;
    QString firstDate() const { return m_firstDate; }
    QString lastDate() const { return m_lastDate; }

signals:
    void changed();

protected:
    // Sets the dates at both ends of the period that ends `today`.
    void setEnds(const QDate& today);
    // Draws the loaded days on the plot (nothing while the look has not given a size).
    virtual void draw() = 0;
    double plotWidth() const { return m_width; }
    double plotHeight() const { return m_height; }
    // x of the middle of day i of n.
    double dayX(qsizetype i, qsizetype n) const {
        return (double(i) + 0.5) * m_width / double(std::max<qsizetype>(1, n));
    }

private:
    Drawing* m_plot;
    double m_width = 0, m_height = 0;
    int m_days = 30;
    QString m_firstDate, m_lastDate;
};
