#include "LooksHarness.h"
#include "model/Diary.h"
#include "utils/LoadXlxs.h"
#include "views/CreateNewProductView.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/subprofile/AddProductView.h"
#include "views/subprofile/EditProductView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

// The diary screens in the whole window: they load without a QML warning, and a meal can be found,
// picked and added by taps. NORVEL_SHOTS=DIR saves a picture of each state there.
class tst_DiaryScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    TestEnv* env = nullptr;

    QQuickItem* item(const char* name) {
        return LooksHarness::find(looks->window()->contentItem(), QString::fromLatin1(name));
    }

    // A click on a ButtonMD look must reach the button through everything the window lays over it.
    void pressedThroughTheWindow(RippleButton* b) { QVERIFY(b->animating()); }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        QVERIFY(looks->openApp());
        QVERIFY(QTest::qWaitForWindowExposed(looks->window()));
        env->norvel->navigator()->push<PlaceholderView>(QStringLiteral("Трекер питания"));
        env->norvel->header()->setText(QStringLiteral("Трекер питания"));
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    void findPickAndAddByTaps() {
        env->norvel->findProduct = QList<ProductVO>{ProductVO("Яблоко", 52, 1.5, 0.5, 14, 0, ""),
                                                    ProductVO("Яблочный сок", 46, 0.5, 0.1, 10.1, 0, ""),
                                                    ProductVO("Кефир", 40, 3, 1, 4, 0, "")};
        auto* v = env->norvel->navigator()->push<AddProductView>();
        looks->settle();
        looks->shot("add_opening");
        env->clock.advance(600);
        looks->settle();
        looks->shot("add_search");
        v->setProductName(QStringLiteral("ябл"));
        looks->tapOn(item("searchButton"));
        QCOMPARE(v->productList().size(), 2);
        looks->shot("add_results");
        QQuickItem* list = item("productList");
        QVERIFY(list);
        looks->tapOn(list, QPointF(100, 30)); // the first result
        QVERIFY(v->isWeightUI());
        QCOMPARE(v->productName(), QStringLiteral("Яблоко"));
        looks->shot("add_weight");
        looks->tapOn(item("addButton"));
        pressedThroughTheWindow(v->addButton());
        env->clock.advance(300);
        looks->settle();
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        QCOMPARE(d.products[0].kkal, 52.0);
        looks->shot("add_added");
        v->setProductName(QString());
        looks->tapOn(item("searchButton")); // the empty query lists nearly everything
        QCOMPARE(v->productList().size(), 3);
        looks->settle();
    }

    // Before any search the foods eaten lately sit under the help message; a tap picks one with the
    // weight last used, and the kilocalories of that weight show beside the stepper.
    void aRecentFoodByOneTap() {
        Diary::add(ProductVO("Творог 5%", 242, 34, 10, 6, 200, "04.03"));
        Diary::add(ProductVO("Творог 5%", 181.5, 25.5, 7.5, 4.5, 150, "05.03"));
        Diary::add(ProductVO("Хлеб ржаной", 65, 2, 0.5, 12, 30, "05.03"));
        auto* v = env->norvel->navigator()->push<AddProductView>();
        env->clock.advance(600);
        looks->settle();
        looks->shot("add_recent");
        QQuickItem* food = item("quickFood");
        QVERIFY(food);
        looks->tapOn(food);
        QVERIFY(v->isWeightUI());
        QCOMPARE(v->productName(), QStringLiteral("Творог 5%"));
        QCOMPARE(v->myProduct()->value(), 150.0);
        looks->settle();
        QQuickItem* preview = item("kkalPreview");
        QVERIFY(preview);
        QCOMPARE(preview->property("text").toString(), QStringLiteral("181 ккал"));
        looks->shot("add_recent_picked");
        v->myProduct()->setValue(200);
        QCOMPARE(preview->property("text").toString(), QStringLiteral("242 ккал"));
    }

    // At a phone's, a tablet's and a desktop's size the recent foods, the suggestions and the kcal
    // preview lie inside the window.
    void theNewPartsFitEachSize_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(360, 640);
        QTest::newRow("tablet") << QSize(768, 900);
        QTest::newRow("desktop") << QSize(1280, 800);
    }
    void theNewPartsFitEachSize() {
        QFETCH(QSize, size);
        looks->window()->resize(size);
        Diary::add(ProductVO("Суп из чечевицы с копчёностями и зеленью по-домашнему", 332.5, 19, 8, 45, 350,
                             "05.03"));
        Diary::add(ProductVO("Суп из чечевицы с копчёностями и зеленью по-домашнему", 332.5, 19, 8, 45, 350,
                             "05.03"));
        env->norvel->findProduct = QList<ProductVO>{ProductVO("Яблоко", 52, 1.5, 0.5, 14, 0, "")};
        auto* v = env->norvel->navigator()->push<AddProductView>();
        env->clock.advance(600);
        looks->settle();
        const qreal w = looks->window()->width();
        auto inside = [&](const char* name) {
            QQuickItem* i = item(name);
            QVERIFY2(i, name);
            const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            QVERIFY2(r.left() >= 0 && r.right() <= w + 0.5,
                     qPrintable(QString::fromLatin1(name) + " leaves the window"));
        };
        inside("quickFood");
        looks->shot(QStringLiteral("add_recent_%1").arg(size.width()));
        v->setProductName(QStringLiteral("яблако"));
        looks->tapOn(item("searchButton"));
        inside("suggestion");
        v->pickQuick(0);
        v->myProduct()->setValue(3000);
        looks->settle();
        inside("kkalPreview");
        QCOMPARE(item("kkalPreview")->property("text").toString(), QStringLiteral("2850 ккал"));
        looks->shot(QStringLiteral("add_preview_%1").arg(size.width()));
    }

    // In the app's window the new-product screen opens with its form whole at the top, above the own
    // products, however the list below it is laid out.
    void theNewProductFormOpensAtTheTop() {
        Shared::addProductSO({ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03")});
        env->norvel->navigator()->push<CreateNewProductView>();
        looks->settle();
        QQuickItem* name = item("nameInput");
        QVERIFY(name);
        QQuickItem* list = item("ownList");
        QVERIFY(list);
        QCOMPARE(name->mapToItem(list, QPointF(0, 0)).y(), list->property("topMargin").toReal());
        QVERIFY(item("ownEdit"));
    }

    // A search that finds nothing offers the nearest names; a tap searches for that one.
    void aSuggestionByOneTap() {
        env->norvel->findProduct =
            QList<ProductVO>{ProductVO("Яблоко", 52, 1.5, 0.5, 14, 0, ""),
                             ProductVO("Куриная грудка отварная", 137, 29.8, 1.8, 0.5, 0, "")};
        auto* v = env->norvel->navigator()->push<AddProductView>();
        env->clock.advance(600);
        looks->settle();
        v->setProductName(QStringLiteral("грудка куриная"));
        looks->tapOn(item("searchButton"));
        QVERIFY(v->productList().isEmpty());
        QVERIFY(item("suggestionsTitle"));
        looks->shot("add_suggestions");
        QQuickItem* first = item("suggestion");
        QVERIFY(first);
        looks->tapOn(first);
        QCOMPARE(v->productName(), QStringLiteral("Куриная грудка отварная"));
        QCOMPARE(v->productList().size(), 1);
        QVERIFY(!item("suggestion"));
    }

    // Own products are typed by the user and the catalogue is a workbook: their names are shown as
    // written, in the results and in the weight part alike.
    void namesAreShownAsWritten() {
        const QString name = QStringLiteral("Сыр<br><b>твёрдый</b>");
        env->norvel->findProduct = QList<ProductVO>{ProductVO(name, 350, 25, 27, 0, 0, "")};
        auto* v = env->norvel->navigator()->push<AddProductView>();
        env->clock.advance(600);
        looks->settle();
        looks->tapOn(item("searchButton"));
        QCOMPARE(v->productList().size(), 1);
        looks->settle();
        QQuickItem* result = item("resultName");
        QVERIFY(result);
        QCOMPARE(result->property("text").toString(), name);
        QCOMPARE(result->property("lineCount").toInt(), 1);
        looks->tapOn(item("productList"), QPointF(100, 30));
        QVERIFY(v->isWeightUI());
        looks->settle();
        QQuickItem* picked = item("pickedName");
        QVERIFY(picked);
        QCOMPARE(picked->property("text").toString(), name);
        QCOMPARE(picked->property("lineCount").toInt(), 1);
    }

    // The app reads the catalogue compiled into its resources, off the main thread.
    void catalogueLoadsFromTheAppResources() {
        QVERIFY(QFile::exists(LoadXlxs::ASSET_PATH));
        env->norvel->navigator()->push<AddProductView>();
        env->clock.advance(1100);
        QTRY_VERIFY(env->norvel->findProduct.has_value());
        QVERIFY(env->norvel->findProduct->size() >= 1000);
        QVERIFY(env->norvel->findProduct->size() <= 1298);
    }

    void editScreens() {
        Diary::add(ProductVO("Каша гречневая на молоке", 276, 10.4, 7.2, 42, 200, "05.03"));
        Diary::add(Diary::waterEntry(250, "05.03"));
        const PFCTaskVO d = Shared::PFCTaskSO();
        auto* v = env->norvel->navigator()->push<EditProductView>(d.products[0], 0);
        looks->settle();
        looks->shot("edit_food");
        looks->tapOn(item("saveButton"));
        pressedThroughTheWindow(v->saveButton());
        env->clock.advance(300);
        looks->settle();
        QVERIFY(env->norvel->navigator()->active() != v);
        env->norvel->navigator()->push<EditProductView>(Shared::PFCTaskSO().products[0], 0);
        looks->settle();
        looks->shot("edit_water");
    }
};

QTEST_MAIN(tst_DiaryScreens)
#include "tst_DiaryScreens.moc"
