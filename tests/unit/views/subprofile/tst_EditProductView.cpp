/*
 * Checks the screen that edits or deletes one diary entry, from the numbers it shows to what is
 * left in the store afterwards. A test builds a TestEnv, puts entries in through store() and opens
 * the screen by list index with open(). It then drives the steppers or the name and may finish
 * with save() or deleteProduct(). Results are read back through Shared::PFCTaskSO(), whose product
 * list and daily totals must agree, and for water through the GameModel's record of the day.
 * Entries have to be stored before open(), because it copies the one at that index.
 */
#include "TestEnv.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/subprofile/EditProductView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>

// Lets a ProductVO travel inside a QVariant, which addColumn and QFETCH need for the per100 column
// below.
Q_DECLARE_METATYPE(ProductVO)

namespace {
const QString TODAY = QStringLiteral("05.03");

// Derives the nutrients from the calories, so a test has one number to follow: 500 kcal gives
// protein 25, fat 10 and carbohydrate 50. Pass another day to spread entries over several daily
// totals.
ProductVO food(const QString& name, double kcal, double weight, const QString& day = TODAY) {
    return ProductVO(name, kcal, kcal / 20, kcal / 50, kcal / 10, weight, day);
}

// Stores entries through the diary's own rule, so the totals are what adding makes them.
void store(const QList<ProductVO>& entries) {
    for (const ProductVO& e : entries)
        Diary::add(e);
}

// The index travels with the copied entry because two entries can be equal in every field, and
// then only the position tells them apart. It must be a valid position in the stored list. On an
// empty stack a plain screen goes in first, so that closing the editor has something to return to.
EditProductView* open(TestEnv& env, int index) {
    if (env.norvel->navigator()->depth() == 0)
        env.norvel->navigator()->push<PlaceholderView>(QString("Мой рацион"));
    // Set on every call, so the editor always opens over a known title that it must bring back
    // when it closes.
    env.norvel->header()->setText("Мой рацион");
    const ProductVO e = Shared::PFCTaskSO().products.at(index);
    return env.norvel->navigator()->push<EditProductView>(e, index);
}

// Callers read the store only after the test clock has run 300 ms past the tap, so they need no
// wait of their own.
void save(TestEnv& env, EditProductView* v) {
    v->saveButton()->tap(5, 5);
    env.clock.advance(300);
}
} // namespace

