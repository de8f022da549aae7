/*
 * Checks the panel where body data, activity and a calorie plan are set, and what each action
 * writes. Panel builds a ProfileView on the current stores, so anything a test needs stored must
 * be written before it. Presses and steps then go through the view's own controls, and the results
 * are read from Shared::GameSO(), Shared::FPCConfigSO() and Settings::maxDrunk(). Body and
 * activity changes recompute a preset plan, while MANUAL keeps its numbers. The expected values
 * follow from the starting body of 56 kg, 165 cm and 25 years, female, with factor 1.1.
 */
#include "Message.h"
#include "TestEnv.h"
#include "model/Norms.h"
#include "views/Navigator.h"
#include "views/ProfilePre.h"
#include "views/ScreenTable.h"
#include "views/TrackerView.h"
#include "views/items/PFCWidget.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>

// Needed for the stored column in presets_data, which carries a whole config through a QVariant.
Q_DECLARE_METATYPE(FPCConfigVO)

char* toString(const FPCConfigVO& c) {
    return qstrdup(QStringLiteral("%1 %2 kcal, fat %3 g %4%, protein %5 g %6%, carbohydrate %7 g %8%")
                       .arg(c.type)
                       .arg(c.kkal)
                       .arg(c.fat)
                       .arg(c.fatProc)
                       .arg(c.protaine)
                       .arg(c.protaineProc)
                       .arg(c.carbs)
                       .arg(c.carbsProc)
                       .toUtf8()
                       .constData());
}

namespace {
// The panel opened on the current store, driven as a finger would.
struct Panel {
    // created() fills the steppers and buttons from the stores, so a config or body stored after
    // this point would not be what the panel opened with.
    explicit Panel(TestEnv& env) : env(env) { v.created(); }
    void press(ButtonMD* b) {
        b->tap(2, 2);
        env.clock.advance(300);
    }
    // Press and release with no clock time between them give exactly one step; a hold would start
    // to repeat.
    void step(NumericStepper* s, bool up = true) {
        if (up)
            s->pressInc();
        else
            s->pressDec();
        s->release();
    }
    // The order is fat, protein, carbohydrate, as in the rebalancing rows.
    QList<double> percents() const { return {v.myFat->value(), v.myProt->value(), v.myCarb->value()}; }
    TestEnv& env;
    ProfileView v;
};

void storeConfig(const FPCConfigVO& c) {
    Shared::FPCConfigSO(c);
}
} // namespace

// Expected configs list type, kcal, then grams and percent for fat, protein and carbohydrate.
// Grams are cut down, not rounded: 20% of 1509 kcal is 301.8, and divided by 9 that is 33.5,
// stored as 33.
class tst_ProfileView : public QObject {
    Q_OBJECT
private slots:
    void openingShowsStoredValuesAndStoresNothing() {
        TestEnv env;
        GameVO g = Shared::GameSO();
        g.addUserParam(70, 175, 40, QStringLiteral("male"), GameVO::ACTIVITY_3);
        // Must come before the Panel, which reads the body when it is created.
        Shared::GameSO(g);
        // A kcal step once stored under the preset; opening shows the preset again but keeps the record.
        const FPCConfigVO stored(FPCConfigVO::SLIMMING, 1500, 50, 30, 112, 30, 150, 40);
        storeConfig(stored);
        Panel p(env);
        QCOMPARE(p.v.myWeight->value(), 70.0);
        QCOMPARE(p.v.myHeight->value(), 175.0);
        QCOMPARE(p.v.myAge->value(), 40.0);
        // A disabled button marks the option in force, so exactly one in each group is off.
        QVERIFY(!p.v.male->enabled() && p.v.female->enabled());
        QVERIFY(p.v.btn00->enabled() && p.v.btn01->enabled() && !p.v.btn02->enabled() &&
                p.v.btn03->enabled());
        QVERIFY(p.v.btn10->enabled() && !p.v.btn11->enabled() && p.v.btn12->enabled() &&
                p.v.btn13->enabled());
        // k = (66 + 959 + 875 − 272) × 1.55 = 2523.4 → 2523; × 0.8 keeps its fraction on the panel.
        QCOMPARE(p.v.myKKal->value(), 2523 * 0.8);
        QCOMPARE(p.percents(), (QList<double>{30, 30, 40}));
        // Time and a reload give any delayed write the chance to show itself. The panel displays
        // 2018.4 kcal, yet the record must still say 1500.
        env.clock.advance(5000);
        env.reopenStores();
        QCOMPARE(Shared::FPCConfigSO(), stored);
        QCOMPARE(Shared::GameSO().myWeight, 70);
        QCOMPARE(Settings::maxDrunk(), 1800);
    }

