/*
 * Loads the tracker widget and the profile panel as single QML components and checks that clicks
 * reach the C++ objects behind them and that texts and layout follow those objects. A test makes
 * the object, calls created() and then loads the look, which reaches the object under the name
 * subject. The tracker tests also advance the test clock between those steps. Results are read
 * back from Settings and Shared, which are global, so init() resets the refresh flags before it
 * builds a new harness.
 */
#include "LooksHarness.h"
#include "utils/Shared.h"
#include "views/Navigator.h"
#include "views/items/PFCWidget.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

// The tracker widget's and the profile panel's looks load cleanly and hand their input to the objects.
class tst_NutritionLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // This and the window belong to the harness; init() refreshes both pointers for each test.
    TestEnv* env = nullptr;
    QQuickWindow* window = nullptr;

private slots:
    void init() {
        // The flags are static and would carry over from an earlier test, so they are cleared
        // before anything can react to them.
        Settings::needUpdateKkal = false;
        Settings::needUpdateWater = false;
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        env->start();
        env->clock.advance(5000);
        QVERIFY(looks->openWindow(360, 586));
        window = looks->window();
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    // Each row names the item to click, the header text expected afterwards and the action
    // expected in the tracker.
    void widgetButtonsOpenTheirScreens_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::newRow("drink") << "drinkButton"
                               << "Добавьте выпитое"
                               << "water";
        QTest::newRow("eat") << "eatButton"
                             << "Добавьте съеденное"
                             << "eating";
    }
    void widgetButtonsOpenTheirScreens() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, action);
        PFCWidget& w = looks->make<PFCWidget>();
        w.created();
        env->clock.advance(5000);
        QQuickItem* look = looks->load("PFCWidget { view: subject; width: 360; height: 586 }", &w);
        QVERIFY(look);
        auto* b = look->findChild<QQuickItem*>(button);
        QVERIFY(b);
        // Opening the app and the widget may have logged events already. Clearing them lets the
        // count below cover this click alone.
        env->tracker->events.clear();
        looks->click(b);
        QCOMPARE(env->norvel->header()->text(), title);
        // Exactly one event: a click reported twice would fail here even with the right screen
        // open.
        QCOMPARE(env->tracker->events.size(), size_t(1));
        QCOMPARE(env->tracker->events[0].second, action);
    }

    void theWidgetCatchesUpWhenItComesIntoView() {
        PFCWidget& w = looks->make<PFCWidget>();
        w.created();
        env->clock.advance(5000);
        QQuickItem* look = looks->load("PFCWidget { view: subject; width: 360; height: 586 }", &w);
        QVERIFY(look);
        // The item has to be hidden first, because setting visible to true on a visible item
        // changes nothing and sends no signal.
        look->setVisible(false);
        Settings::needUpdateWater = true;
        Settings::needUpdateKkal = true;
        look->setVisible(true);
        // Nothing calls the widget directly here, so the flags can only drop if the look passes
        // its return to view on to the object.
        QVERIFY(!Settings::needUpdateWater && !Settings::needUpdateKkal);
    }

    void genderPictureChoosesTheGender() {
        ProfileView& v = looks->make<ProfileView>();
        v.created();
        QQuickItem* look = looks->load("ProfileView { view: subject; width: 360; height: 586 }", &v);
        QVERIFY(look);
        auto* choice = look->findChild<QQuickItem*>(QStringLiteral("maleChoice"));
        QVERIFY(choice);
        // The point is the middle of the choice, 48 below its top, turned into window coordinates.
        // A choice 100 wide at (20, 200) would be clicked at (70, 248).
        const QPoint picture = choice->mapToScene(QPointF(choice->width() / 2, 48)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, picture);
        env->clock.advance(300);
        // The chosen gender's control becomes disabled, which is how the object marks the
        // selection.
        QVERIFY(!v.male->enabled());
        QCOMPARE(Shared::GameSO().myGender, QStringLiteral("male"));
    }

    // From a 360×640 phone to tablets: everything inside, in order, and no band between the card and
    // the buttons wider than the other gaps.
    void trackerFitsEverySize_data() {
        QTest::addColumn<QSize>("size");
        // Each size is the named screen less 54 of its height: 640 gives 586, and 800 in landscape
        // gives 746.
        QTest::newRow("360×640 phone") << QSize(360, 586);
        QTest::newRow("411×731 phone") << QSize(411, 677);
        QTest::newRow("600×960 small tablet") << QSize(600, 906);
        QTest::newRow("800×1280 tablet") << QSize(800, 1226);
        QTest::newRow("1280×800 tablet, landscape") << QSize(1280, 746);
    }
    void trackerFitsEverySize() {
        QFETCH(QSize, size);
        // The window takes its size before the look is loaded, so the layout is computed for this
        // row from the start.
        window->resize(size);
        PFCWidget& w = looks->make<PFCWidget>();
        w.created();
        env->clock.advance(5000);
        QQuickItem* look = looks->load(QStringLiteral("PFCWidget { view: subject; width: %1; height: %2 }")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .toUtf8(),
                                       &w);
        QVERIFY(look);
        looks->settle();
        // Gives an item's bounds in the look's coordinates, so rectangles from different parents
        // can be compared. A missing item gives an empty rectangle, which the checks below reject.
        auto rect = [&](const char* name) {
            QQuickItem* i = LooksHarness::find(look, QString::fromLatin1(name));
            return i ? i->mapRectToItem(look, QRectF(0, 0, i->width(), i->height())) : QRectF();
        };
        const QRectF blocks = rect("trackerBlocks"), card = rect("nutrientCard"), drink = rect("drinkButton"),
                     eat = rect("eatButton");
        QVERIFY(!card.isEmpty() && !drink.isEmpty() && !eat.isEmpty());
        QVERIFY(QRectF(0, 0, size.width(), size.height()).contains(blocks));
        QVERIFY(drink.top() > card.bottom());
        const double band = drink.top() - card.bottom();
        const double topGap = card.top() - blocks.top(); // the rings take the rest of this
        QVERIFY2(band <= 57, qPrintable(QString::number(band)));
        // With the group starting at 20, a card from 300 to 450 and buttons at 480, the band is 30
        // and the gap above the card 280, which passes.
        QVERIFY(band <= topGap);
        QCOMPARE(drink.top(), eat.top());
        QVERIFY(!drink.intersects(eat));
        // The space left above and below the group is shared, not piled under the buttons.
        QVERIFY(std::abs((size.height() - blocks.bottom()) - blocks.top()) <= 1);
        // The size is part of the name, so the rows do not overwrite each other's pictures.
        looks->shot(QStringLiteral("tracker-%1x%2").arg(size.width()).arg(size.height()));
    }

    // The profile shows, read-only, what its numbers give; after a save they are the stored ones.
    void profileShowsItsGramsAndWaterNorm() {
        ProfileView& v = looks->make<ProfileView>();
        v.created();
        QQuickItem* look = looks->load("ProfileView { view: subject; width: 360; height: 586 }", &v);
        QVERIFY(look);
        // Reads the text of target0 to target3: fat, protein, carbohydrates and water. The false
        // lets hidden items be found too, and a missing one gives an empty string that matches no
        // expected text.
        auto shown = [&](int i) {
            QQuickItem* t = LooksHarness::find(look, QStringLiteral("target%1").arg(i), false);
            return t ? t->property("text").toString() : QString();
        };
        // Each step is a press followed by a release, as a finger would do it. Stepping makes the
        // panel store its numbers, which are read back below.
        v.myWeight->pressInc();
        v.myWeight->release();
        v.myKKal->pressInc();
        v.myKKal->release();
        // Read after the steps, since this is a copy and would not follow later changes.
        const FPCConfigVO c = Shared::FPCConfigSO();
        // Without this, zeros on both sides would let the comparisons below pass.
        QVERIFY(c.fat > 0 && c.protaine > 0 && c.carbs > 0);
        QCOMPARE(shown(0), QString::number(c.fat) + " г");
        QCOMPARE(shown(1), QString::number(c.protaine) + " г");
        QCOMPARE(shown(2), QString::number(c.carbs) + " г");
        QCOMPARE(shown(3), QString::number(Settings::maxDrunk()) + " мл");
        // Kept so that the second weight step can be shown to change the text; comparing with
        // maxDrunk() alone could pass with a norm that never moves.
        const QString before = shown(3);
        v.myWeight->pressInc();
        v.myWeight->release();
        QVERIFY(shown(3) != before); // the water norm follows the weight
        QCOMPARE(shown(3), QString::number(Settings::maxDrunk()) + " мл");
    }
};

QTEST_MAIN(tst_NutritionLooks)
#include "tst_NutritionLooks.moc"
