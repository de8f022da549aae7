#include "LooksHarness.h"
#include "views/Navigator.h"
#include "views/items/PFCWidget.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

// The tracker widget's and the profile panel's looks load cleanly and hand their input to the objects.
class tst_NutritionLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    TestEnv* env = nullptr;
    QQuickWindow* window = nullptr;

private slots:
    void init() {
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
        env->tracker->events.clear();
        looks->click(b);
        QCOMPARE(env->norvel->header()->text(), title);
        QCOMPARE(env->tracker->events.size(), size_t(1));
        QCOMPARE(env->tracker->events[0].second, action);
    }

    void theWidgetCatchesUpWhenItComesIntoView() {
        PFCWidget& w = looks->make<PFCWidget>();
        w.created();
        env->clock.advance(5000);
        QQuickItem* look = looks->load("PFCWidget { view: subject; width: 360; height: 586 }", &w);
        QVERIFY(look);
        look->setVisible(false);
        Settings::needUpdateWater = true;
        Settings::needUpdateKkal = true;
        look->setVisible(true);
        QVERIFY(!Settings::needUpdateWater && !Settings::needUpdateKkal);
    }

    void genderPictureChoosesTheGender() {
        ProfileView& v = looks->make<ProfileView>();
        v.created();
        QQuickItem* look = looks->load("ProfileView { view: subject; width: 360; height: 586 }", &v);
        QVERIFY(look);
        auto* choice = look->findChild<QQuickItem*>(QStringLiteral("maleChoice"));
        QVERIFY(choice);
        const QPoint picture = choice->mapToScene(QPointF(choice->width() / 2, 48)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, picture);
        env->clock.advance(300);
        QVERIFY(!v.male->enabled());
        QCOMPARE(Shared::GameSO().myGender, QStringLiteral("male"));
    }
};

QTEST_MAIN(tst_NutritionLooks)
#include "tst_NutritionLooks.moc"
