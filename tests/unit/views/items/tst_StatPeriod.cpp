#include "TestEnv.h"
#include "model/DayHistory.h"
#include "model/Norms.h"
#include "views/ScreenTable.h"
#include "views/StatView.h"
#include "views/items/StatPeriod.h"

#include <QtTest>
#include <cmath>

namespace {
// The clock of TestEnv stands at 05.03.2026, noon.
const QDate TODAY(2026, 3, 5);

void storeDay(const QDate& d, double kkal, double protaine = 0, double fat = 0, double carbone = 0) {
    PFCTaskVO t = Shared::PFCTaskSO();
    PFCVO day(kkal, protaine, fat, carbone, d.toString(QStringLiteral("dd.MM")));
    day.year = d.year();
    t.pfc.append(day);
    Shared::PFCTaskSO(t);
}
void storeWater(const QDate& d, int drunk) {
    GameVO g = Shared::GameSO();
    WaterTaskVO w(250, drunk, 1800, d.toString(QStringLiteral("dd.MM")));
    w.year = d.year();
    g.waterTasks.append(w);
    Shared::GameSO(g);
}
void setCalorieNorm(int kkal) {
    const Norms::Grams g = Norms::grams(kkal, 20, 30, 50);
    Shared::FPCConfigSO(FPCConfigVO(FPCConfigVO::STANDART, kkal, g.fat, 20, g.protein, 30, g.carbs, 50));
}
int recordedIn(const QList<double>& values) {
    return int(std::count_if(values.begin(), values.end(), [](double v) { return !DayHistory::isEmpty(v); }));
}
} // namespace

class tst_StatPeriod : public QObject {
    Q_OBJECT
private slots:
    void init() { Settings::setScreen(360, 640); }

    // A day with nothing recorded is empty (no bar), never a day of zero intake; a day that was recorded
    // with 0 kcal still is one.
    void emptyDaysStayEmpty() {
        TestEnv env;
        setCalorieNorm(2000);
        storeDay(TODAY.addDays(-3), 1500);
        storeDay(TODAY, 0);
        StatPeriod p;
        p.load();
        QCOMPARE(p.values().size(), 30);
        QCOMPARE(p.levels().size(), 30);
        for (int i = 0; i < 30; ++i) {
            const bool recorded = i == 26 || i == 29;
            QCOMPARE(DayHistory::isEmpty(p.values()[i]), !recorded);
            QCOMPARE(p.levels()[i].toDouble() < 0, !recorded);
        }
        QCOMPARE(p.values()[26], 1500.0);
        QCOMPARE(p.levels()[29].toDouble(), 0.0);
        // The average is over the two recorded days, not over thirty.
        QCOMPARE(p.summary().recorded, 2);
        QCOMPARE(p.summary().average, 750.0);
        QCOMPARE(p.firstDate(), QStringLiteral("04.02.2026"));
        QCOMPARE(p.lastDate(), QStringLiteral("05.03.2026"));
    }