// QtTest runs a slot once per row of the slot that has the same name plus _data. The tests share
// no fixture: each builds its own TestEnv, so their order does not matter.
class tst_EditProductView : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheEntry() {
        TestEnv env;
        store({food("Каша", 500, 200)});
        EditProductView* v = open(env, 0);
        QCOMPARE(env.norvel->header()->text(), EditProductView::TITLE);
        QVERIFY(env.norvel->header()->isBack());
        QVERIFY(v->keepAlive());
        QVERIFY(v->procutConfig());
        QCOMPARE(v->nameProduct(), QStringLiteral("Каша"));
        QCOMPARE(v->weight()->value(), 200.0);
        QCOMPARE(v->myKKal()->value(), 500.0);
        QCOMPARE(v->myProt()->value(), 25.0);
        QCOMPARE(v->myFat()->value(), 10.0);
        QCOMPARE(v->myCarb()->value(), 50.0);
    }

    // All rows store zero calories and zero weight, so the name alone decides whether the value
    // section shows. The food row proves that zeros by themselves do not hide it.
    void valueSectionHiddenForWaterAndCoffee_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("water") << "250 мл. воды" << false;
        QTest::newRow("coffee") << "200 мл. кофе" << false;
        QTest::newRow("food") << "Кефир" << true;
    }
    void valueSectionHiddenForWaterAndCoffee() {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        TestEnv env;
        store({ProductVO(name, 0, 0, 0, 0, 0, TODAY)});
        QCOMPARE(open(env, 0)->procutConfig(), shown);
    }

    // One press moves the weight by 10 g and the values by the same ratio: 210 / 200 = 1.05, so
    // 500 kcal becomes 525 and carbohydrate 50 becomes 52.5. Stepping back must land exactly on
    // the first numbers, without drift.
    void weightStepsScaleTheValues() {
        TestEnv env;
        store({food("Каша", 500, 200)});
        EditProductView* v = open(env, 0);
        v->weight()->pressInc();
        v->weight()->release();
        QCOMPARE(v->weight()->value(), 210.0);
        QCOMPARE(v->myKKal()->value(), 525.0);
        QCOMPARE(v->myCarb()->value(), 52.5);
        v->weight()->pressDec();
        v->weight()->release();
        QCOMPARE(v->weight()->value(), 200.0);
        QCOMPARE(v->myKKal()->value(), 500.0);
        QCOMPARE(Shared::PFCTaskSO().products[0].kkal, 500.0); // nothing stored before saving
    }

    // Entries as the add-eaten screen makes them (per 100 g × W / 100), which carry float noise.
    void fieldsShowValuesAsWrittenAndSavingStoresThem_data() {
        QTest::addColumn<ProductVO>("per100");
        QTest::addColumn<double>("grams");
        QTest::addColumn<int>("steps");         // presses of ▲ on the weight
        QTest::addColumn<QStringList>("shown"); // kcal, protein, fat, carbohydrate
        // Starts at 60 g and ends at 110 g, so the fields must read as 1.1 times the 100 g values:
        // 174 gives 191.4 and 6.6 gives 7.26.
        QTest::newRow("Хлеб ржаной 60 g, five steps up")
            << ProductVO("Хлеб ржаной", 174, 6.6, 1.2, 34.2, 100, TODAY) << 60.0 << 5
            << QStringList{"191.4", "7.26", "1.32", "37.62"};
        QTest::newRow("Творог 5% 150 g as opened")
            << ProductVO("Творог 5%", 121, 17.2, 5, 1.8, 100, TODAY) << 150.0 << 0
            << QStringList{"181.5", "25.8", "7.5", "2.7"};
        // One step takes 35 g to 45 g. Carbohydrate is then 13.7 × 0.45 = 6.165, which is expected
        // as 6.16, while the other three need no rounding.
        QTest::newRow("a third decimal rounds") << ProductVO("Орехи", 654, 15.2, 65.2, 13.7, 100, TODAY)
                                                << 35.0 << 1 << QStringList{"294.3", "6.84", "29.34", "6.16"};
    }
    void fieldsShowValuesAsWrittenAndSavingStoresThem() {
        QFETCH(ProductVO, per100);
        QFETCH(double, grams);
        QFETCH(int, steps);
        QFETCH(QStringList, shown);
        TestEnv env;
        // Multiplying here, instead of writing the products as literals, keeps the binary rounding
        // errors that the fields must hide.
        const double f = grams / 100;
        store({ProductVO(per100.name, per100.kkal * f, per100.protaine * f, per100.fat * f,
                         per100.carbone * f, grams, TODAY)});
        EditProductView* v = open(env, 0);
        // Each press is released before the next, so the number of steps is exact and no hold
        // repeat can add to it.
        for (int i = 0; i < steps; ++i) {
            v->weight()->pressInc();
            v->weight()->release();
        }
        const QList<NumericStepper*> fields{v->myKKal(), v->myProt(), v->myFat(), v->myCarb()};
        QStringList texts;
        for (NumericStepper* s : fields)
            texts << s->displayText();
        QCOMPARE(texts, shown);
        save(env, v);
        const PFCTaskVO d = Shared::PFCTaskSO();
        const ProductVO& e = d.products.last();
        // The stored doubles must print as the very texts that were on screen. If only the display
        // were rounded, the noise would reach the store and show up here. The parentheses around
        // the braces keep the macro from splitting the list at its commas.
        QCOMPARE(QStringList({TextUtil::shortest(e.kkal), TextUtil::shortest(e.protaine),
                              TextUtil::shortest(e.fat), TextUtil::shortest(e.carbone)}),
                 shown);
        // The daily total must follow the rounded value as well, or the day would differ from its
        // only entry.
        QCOMPARE(TextUtil::shortest(d.pfc[0].kkal), shown[0]);
    }

    // Typed into the weight and saved (or committed with Enter): the values follow as after a step.
    void aTypedWeightScalesTheValues_data() {
        QTest::addColumn<bool>("enterFirst");
        QTest::newRow("saved at once") << false;
        QTest::newRow("Enter, then saved") << true;
    }
    // The entry holds 60 g of a food with 174 kcal per 100 g, so 250 g must give 435 kcal. Both
    // rows expect the same stored result: saving has to take in a pending typed weight, and after
    // Enter it must not scale a second time.
    void aTypedWeightScalesTheValues() {
        QFETCH(bool, enterFirst);
        TestEnv env;
        store({ProductVO("Хлеб ржаной", 174 * 0.6, 6.6 * 0.6, 1.2 * 0.6, 34.2 * 0.6, 60, TODAY)});
        EditProductView* v = open(env, 0);
        v->weight()->textEdited("250");
        QCOMPARE(v->myKKal()->displayText(), QStringLiteral("104.4")); // typing alone derives nothing
        if (enterFirst) {
            v->weight()->commit();
            QCOMPARE(v->myKKal()->displayText(), QStringLiteral("435"));
            QCOMPARE(v->myProt()->displayText(), QStringLiteral("16.5"));
        }
        save(env, v);
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        QCOMPARE(d.products[0].weight, 250.0);
        QCOMPARE(d.products[0].kkal, 435.0);
        QCOMPARE(d.products[0].fat, 3.0);
        QCOMPARE(d.products[0].carbone, 85.5);
        QCOMPARE(d.pfc[0].kkal, 435.0);
    }

    // A weight of 0 gives no ratio to scale by, so the step to 10 g leaves 300 kcal alone. The
    // calories can then be typed by hand, and saving must keep 350 without rescaling it to the new
    // weight.
    void weightZeroKeepsTheValuesToType() {
        TestEnv env;
        store({ProductVO("Без названия, только калории", 300, 0, 0, 0, 0, TODAY)});
        EditProductView* v = open(env, 0);
        v->weight()->pressInc();
        v->weight()->release();
        QCOMPARE(v->weight()->value(), 10.0);
        QCOMPARE(v->myKKal()->value(), 300.0);
        v->myKKal()->textEdited("350");
        save(env, v);
        const ProductVO e = Shared::PFCTaskSO().products[0];
        QCOMPARE(e.weight, 10.0);
        QCOMPARE(e.kkal, 350.0);
        QCOMPARE(Shared::PFCTaskSO().pfc[0].kkal, 350.0);
    }

    // Saving takes the entry out and appends it, so the first of three ends up last even when
    // nothing was edited. The totals must come through unchanged and in the same order of days.
    void saveWithoutChangeMovesToTheEndTotalsAsBefore() {
        TestEnv env;
        store({food("Каша", 500, 200), food("Кефир", 100, 250), food("Хлеб", 250, 100, "04.03")});
        // Taken before the editor opens, so the totals after saving are compared with what adding
        // alone produced.
        const QList<PFCVO> before = Shared::PFCTaskSO().pfc;
        EditProductView* v = open(env, 0);
        save(env, v);
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 3);
        QCOMPARE(d.products[0].name, QStringLiteral("Кефир"));
        QCOMPARE(d.products[2].name, QStringLiteral("Каша"));
        QVERIFY(d.products[2].sameAs(food("Каша", 500, 200)));
        QCOMPARE(d.pfc.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            QCOMPARE(d.pfc[i].kkal, before[i].kkal);
            QCOMPARE(d.pfc[i].carbone, before[i].carbone);
            QCOMPARE(d.pfc[i].date, before[i].date);
        }
        QCOMPARE(env.norvel->toastMessage(), EditProductView::UPDATED);
        QVERIFY(Settings::needUpdateKkal);
        // closed as the back button closes it: title and menu button back
        QVERIFY(env.norvel->navigator()->active() != v);
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Мой рацион"));
        QVERIFY(!env.norvel->header()->isBack());
    }

    // The entry belongs to another day than TODAY, which shows that saving keeps its own date. One
    // step from 100 g to 110 g turns 250 kcal into 275, and only that day's total may change; the
    // other stays at 500.
    void saveAnEditKeepsTheDayAndMovesTotals() {
        TestEnv env;
        store({food("Хлеб", 250, 100, "04.03"), food("Каша", 500, 200)});
        EditProductView* v = open(env, 0);
        v->setNameProduct("Хлеб ржаной");
        v->weight()->pressInc();
        v->weight()->release();
        save(env, v);
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.last().name, QStringLiteral("Хлеб ржаной"));
        QCOMPARE(d.products.last().date, QStringLiteral("04.03"));
        QCOMPARE(d.products.last().kkal, 275.0);
        QCOMPARE(d.pfc[0].date, QStringLiteral("04.03"));
        QCOMPARE(d.pfc[0].kkal, 275.0);
        QCOMPARE(d.pfc[1].kkal, 500.0);
    }

    // Two equal entries: the one opened is the one that goes; its twin stays where it was.
    void twoEqualEntriesRemoveOne() {
        TestEnv env;
        store({food("Кефир", 100, 250), food("Хлеб", 250, 100), food("Кефир", 100, 250)});
        // Opens the later twin. A search by equality would find the one at index 0 and leave the
        // list in the wrong order.
        EditProductView* v = open(env, 2);
        v->deleteProduct();
        PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 2);
        QCOMPARE(d.products[0].name, QStringLiteral("Кефир"));
        QCOMPARE(d.products[1].name, QStringLiteral("Хлеб"));
        // One twin with 100 kcal and the bread with 250 remain.
        QCOMPARE(d.pfc[0].kkal, 350.0);

        // Editing the first twin moves that one, not the second.
        store({food("Кефир", 100, 250)});
        // The list is now twin, bread, twin. Renaming the first puts it at the end, so the bread
        // moves to the front and the untouched twin follows it.
        v = open(env, 0);
        v->setNameProduct("Кефир 1%");
        save(env, v);
        d = Shared::PFCTaskSO();
        QStringList names;
        for (const ProductVO& p : d.products)
            names << p.name;
        QCOMPARE(names, (QStringList{"Хлеб", "Кефир", "Кефир 1%"}));
    }

    // Deleting water has to undo two records: the diary entry and the amount drunk that day, 750 −
    // 250 = 500. The capacity stays 250, and the food's calories in the total do not move.
    void deleteAWaterEntry() {
        TestEnv env;
        GameModel* gm = env.norvel->gameModel();
        gm->updateWaterTaskByDate(WaterTaskVO(250, 750, 1800, TODAY));
        store({food("Каша", 500, 200), Diary::waterEntry(250, TODAY)});
        const QList<PFCVO> before = Shared::PFCTaskSO().pfc;
        EditProductView* v = open(env, 1);
        v->deleteProduct();
        QCOMPARE(gm->findWaterTaskByDate(TODAY)->drunk, 500);
        QCOMPARE(gm->findWaterTaskByDate(TODAY)->capacity, 250);
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1);
        QCOMPARE(Shared::PFCTaskSO().pfc[0].kkal, before[0].kkal);
        QVERIFY(Settings::needUpdateWater);
        QVERIFY(Settings::needUpdateKkal);
    }

    // The day's record holds less than the entry says, so plain subtraction would give 100 − 250 =
    // −150. The amount must stop at 0.
    void deleteWaterNeverBelowZero() {
        TestEnv env;
        env.norvel->gameModel()->updateWaterTaskByDate(WaterTaskVO(250, 100, 1800, TODAY));
        store({Diary::waterEntry(250, TODAY)});
        open(env, 0)->deleteProduct();
        QCOMPARE(env.norvel->gameModel()->findWaterTaskByDate(TODAY)->drunk, 0);
    }

    // The edited name says what was drunk; the day's record follows it.
    void editAWaterEntry_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("drunk");
        QTest::newRow("more") << "300 мл. воды" << 800;
        QTest::newRow("less") << "100 мл. воды" << 600;
        QTest::newRow("unchanged") << "250 мл. воды" << 750;
        QTest::newRow("no longer water") << "Чай" << 500;
    }
    void editAWaterEntry() {
        QFETCH(QString, newName);
        QFETCH(int, drunk);
        TestEnv env;
        GameModel* gm = env.norvel->gameModel();
        gm->updateWaterTaskByDate(WaterTaskVO(250, 750, 1800, TODAY));
        store({Diary::waterEntry(250, TODAY)});
        EditProductView* v = open(env, 0);
        v->setNameProduct(newName);
        save(env, v);
        QCOMPARE(gm->findWaterTaskByDate(TODAY)->drunk, drunk);
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        QCOMPARE(d.products[0].name, newName);
        QCOMPARE(d.products[0].weight, 0.0);
        // A day with no calories may have no total at all or one that stands at zero; both are
        // accepted.
        QVERIFY(d.pfc.isEmpty() || d.pfc[0].kkal == 0);
    }

    // The entry is removed behind the open editor's back. Saving must notice that and append
    // nothing, or a deleted entry would return.
    void anEntryGoneMeanwhileIsNotAddedBack() {
        TestEnv env;
        store({food("Каша", 500, 200)});
        EditProductView* v = open(env, 0);
        Diary::remove(Shared::PFCTaskSO().products[0], 0);
        save(env, v);
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
    }
};

// Runs under a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_EditProductView)
#include "tst_EditProductView.moc"
