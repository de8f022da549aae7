#include "SkinSettings.h"
#include "TestEnv.h"
#include "views/Navigator.h"
#include "views/items/PFCWidget.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(NorvelAppPlugin)

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type >= QtWarningMsg) g_warnings << msg;
    if (g_previous) g_previous(type, ctx, msg);
}

QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

// The tracker widget's and the profile panel's looks load cleanly and hand their input to the objects.
class tst_NutritionLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::vector<std::unique_ptr<QObject>> objects; // outlive the looks that show them

    template <class T> T& make() {
        objects.push_back(std::make_unique<T>());
        return *static_cast<T*>(objects.back().get());
    }

    QQuickItem* load(const QByteArray& qml, QObject* view) {
        auto* ctx = new QQmlContext(engine->rootContext(), window.get());
        ctx->setContextProperty(QStringLiteral("subject"), view);
        QQmlComponent c(engine.get());
        c.setData("import QtQuick\nimport NorvelApp\n" + qml,
                  QUrl(QStringLiteral("qrc:/NorvelApp/test.qml")));
        auto* item = qobject_cast<QQuickItem*>(c.create(ctx));
        if (!item) qWarning() << c.errors();
        if (item) {
            item->setParentItem(window->contentItem());
            item->setParent(window.get());
        }
        return item;
    }

private slots:
    void init() {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(handler);
        Settings::needUpdateKkal = false;
        Settings::needUpdateWater = false;
        env = std::make_unique<TestEnv>();
        env->start();
        env->clock.advance(5000);
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("skin"), SkinSettings::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("settings"), Settings::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("norvel"), env->norvel.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 586);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        engine.reset();
        objects.clear();
        env.reset();
        qInstallMessageHandler(g_previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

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
        PFCWidget& w = make<PFCWidget>();
        w.created();
        env->clock.advance(5000);
        QQuickItem* look = load("PFCWidget { view: subject; width: 360; height: 586 }", &w);
        QVERIFY(look);
        auto* b = look->findChild<QQuickItem*>(button);
        QVERIFY(b);
        env->tracker->events.clear();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(b));
        QCOMPARE(env->norvel->header()->text(), title);
        QCOMPARE(env->tracker->events.size(), size_t(1));
        QCOMPARE(env->tracker->events[0].second, action);
    }

    void theWidgetCatchesUpWhenItComesIntoView() {
        PFCWidget& w = make<PFCWidget>();
        w.created();
        env->clock.advance(5000);
        QQuickItem* look = load("PFCWidget { view: subject; width: 360; height: 586 }", &w);
        QVERIFY(look);
        look->setVisible(false);
        Settings::needUpdateWater = true;
        Settings::needUpdateKkal = true;
        look->setVisible(true);
        QVERIFY(!Settings::needUpdateWater && !Settings::needUpdateKkal);
    }

    void genderPictureChoosesTheGender() {
        ProfileView& v = make<ProfileView>();
        v.created();
        QQuickItem* look = load("ProfileView { view: subject; width: 360; height: 586 }", &v);
        QVERIFY(look);
        auto* choice = look->findChild<QQuickItem*>(QStringLiteral("maleChoice"));
        QVERIFY(choice);
        const QPoint picture = choice->mapToScene(QPointF(choice->width() / 2, 48)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, picture);
        env->clock.advance(300);
        QVERIFY(!v.male->enabled());
        QCOMPARE(Shared::GameSO().myGender, QStringLiteral("male"));
    }
};

QTEST_MAIN(tst_NutritionLooks)
#include "tst_NutritionLooks.moc"
