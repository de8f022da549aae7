/*
 * Follows the screen on which a food is looked up, weighed and written to the diary. Opening it
 * starts two delays, one for the search field and one for loading the catalogue on a worker
 * thread. After that a search or a recent food gives a pick, the stepper sets the weight, and the
 * add button stores the entry and updates the total of the day. Time is moved by the fake clock of
 * TestEnv, while the worker runs in real time and has to be waited for. The catalogue and the
 * picked values are per 100 g, and stored entries hold the values for their own weight.
 */
#include "TestEnv.h"
#include "model/Diary.h"
#include "model/Portion.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/render/ProductRender.h"
#include "views/render/QuickFoodRender.h"
#include "views/subprofile/AddProductView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QtTest>
#include <cmath>

namespace {
// The tests need NORVEL_FIXTURES to be set; without it the path starts at "/xlsx/" and the
// catalogue is not found there.
QString fixture(const QString& name) {
    return qEnvironmentVariable("NORVEL_FIXTURES") + "/xlsx/" + name;
}

QStringList names(const AddProductView& v) {
    QStringList out;
    for (QObject* o : v.productList())
        out << qobject_cast<ProductRender*>(o)->nLabel();
    return out;
}

// The header text is set first because the screen replaces it and has to bring it back when left.
// The returned pointer is good only while the screen is open.
AddProductView* open(TestEnv& env) {
    env.norvel->header()->setText("Трекер питания");
    return env.norvel->navigator()->push<AddProductView>();
}

// Search, pick the first result, set the weight, press add (the button acts when its ripple ends).
void addByName(TestEnv& env, AddProductView* v, const QString& query, double grams) {
    v->setProductName(query);
    v->searchHandler();
    // A failing check leaves this helper but not the test that called it. It also keeps pick(0)
    // from running on an empty list.
    QVERIFY(!v->productList().isEmpty());
    v->pick(0);
    v->myProduct()->setValue(grams);
    v->addButton()->tap(10, 10);
    env.clock.advance(300);
}
} // namespace

class tst_AddProductView : public QObject {
    Q_OBJECT
private slots:
    void opensWithBackHeaderThenSearchAndLoad() {
        TestEnv env;
        // The source is static and outlives the test, so it is cleared at the end to keep it from
        // reaching the tests that follow.
        AddProductView::catalogueSource = fixture("xw_rich.xlsx");
        Norvel::backCounter = 1;
        AddProductView* v = open(env);
        QCOMPARE(env.norvel->header()->text(), AddProductView::TITLE);
        QVERIFY(env.norvel->header()->isBack());
        QVERIFY(!v->searchVisible());
        QVERIFY(v->helpVisible());
        // 599 + 1 pins the 600 ms delay: the search field, the reset of the back counter and the
        // loading toast all come with the last millisecond.
        env.clock.advance(599);
        QVERIFY(!v->searchVisible());
        env.clock.advance(1);
        QVERIFY(v->searchVisible());
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(env.norvel->toastVisible());
        QCOMPARE(env.norvel->toastMessage(), AddProductView::LOADING);
        env.clock.advance(499);
        // Lets a worker that had started too early finish and deliver its result. Without this the
        // check below could pass merely because the thread was slow.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!env.norvel->findProduct); // loading starts 500 ms after the search field shows
        env.clock.advance(1);
        // The clock only starts the loading; the file is read on a thread, so the test polls until
        // the result arrives. An empty optional means not loaded yet, which differs from a
        // catalogue with no products.
        QTRY_VERIFY(env.norvel->findProduct.has_value());
        QCOMPARE(env.norvel->findProduct->size(), 6);
        QCOMPARE(env.norvel->findProduct->first().name, QStringLiteral("Кефир"));

        // Back restores the header; a second opening neither toasts nor loads again.
        env.norvel->header()->clickBackHandler();
        QCOMPARE(env.norvel->header()->text(), QStringLiteral("Трекер питания"));
        // Long enough for the first toast to run out, so a toast seen after the second opening
        // could only be a new one.
        env.clock.advance(3000);
        open(env);
        env.clock.advance(600);
        QVERIFY(!env.norvel->toastVisible());
        AddProductView::catalogueSource.clear();
    }

