#pragma once
#include "PeriodView.h"

#include <QList>

// The weight over a longer period: the recorded days, their 7-day moving average and the change
// since the period began. Shown under the statistics and under the profile.
class WeightChart : public PeriodView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens that show it")
    // Per day, oldest first, as a share of the scale from its bottom (0 … 1), or −1 where there is none.
    Q_PROPERTY(QVariantList levels READ levels NOTIFY changed)
    Q_PROPERTY(QVariantList averageLevels READ averageLevels NOTIFY changed)
    Q_PROPERTY(QString topText READ topText NOTIFY changed)
    Q_PROPERTY(QString bottomText READ bottomText NOTIFY changed)
    Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
    Q_PROPERTY(bool hasRecords READ hasRecords NOTIFY changed)
public:
    using PeriodView::PeriodView;
    void load() override;

    const QList<double>& values() const { return m_values; }
    const QList<double>& average() const { return m_average; }
    // Kilograms gained (negative: lost) since the period began; 0 without records.
    int change() const { return m_change; }
    QVariantList levels() const { return m_levels; }
    QVariantList averageLevels() const { return m_averageLevels; }
    QString topText() const { return m_topText; }
    QString bottomText() const { return m_bottomText; }
    QString changeText() const { return m_changeText; }
    bool hasRecords() const { return m_hasRecords; }

    // Fixed greens that read on a light and on a dark card alike.
    static constexpr quint32 AVERAGE_COLOR = 0x7CB342;
    static constexpr quint32 DOT_COLOR = 0x558B2F;
    static constexpr double DOT = 6;

protected:
    void draw() override;

private:
    QList<double> m_values, m_average;
    int m_change = 0;
    bool m_hasRecords = false;
    QVariantList m_levels, m_averageLevels;
    QString m_topText, m_bottomText, m_changeText;
};