    // The base is 1372.1 × 1.1 = 1509.31, cut to 1509, and two of the presets take 0.8 of it. The
    // panel shows 1207.2 with its fraction, but 1207 is stored.
    void presets_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<double>("shownKcal");
        QTest::addColumn<FPCConfigVO>("stored");
        QTest::newRow("STANDART") << 0 << 1509.0
                                  << FPCConfigVO(FPCConfigVO::STANDART, 1509, 33, 20, 113, 30, 188, 50);
        QTest::newRow("SLIMMING") << 1 << 1207.2
                                  << FPCConfigVO(FPCConfigVO::SLIMMING, 1207, 40, 30, 90, 30, 120, 40);
        QTest::newRow("GROWFAT") << 2 << 1207.2
                                 << FPCConfigVO(FPCConfigVO::GROWFAT, 1207, 26, 20, 150, 50, 90, 30);
    }
    void presets() {
        QFETCH(int, button);
        QFETCH(double, shownKcal);
        QFETCH(FPCConfigVO, stored);
        TestEnv env;
        Panel p(env);
        ButtonMD* b[] = {p.v.btn10, p.v.btn11, p.v.btn12};
        if (button == 0) p.press(p.v.btn11); // STANDART is already chosen: come to it from another
        p.press(b[button]);
        QCOMPARE(p.v.myKKal->value(), shownKcal);
        QVERIFY(!b[button]->enabled());
        QCOMPARE(Shared::FPCConfigSO(), stored);
        QCOMPARE(p.v.selectFPCType(), stored.type);
    }

    // The stepped percent wins and one partner takes up the rest: protein for fat, carbohydrate
    // for protein, fat for carbohydrate. If the rest would be negative, that partner drops to 0
    // and the third gives way: fat 60 beside carbohydrate 50 leaves protein 0 and carbohydrate 40.
    void rebalancing_data() {
        QTest::addColumn<QList<double>>("before"); // fat, protein, carbohydrate
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("fat 24→25") << QList<double>{24, 30, 50} << "fat" << true << QList<double>{25, 25, 50};
        QTest::newRow("fat to 60 over carb 50")
            << QList<double>{59, 30, 50} << "fat" << true << QList<double>{60, 0, 40};
        QTest::newRow("fat to 50 leaves protein 0")
            << QList<double>{49, 30, 50} << "fat" << true << QList<double>{50, 0, 50};
        QTest::newRow("prot 30→29") << QList<double>{20, 30, 50} << "prot" << false
                                    << QList<double>{20, 29, 51};
        QTest::newRow("prot to 80 over fat 30")
            << QList<double>{30, 79, 50} << "prot" << true << QList<double>{20, 80, 0};
        QTest::newRow("carb 50→51") << QList<double>{20, 30, 50} << "carb" << true
                                    << QList<double>{19, 30, 51};
        QTest::newRow("carb to 80 over prot 30")
            << QList<double>{20, 30, 79} << "carb" << true << QList<double>{0, 20, 80};
        // These percents add up to 104 and stay that way, since a calorie step changes only the
        // grams.
        QTest::newRow("kcal moves no percent")
            << QList<double>{24, 30, 50} << "kcal" << true << QList<double>{24, 30, 50};
    }
    void rebalancing() {
        QFETCH(QList<double>, before);
        QFETCH(QString, stepper);
        QFETCH(bool, up);
        QFETCH(QList<double>, after);
        TestEnv env;
        Panel p(env);
        // setValue() does not rebalance, so the three can be set one after another even when their
        // sum is not 100.
        p.v.myFat->setValue(before[0]);
        p.v.myProt->setValue(before[1]);
        p.v.myCarb->setValue(before[2]);
        NumericStepper* s = stepper == "fat"    ? p.v.myFat
                            : stepper == "prot" ? p.v.myProt
                            : stepper == "carb" ? p.v.myCarb
                                                : p.v.myKKal;
        p.step(s, up);
        QCOMPARE(p.percents(), after);
        // A calorie step is worth 10, and the grams below must be worked out from the new figure.
        const int k = stepper == "kcal" ? 1519 : 1509;
        const FPCConfigVO c = Shared::FPCConfigSO();
        QCOMPARE(c.type, FPCConfigVO::STANDART);
        QCOMPARE(c.kkal, k);
        QCOMPARE(c.fatProc, int(after[0]));
        QCOMPARE(c.protaineProc, int(after[1]));
        QCOMPARE(c.carbsProc, int(after[2]));
        // Fat counts 9 kcal per gram, protein and carbohydrate 4. For fat at 25% of 1509 this is
        // 377.25 / 9 = 41.9, stored as 41.
        QCOMPARE(c.fat, int(k * after[0] / 100 / 9));
        QCOMPARE(c.protaine, int(k * after[1] / 100 / 4));
        QCOMPARE(c.carbs, int(k * after[2] / 100 / 4));
    }

    // MANUAL takes its numbers from one of two places: the steppers while no config has been
    // stored, the stored config afterwards. The two typed values, 1600 and 3000, tell these apart,
    // since only the first may survive.
    void manualCarriesOverWhatIsInForce() {
        TestEnv env;
        Panel p(env);
        // Never saved: the steppers' numbers, a typed one included, go under MANUAL.
        p.v.myKKal->textEdited(QStringLiteral("1600"));
        p.press(p.v.btn13);
        QCOMPARE(p.v.myKKal->value(), 1600.0);
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::MANUAL, 1600, 35, 20, 120, 30, 200, 50));
        QVERIFY(!p.v.btn13->enabled() && p.v.btn10->enabled());
        // Back to a preset: its values replace the numbers.
        p.press(p.v.btn11);
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::SLIMMING, 1207, 40, 30, 90, 30, 120, 40));
        // Saved before: the stored numbers go under MANUAL, whatever the steppers show.
        p.step(p.v.myKKal); // 1217.2 → 1217 stored under SLIMMING
        p.v.myKKal->textEdited(QStringLiteral("3000"));
        p.press(p.v.btn13);
        QCOMPARE(p.v.myKKal->value(), 1217.0);
        // The calories and percents come from the stored record, but the grams are worked out
        // anew: 30% of 1217 over 4 is 91.3, so protein is 91 where the preset had 90.
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::MANUAL, 1217, 40, 30, 91, 30, 121, 40));
        p.press(p.v.btn10);
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::STANDART, 1509, 33, 20, 113, 30, 188, 50));
    }

    // Under MANUAL the body changes are still recorded, here weight, height, age, gender and
    // activity, but they must not touch the plan.
    void manualIgnoresBodyChanges() {
        TestEnv env;
        storeConfig(FPCConfigVO(FPCConfigVO::MANUAL, 2000, 66, 30, 150, 30, 200, 40));
        Panel p(env);
        QCOMPARE(p.v.myKKal->value(), 2000.0);
        p.step(p.v.myWeight);
        p.step(p.v.myHeight, false);
        p.step(p.v.myAge);
        p.press(p.v.male);
        p.press(p.v.btn03);
        QCOMPARE(p.v.myKKal->value(), 2000.0);
        QCOMPARE(p.percents(), (QList<double>{30, 30, 40}));
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::MANUAL, 2000, 66, 30, 150, 30, 200, 40));
        const GameVO g = Shared::GameSO();
        QCOMPARE(g.myWeight, 57);
        QCOMPARE(g.myHeight, 164);
        QCOMPARE(g.myAge, 26.0);
        QCOMPARE(g.myGender, QStringLiteral("male"));
        QCOMPARE(g.myActivity2, GameVO::ACTIVITY_4);
    }

    // A calorie step is stored under the preset's name but lasts only until a body change applies
    // the preset again. The extra 10 kcal are then dropped, not carried over to the new base.
    void aPresetStepHoldsUntilThePresetIsApplied() {
        TestEnv env;
        Panel p(env);
        p.step(p.v.myKKal);
        QCOMPARE(Shared::FPCConfigSO().kkal, 1519);
        QCOMPARE(Shared::FPCConfigSO().type, FPCConfigVO::STANDART);
        {
            // A separate widget must see the stepped figure too, so it reads what was stored and
            // not the preset's own result.
            PFCWidget w;
            w.created();
            QCOMPARE(w.kkal(), 1519);
        }
        p.step(p.v.myWeight, false);           // 55 kg: the preset applies again, k from the stored record
        QCOMPARE(p.v.myKKal->value(), 1498.0); // 1362.5 × 1.1 = 1498.75
        QCOMPARE(Shared::FPCConfigSO().kkal, 1498);
        QCOMPARE(Shared::FPCConfigSO().fat, 33);
        p.step(p.v.myKKal);
        p.step(p.v.myKKal);
        // Two steps on top of the recomputed 1498, not on top of the earlier 1519.
        QCOMPARE(Shared::FPCConfigSO().kkal, 1518);
        p.step(p.v.myAge);                          // 26 years
        QCOMPARE(Shared::FPCConfigSO().kkal, 1493); // 1357.8 × 1.1 = 1493.58
    }

    // Switching to male and back must return to exactly 1509 kcal, so nothing of the other formula
    // may linger in the stored plan.
    void genderPressStoresAndRecomputes() {
        TestEnv env;
        Panel p(env);
        p.press(p.v.male);
        QVERIFY(!p.v.male->enabled() && p.v.female->enabled());
        QCOMPARE(Shared::GameSO().myGender, QStringLiteral("male"));
        // 66 + 767.2 + 825 − 170 = 1488.2, × 1.1 = 1637.02
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::STANDART, 1637, 36, 20, 122, 30, 204, 50));
        p.press(p.v.male); // the chosen option ignores taps
        p.press(p.v.female);
        QCOMPARE(Shared::GameSO().myGender, QStringLiteral("female"));
        QCOMPARE(Shared::FPCConfigSO().kkal, 1509);
    }

    // The press updates the plan at once but leaves the water norm at its old 1800. The weight
    // step after it brings in both the new weight and the new factor.
    void activityPressStoresTheFactor() {
        TestEnv env;
        Panel p(env);
        p.press(p.v.btn01);
        QCOMPARE(Shared::GameSO().myActivity2, GameVO::ACTIVITY_2);
        QVERIFY(!p.v.btn01->enabled() && p.v.btn00->enabled());
        QCOMPARE(Shared::FPCConfigSO().kkal, 1886); // 1372.1 × 1.375 = 1886.6
        QCOMPARE(Settings::maxDrunk(), 1800);       // only a body step sets the water norm here
        p.step(p.v.myWeight, false);
        QCOMPARE(Settings::maxDrunk(), 2161); // 55 kg: 1875 × (1 + 1.375/9)
    }

    // A stored factor of 1.3 fits none of the four buttons, so none is shown as chosen. It must
    // still be used in the sums and survive a step, instead of being replaced by a button's value.
    void aFactorMatchingNoButton() {
        TestEnv env;
        GameVO g = Shared::GameSO();
        g.myActivity2 = 1.3;
        Shared::GameSO(g);
        Panel p(env);
        for (ButtonMD* b : {p.v.btn00, p.v.btn01, p.v.btn02, p.v.btn03})
            QVERIFY(b->enabled());
        QCOMPARE(p.v.myKKal->value(), 1783.0); // 1372.1 × 1.3 = 1783.73
        p.step(p.v.myHeight);
        QCOMPARE(Shared::GameSO().myActivity2, 1.3);
        QCOMPARE(Settings::maxDrunk(), Norms::waterNorm(56, 1.3));
        QCOMPARE(Settings::maxDrunk(), 2174);
        QCOMPARE(Shared::FPCConfigSO().kkal, 1786); // 1373.9 × 1.3 = 1786.07
    }

    // The first step comes with the press, the second after 300 ms and the third 250 ms later.
    // Each has to be in the store at once, without waiting for the release.
    void heldArrowStoresAtEveryStep() {
        TestEnv env;
        Panel p(env);
        p.v.myWeight->pressInc();
        QCOMPARE(Shared::GameSO().myWeight, 57);
        env.clock.advance(300);
        QCOMPARE(Shared::GameSO().myWeight, 58);
        env.clock.advance(250);
        QCOMPARE(Shared::GameSO().myWeight, 59);
        p.v.myWeight->release();
        // The water norm must follow the last of the three steps, 59 kg, and not the weight at the
        // first press.
        QCOMPARE(Settings::maxDrunk(), 2216); // 1975 × (1 + 1.1/9)
    }

    void aTypedZeroIsNotStored() {
        TestEnv env;
        Panel p(env);
        p.v.myWeight->textEdited(QStringLiteral("0"));
        QCOMPARE(Shared::GameSO().myWeight, 56); // typing stores nothing
        // The typed 0 stopped at the stepper's minimum; the next step stores that with the rest.
        QCOMPARE(p.v.myWeight->value(), 30.0);
        // Stepping the height writes the whole body, which is why the weight changes here without
        // a step of its own.
        p.step(p.v.myHeight);
        QCOMPARE(Shared::GameSO().myWeight, 30);
        QCOMPARE(Shared::GameSO().myHeight, 166);
        QCOMPARE(Settings::maxDrunk(), Norms::waterNorm(30, Shared::GameSO().myActivity2));
    }

    // A typed number past a bound stops at it, so an arrow step stores a body the norms can use.
    void typedBodyValuesStayInRange_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("stored");
        QTest::newRow("age 999, ▲") << "age"
                                    << "999" << true << 100;
        QTest::newRow("weight 999, ▲") << "weight"
                                       << "999" << true << 250;
        QTest::newRow("weight −20, ▲") << "weight"
                                       << "-20" << true << 31;
        QTest::newRow("height 5, ▼") << "height"
                                     << "5" << false << 100;
    }
    void typedBodyValuesStayInRange() {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        QFETCH(bool, up);
        QFETCH(int, stored);
        TestEnv env;
        Panel p(env);
        NumericStepper* s = which == "age" ? p.v.myAge : which == "weight" ? p.v.myWeight : p.v.myHeight;
        s->textEdited(typed);
        up ? s->pressInc() : s->pressDec();
        s->release();
        const GameVO g = Shared::GameSO();
        QCOMPARE(which == "age" ? g.myAge : which == "weight" ? g.myWeight : g.myHeight, stored);
        // Both norms are computed from the limited body, so they must come out positive even for
        // the most extreme input typed here.
        QVERIFY(Shared::FPCConfigSO().kkal > 0);
        QVERIFY(Settings::maxDrunk() > 0);
    }
};

QTEST_GUILESS_MAIN(tst_ProfileView)
#include "tst_ProfileView.moc"