    void searchWhileTheCatalogueIsAbsentUsesOwnProducts() {
        TestEnv env;
        // The arguments after the name are kcal, protein, fat, carbohydrate, weight and date. A
        // product that is not a diary entry has weight 0 and no date.
        Shared::addProductSO(
            {ProductVO("Мой кефир", 45, 3, 2, 4, 0, ""), ProductVO("Торт", 400, 5, 20, 50, 0, "")});
        AddProductView* v = open(env);
        // The capitals and the place of the match, in the second word, show that the search
        // ignores case and looks inside the whole name.
        v->setProductName("КЕФ");
        v->searchHandler();
        QCOMPARE(names(*v), QStringList{"Мой кефир"});
        QVERIFY(!v->helpVisible());
        QCOMPARE(qobject_cast<ProductRender*>(v->productList()[0])->dLabel(),
                 QStringLiteral("ккал: 45; бел.: 3; жир.: 2; угл.: 4"));
        QCOMPARE(qobject_cast<ProductRender*>(v->productList()[0])->width(), 400);
    }

    void nothingFoundShowsLongToastAndHelp() {
        TestEnv env;
        env.norvel->findProduct = QList<ProductVO>{ProductVO("Кефир", 40, 3, 1, 4, 0, "")};
        AddProductView* v = open(env);
        // A search with a hit comes first to hide the help, so the next one shows that an empty
        // result brings it back.
        v->setProductName("кеф");
        v->searchHandler();
        QVERIFY(!v->helpVisible());
        v->setProductName("шоколад");
        v->searchHandler();
        QVERIFY(v->productList().isEmpty());
        QVERIFY(v->helpVisible());
        QCOMPARE(env.norvel->toastMessage(), AddProductView::NOTHING_FOUND);
        // The clock has not moved since the search, so the toast lasts exactly 3000 ms.
        env.clock.advance(2999);
        QVERIFY(env.norvel->toastVisible());
        env.clock.advance(1);
        QVERIFY(!env.norvel->toastVisible());
    }

    void addScalesToTheWeight() {
        TestEnv env;
        env.norvel->findProduct = QList<ProductVO>{ProductVO("Яблоко", 52, 1.5, 0.5, 14, 0, "")};
        AddProductView* v = open(env);
        v->setProductName("ябл");
        v->searchHandler();
        v->pick(0);
        QVERIFY(v->isWeightUI());
        // The pick clears the results and puts the product's full name in the field, in place of
        // the three letters typed.
        QVERIFY(v->productList().isEmpty());
        QCOMPARE(v->productName(), QStringLiteral("Яблоко"));
        v->myProduct()->setValue(150);
        v->addButton()->tap(10, 10);
        env.clock.advance(300);

        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        const ProductVO e = d.products[0];
        QCOMPARE(e.name, QStringLiteral("Яблоко"));
        QCOMPARE(e.weight, 150.0);
        // 150 g is 1.5 times the 100 g of the catalogue: 52 × 1.5 = 78 kcal, 1.5 × 1.5 = 2.25
        // protein, 0.5 × 1.5 = 0.75 fat, 14 × 1.5 = 21 carbohydrate. As the day had no total yet,
        // the total equals this entry.
        QCOMPARE(e.kkal, 78.0);
        QCOMPARE(e.protaine, 2.25);
        QCOMPARE(e.fat, 0.75);
        QCOMPARE(e.carbone, 21.0);
        QCOMPARE(e.date, TextUtil::date());
        QCOMPARE(d.pfc.size(), 1);
        QCOMPARE(d.pfc[0].kkal, 78.0);
        QCOMPARE(d.pfc[0].protaine, 2.25);
        QCOMPARE(d.pfc[0].fat, 0.75);
        QCOMPARE(d.pfc[0].carbone, 21.0);
        QCOMPARE(d.pfc[0].date, TextUtil::date());

        QCOMPARE(env.norvel->toastMessage(), QStringLiteral("Добавили Яблоко"));
        // Tells the other screens that the calories shown are out of date; a refused add leaves it
        // unset.
        QVERIFY(Settings::needUpdateKkal);
        QVERIFY(!v->isWeightUI());
        QVERIFY(v->helpVisible());
        QVERIFY(v->productName().isEmpty());
        QVERIFY(!v->pending());
        QCOMPARE(env.norvel->navigator()->active(), v); // stays open for the next product
    }

