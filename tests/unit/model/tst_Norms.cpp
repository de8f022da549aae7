/*
 * Pins the arithmetic that turns body data into daily calories, water and grams of fat, protein
 * and carbs. The calorie numbers form a chain: basal × activity is cut to whole kcal, that number
 * is split by percents, and each share is divided by 9 kcal per gram for fat or 4 for protein and
 * carbs, then cut again. A saved config can replace the result of that chain, which targetsInForce
 * covers.
 */
#include "model/Norms.h"
#include "utils/Shared.h"

#include <QtTest>

class tst_Norms : public QObject {
    Q_OBJECT
private slots:
    void calorieBaseAndStandardSplit_data() {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("age");
        QTest::addColumn<double>("activity");
        QTest::addColumn<double>("basal");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("fat");
        QTest::addColumn<int>("protein");
        QTest::addColumn<int>("carbs");
        // 1372.1 × 1.1 = 1509.31 is cut to 1509; then 20% / 9 = 33.5, 30% / 4 = 113.2 and 50% / 4
        // = 188.6 are cut to 33, 113 and 188.
        QTest::newRow("defaults") << "female" << 56 << 165 << 25.0 << 1.1 << 1372.1 << 1509 << 33 << 113
                                  << 188;
        // 1858 × 1.55 is 2879.9: truncated, never rounded up to 2880.
        QTest::newRow("male 80/180/30")
            << "male" << 80 << 180 << 30.0 << 1.55 << 1858.0 << 2879 << 63 << 215 << 359;
        // Anything but "male" counts as female.
        QTest::newRow("empty gender") << "" << 56 << 165 << 25.0 << 1.1 << 1372.1 << 1509 << 33 << 113 << 188;
    }
    void calorieBaseAndStandardSplit() {
        QFETCH(QString, gender);
        QFETCH(int, weight);
        QFETCH(int, height);
        QFETCH(double, age);
        QFETCH(double, activity);
        QFETCH(double, basal);
        QFETCH(int, k);
        QFETCH(int, fat);
        QFETCH(int, protein);
        QFETCH(int, carbs);
        // The basal value stays fractional, so it is compared within a tolerance; the later
        // results are whole numbers and must match exactly.
        QVERIFY(qAbs(Norms::basal(weight, height, age, gender) - basal) < 1e-9);
        QCOMPARE(Norms::calorieBase(weight, height, age, gender, activity), k);
        const Norms::Targets t = Norms::standard(k);
        QCOMPARE(t.kkal, k);
        QCOMPARE(t.fat, fat);
        QCOMPARE(t.protein, protein);
        QCOMPARE(t.carbs, carbs);
        // The STANDART preset's percents give the same grams.
        const Norms::Grams g = Norms::grams(k, 20, 30, 50);
        QCOMPARE(g.fat, fat);
        QCOMPARE(g.protein, protein);
        QCOMPARE(g.carbs, carbs);
    }

    void waterNorm_data() {
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("activity");
        QTest::addColumn<int>("ml");
        QTest::newRow("56 kg, 1.1") << 56 << 1.1 << 2132;
        // Activity is no plain multiplier of the norm: 1.375 is 1.25 times 1.1, yet the result
        // goes from 2132 to 2190 and not to 2665.
        QTest::newRow("56 kg, 1.375") << 56 << 1.375 << 2190;
        QTest::newRow("56 kg, 1.55") << 56 << 1.55 << 2227;
        QTest::newRow("56 kg, 1.725") << 56 << 1.725 << 2264;
        QTest::newRow("80 kg, 1.55") << 80 << 1.55 << 2930;
        // A weight of 0 still gives the 500 ml part.
        QTest::newRow("0 kg, 1.1") << 0 << 1.1 << 561;
    }
    void waterNorm() {
        QFETCH(int, weight);
        QFETCH(double, activity);
        QFETCH(int, ml);
        QCOMPARE(Norms::waterNorm(weight, activity), ml);
    }

    void presetGrams_data() {
        QTest::addColumn<int>("kcal");
        QTest::addColumn<double>("fatP");
        QTest::addColumn<double>("protP");
        QTest::addColumn<double>("carbP");
        QTest::addColumn<int>("fat");
        QTest::addColumn<int>("protein");
        QTest::addColumn<int>("carbs");
        // k × 0.8 = 1207.2 shows on the panel; its whole part is what the grams use.
        QTest::newRow("SLIMMING") << 1207 << 30.0 << 30.0 << 40.0 << 40 << 90 << 120;
        QTest::newRow("GROWFAT") << 1207 << 20.0 << 50.0 << 30.0 << 26 << 150 << 90;
        // A typed fractional percent enters the grams as it is.
        QTest::newRow("fractional percent") << 1000 << 20.5 << 30.0 << 49.5 << 22 << 75 << 123;
    }
    void presetGrams() {
        QFETCH(int, kcal);
        QFETCH(double, fatP);
        QFETCH(double, protP);
        QFETCH(double, carbP);
        QFETCH(int, fat);
        QFETCH(int, protein);
        QFETCH(int, carbs);
        // In the fractional row the carbs tell the difference: 49.5% of 1000 kcal is 123.75 g, cut
        // to 123, while a percent cut to 49 would give 122.
        const Norms::Grams g = Norms::grams(kcal, fatP, protP, carbP);
        QCOMPARE(g.fat, fat);
        QCOMPARE(g.protein, protein);
        QCOMPARE(g.carbs, carbs);
    }

    void slimmingKcalKeepsItsFraction() {
        const int k = Norms::calorieBase(GameVO());
        QCOMPARE(k, 1509);
        // The product is a double, so the fraction survives here; cutToInt is what drops it,
        // giving the 1207 that the preset rows start from.
        QCOMPARE(k * 0.8, 1207.2);
        QCOMPARE(Shared::cutToInt(k * 0.8), 1207);
    }

    void targetsInForce_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("kkal");
        QTest::addColumn<int>("expectKkal");
        QTest::addColumn<int>("expectFat");
        // STANDART with 0 kcal falls to the norm computed for a default GameVO, 1509 kcal and 33 g
        // of fat, so the 40 g held in the config is not used.
        QTest::newRow("never saved") << FPCConfigVO::STANDART << 0 << 1509 << 33;
        QTest::newRow("saved preset") << FPCConfigVO::SLIMMING << 1207 << 1207 << 40;
        // Saved grams are taken as they are: 30% of 2000 kcal would be 66 g of fat, but the stored
        // 40 is returned.
        QTest::newRow("saved manual") << FPCConfigVO::MANUAL << 2000 << 2000 << 40;
        // An empty type makes the computed norm apply even though the config holds 2000 kcal.
        QTest::newRow("empty type") << QString() << 2000 << 1509 << 33;
    }
    void targetsInForce() {
        QFETCH(QString, type);
        QFETCH(int, kkal);
        QFETCH(int, expectKkal);
        QFETCH(int, expectFat);
        const FPCConfigVO c(type, kkal, 40, 30, 90, 30, 120, 40);
        const Norms::Targets t = Norms::daily(GameVO(), c);
        QCOMPARE(t.kkal, expectKkal);
        QCOMPARE(t.fat, expectFat);
    }
};

QTEST_GUILESS_MAIN(tst_Norms)
#include "tst_Norms.moc"