    // Day keys hold no year: a December of last year is in the year's view but not in the month's, and
    // the December before that is in neither.
    void daysAreTakenByTheirYear_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("recorded");
        QTest::newRow("30 days") << 30 << 1;
        QTest::newRow("90 days") << 90 << 2;
        QTest::newRow("a year") << 365 << 3;
    }
    void daysAreTakenByTheirYear() {
        QFETCH(int, days);
        QFETCH(int, recorded);
        TestEnv env;
        storeDay(QDate(2024, 12, 10), 1000);
        storeDay(QDate(2025, 3, 4), 1000); // 366 days back: just outside the year
        storeDay(QDate(2025, 3, 6), 1000); // 364 days back
        storeDay(QDate(2025, 12, 10), 1000);
        storeDay(QDate(2026, 3, 1), 1000);
        StatPeriod p;
        p.load();
        p.choosePeriod(days);
        QCOMPARE(p.days(), days);
        QCOMPARE(p.values().size(), days);
        QCOMPARE(recordedIn(p.values()), recorded);
        QCOMPARE(p.summary().recorded, recorded);
    }

    // Within ±10 % of the norm, both edges included.
    void daysWithinTenPercent_data() {
        QTest::addColumn<QList<double>>("kkal");
        QTest::addColumn<int>("within");
        QTest::newRow("the edges count") << QList<double>{1800, 2200, 2000} << 3;
        QTest::newRow("just past the edges") << QList<double>{1799, 2201} << 0;
        QTest::newRow("far off and on the norm") << QList<double>{40, 5000, 1999.5} << 1;
    }
    void daysWithinTenPercent() {
        QFETCH(QList<double>, kkal);
        QFETCH(int, within);
        TestEnv env;
        setCalorieNorm(2000);
        for (int i = 0; i < kkal.size(); ++i)
            storeDay(TODAY.addDays(-i), kkal[i]);
        StatPeriod p;
        p.load();
        QCOMPARE(p.norm(), 2000.0);
        QCOMPARE(p.summary().withinNorm, within);
        QCOMPARE(p.withinText().startsWith(QStringLiteral("В пределах ±10 % от нормы: %1 ").arg(within)),
                 true);
    }

    // Each measure reads its own values against its own norm: the configured grams for the three
    // nutrients, the water norm of the stored user for water.
    void eachMeasureHasItsOwnValuesAndNorm_data() {
        QTest::addColumn<QString>("measure");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("norm");
        // 2000 kcal at 20/30/50: 44 g fat, 150 g protein, 250 g carbohydrate; 56 kg at 1.1: 2132 ml.
        QTest::newRow("calories") << "kkal" << 1900.0 << 2000.0;
        QTest::newRow("fat") << "fat" << 60.0 << 44.0;
        QTest::newRow("protein") << "protaine" << 120.0 << 150.0;
        QTest::newRow("carbohydrate") << "carbone" << 230.0 << 250.0;
        QTest::newRow("water") << "water" << 1750.0 << 2132.0;
    }
    void eachMeasureHasItsOwnValuesAndNorm() {
        QFETCH(QString, measure);
        QFETCH(double, value);
        QFETCH(double, norm);
        TestEnv env;
        setCalorieNorm(2000);
        storeDay(TODAY.addDays(-1), 1900, 120, 60, 230);
        storeWater(TODAY.addDays(-2), 1750);
        StatPeriod p;
        p.load();
        p.chooseMeasure(measure);
        QCOMPARE(p.measure(), measure);
        QCOMPARE(p.norm(), norm);
        QCOMPARE(recordedIn(p.values()), 1);
        QCOMPARE(p.values()[measure == QLatin1String("water") ? 27 : 28], value);
        // The bar and the norm line share one scale, which leaves room above the higher of the two.
        const double top = std::max(value, norm) * 1.1;
        QVERIFY(std::fabs(p.normLevel() - norm / top) < 1e-12);
        const int at = measure == QLatin1String("water") ? 27 : 28;
        QVERIFY(std::fabs(p.levels()[at].toDouble() - value / top) < 1e-12);
        QCOMPARE(QColor(p.color()),
                 QColor::fromRgb(measure == QLatin1String("water") ? Settings::WATER_WIDGET_COLOR
                                                                   : Settings::FPC_WIDGET_COLOR));
    }

    void noRecordsSaySo() {
        TestEnv env;
        StatPeriod p;
        p.load();
        QCOMPARE(p.summary().recorded, 0);
        QCOMPARE(p.averageText(), QStringLiteral("Нет записей за этот период"));
        QVERIFY(p.withinText().isEmpty());
        for (const QVariant& l : p.levels())
            QCOMPARE(l.toDouble(), -1.0);
    }

    void averageTextCountsRecordedDays() {
        TestEnv env;
        setCalorieNorm(2000);
        storeDay(TODAY, 1001);
        storeDay(TODAY.addDays(-1), 1000);
        StatPeriod p;
        p.load();
        // 1000.5 cut to a whole number.
        QCOMPARE(p.averageText(), QStringLiteral("В среднем за день: 1000 ккал (2 дня с записями)"));
        QCOMPARE(p.normText(), QStringLiteral("Норма: 2000 ккал"));
    }

    // Only the offered periods and measures are taken.
    void unknownChoicesChangeNothing() {
        TestEnv env;
        StatPeriod p;
        p.load();
        p.choosePeriod(45);
        p.chooseMeasure(QStringLiteral("salt"));
        QCOMPARE(p.days(), 30);
        QCOMPARE(p.measure(), QStringLiteral("kkal"));
        QCOMPARE(p.values().size(), 30);
    }

    // The statistics screen fills its period view when it opens; its own seven-day charts are untouched.
    void theScreenLoadsItsPeriodView() {
        TestEnv env;
        storeDay(TODAY, 1200);
        auto* view = qobject_cast<StatView*>(ScreenTable::push(Settings::STAT_VIEW));
        QVERIFY(view);
        QCOMPARE(view->period()->values().size(), 30);
        QCOMPARE(view->period()->values().last(), 1200.0);
    }

    void movingAverageSkipsEmptyDays() {
        const double e = NAN;
        const QList<double> avg = DayHistory::movingAverage({e, 70, e, 72, 74, e, e, e, e, e, e, e, 80}, 7);
        QVERIFY(DayHistory::isEmpty(avg[0]));
        QCOMPARE(avg[1], 70.0);
        QCOMPARE(avg[2], 70.0);
        QCOMPARE(avg[4], 72.0);
        QCOMPARE(avg[7], 72.0);  // 70, 72 and 74 in the seven days back
        QCOMPARE(avg[8], 73.0);  // 72 and 74
        QCOMPARE(avg[10], 74.0); // only 74 left
        QVERIFY(DayHistory::isEmpty(avg[11]));
        QCOMPARE(avg[12], 80.0);
    }
};

QTEST_GUILESS_MAIN(tst_StatPeriod)
#include "tst_StatPeriod.moc"