    void firstEntryOfADayAppendsATotalLaterOnesAddToIt() {
        TestEnv env;
        PFCTaskVO d;
        // A total from the day before is stored first, to show that entries are matched to a total
        // by date and not simply added to the last one.
        d.pfc.append(PFCVO(1000, 10, 10, 10, "04.03"));
        Shared::PFCTaskSO(d);
        env.norvel->findProduct = QList<ProductVO>{ProductVO("Кефир", 40, 3, 1, 4, 0, "")};
        AddProductView* v = open(env);
        addByName(env, v, "кефир", 100);
        d = Shared::PFCTaskSO();
        QCOMPARE(d.pfc.size(), 2);
        QCOMPARE(d.pfc[1].date, QStringLiteral("05.03"));
        QCOMPARE(d.pfc[1].kkal, 40.0);
        addByName(env, v, "кефир", 200);
        d = Shared::PFCTaskSO();
        QCOMPARE(d.pfc.size(), 2);
        // 40 kcal for the first 100 g plus 80 for the next 200 g. The total grows in place, while
        // each add keeps its own entry in products.
        QCOMPARE(d.pfc[1].kkal, 120.0);
        QCOMPARE(d.pfc[0].kkal, 1000.0); // the other day untouched
        QCOMPARE(d.products.size(), 2);
    }

    // With nothing picked there is no product to scale, so the tap ends without an entry and
    // without the update flag.
    void addWithoutPickDoesNothing() {
        TestEnv env;
        AddProductView* v = open(env);
        v->addButton()->tap(10, 10);
        env.clock.advance(300);
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
        QVERIFY(!Settings::needUpdateKkal);
    }

    void aWeightThatIsNotPositiveIsRefusedAndNothingStored_data() {
        QTest::addColumn<double>("grams");
        QTest::newRow("0 g") << 0.0;
        QTest::newRow("−20 g") << -20.0;
        // NaN needs a row of its own: each ordered comparison with it is false, so a check written
        // as "grams <= 0" would let it through, while "not grams > 0" stops it.
        QTest::newRow("not a number") << double(NAN);
    }
    void aWeightThatIsNotPositiveIsRefusedAndNothingStored() {
        QFETCH(double, grams);
        TestEnv env;
        env.norvel->findProduct = QList<ProductVO>{ProductVO("Кефир", 40, 3, 1, 4, 0, "")};
        AddProductView* v = open(env);
        addByName(env, v, "кефир", grams);
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
        QVERIFY(Shared::PFCTaskSO().pfc.isEmpty());
        QVERIFY(!Settings::needUpdateKkal);
        QCOMPARE(env.norvel->toastMessage(), AddProductView::NO_WEIGHT);
        // The pick stays, so a corrected weight adds it.
        v->myProduct()->setValue(150);
        v->addButton()->tap(10, 10);
        env.clock.advance(300);
        // value(0) gives a default product when the list is empty, so a missing entry fails the
        // comparison and does not stop the run. 40 kcal × 1.5 = 60.
        QCOMPARE(Shared::PFCTaskSO().products.value(0).weight, 150.0);
        QCOMPARE(Shared::PFCTaskSO().products.value(0).kkal, 60.0);
    }

    void aVisitShorterThanTheDelayStillResetsTheCounterAndLoads() {
        TestEnv env;
        AddProductView::catalogueSource = fixture("xw_rich.xlsx");
        Norvel::backCounter = 1;
        // Gives the navigator a screen to go back to, so that the one under test is really
        // removed.
        env.norvel->navigator()->push<PlaceholderView>(QStringLiteral("Трекер питания"), false, true);
        // A QPointer turns null when its object is deleted, which is how the test proves that the
        // screen is gone before its delays end.
        QPointer<AddProductView> screen = open(env);
        env.clock.advance(100);
        env.norvel->header()->clickBackHandler(); // the screen is gone before its delay
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!screen);
        // 100 + 500 reaches the 600 ms mark with the screen already deleted, and another 500 ms
        // reaches the loading. Both steps must therefore not depend on the screen being alive.
        env.clock.advance(500);
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(!env.norvel->toastVisible()); // the loading toast belongs to the screen
        env.clock.advance(500);
        QTRY_VERIFY(env.norvel->findProduct.has_value());
        QCOMPARE(env.norvel->findProduct->size(), 6);
        AddProductView::catalogueSource.clear();
    }

    // A food eaten before is one tap away with the weight last used; the add that follows logs the same
    // entry again and moves it to the top of the recent foods.
    void aRecentFoodIsPickedWithItsLastWeight() {
        TestEnv env;
        // Diary entries hold the values for the weight eaten: 78 kcal belong to 150 g. The two
        // foods are added in this order so that the later one, Кефир, is listed first; the water
        // entry must not be listed at all.
        Diary::add(ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "04.03"));
        Diary::add(ProductVO("Кефир", 80, 6, 2, 8, 200, "04.03"));
        Diary::add(Diary::waterEntry(250, "05.03"));
        AddProductView* v = open(env);
        QStringList shown;
        for (QObject* o : v->quickList())
            shown << qobject_cast<QuickFoodRender*>(o)->nLabel() + " | " +
                         qobject_cast<QuickFoodRender*>(o)->dLabel();
        QCOMPARE(shown, (QStringList{"Кефир | 200 г, 80 ккал", "Яблоко | 150 г, 78 ккал"}));
        v->pickQuick(1);
        QVERIFY(v->isWeightUI());
        QCOMPARE(v->productName(), QStringLiteral("Яблоко"));
        // Picking a recent food divides its values back to 100 g: 78 / 1.5 = 52 kcal, 2.25 / 1.5 =
        // 1.5, 0.75 / 1.5 = 0.5, 21 / 1.5 = 14. The stepper gets the old weight, so adding at once
        // repeats the entry.
        QCOMPARE(v->myProduct()->value(), 150.0);
        QCOMPARE(v->pickedDescription(),
                 QStringLiteral("На 100 г: ккал: 52; бел.: 1.5; жир.: 0.5; угл.: 14"));
        v->addButton()->tap(10, 10);
        env.clock.advance(300);
        const PFCTaskVO d = Shared::PFCTaskSO();
        // The three entries from the setup and the new one, which has today's date and not that of
        // the entry it was copied from.
        QCOMPARE(d.products.size(), 4);
        QVERIFY(d.products.last().sameAs(ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "05.03")));
        QCOMPARE(qobject_cast<QuickFoodRender*>(v->quickList().first())->nLabel(), QStringLiteral("Яблоко"));
        QCOMPARE(qobject_cast<QuickFoodRender*>(v->quickList().first())->section(), AddProductView::FREQUENT);
        v->pickQuick(7); // beyond the list: nothing
        QVERIFY(!v->isWeightUI());
    }

    // The preview follows the stepper, by its arrows and by typing alike, and is cut to whole kcal.
    void theKkalPreviewFollowsTheWeight() {
        TestEnv env;
        AddProductView* v = open(env);
        QCOMPARE(v->kkalPreview(), QString());
        QSignalSpy changed(v, &AddProductView::kkalPreviewChanged);
        // Hands the product over directly, without a search. The stepper then stands at 100 g, so
        // the preview equals the value per 100 g.
        v->changingHandler(ProductVO("Яблоко", 52, 1.5, 0.5, 14, 0, ""));
        QCOMPARE(v->kkalPreview(), QStringLiteral("52 ккал"));
        v->myProduct()->textEdited(QStringLiteral("155"));
        // 52 × 1.55 = 80.6, and the fraction is cut, not rounded.
        QCOMPARE(v->kkalPreview(), QStringLiteral("80 ккал")); // 80.6
        QVERIFY(changed.count() >= 2);
        v->myProduct()->pressInc();
        v->myProduct()->release();
        // The expected text is worked out from the stepper's new value, so the test does not
        // depend on the size of a step. The check after the next line makes sure that the arrow
        // did change the weight.
        QCOMPARE(v->kkalPreview(), Portion::kkalText(52, v->myProduct()->value()));
        QVERIFY(v->myProduct()->value() != 155);
        v->addButton()->tap(10, 10);
        env.clock.advance(300);
        QCOMPARE(v->kkalPreview(), QString());
    }

    void defaultConstructedForTheTrackersEatButton() {
        TestEnv env;
        // The navigator also takes a factory that returns a plain Screen, so the view has to work
        // with no constructor arguments.
        Screen* s = env.norvel->navigator()->push([] { return static_cast<Screen*>(new AddProductView); });
        QVERIFY(qobject_cast<AddProductView*>(s));
        QVERIFY(s->isSubScreen());
        QCOMPARE(s->look(), QStringLiteral("AddProductView"));
    }
};

QTEST_GUILESS_MAIN(tst_AddProductView)
#include "tst_AddProductView.moc"
