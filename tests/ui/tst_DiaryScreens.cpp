#include "SkinSettings.h"
#include "TestEnv.h"
#include "model/Diary.h"
#include "utils/LoadXlxs.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/subprofile/AddProductView.h"
#include "views/subprofile/EditProductView.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlContext>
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
} // namespace

// The diary screens in the whole window: they load without a QML warning, and a meal can be found,
// picked and added by taps. NORVEL_SHOTS=DIR saves a picture of each state there.
class tst_DiaryScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(20);
        }
    }
    void shot(const QString& name) {
        const QString dir = qEnvironmentVariable("NORVEL_SHOTS");
        if (dir.isEmpty()) return;
        settle();
        QDir().mkpath(dir);
        window->grabWindow().save(dir + "/" + name + ".png");
    }
    // Delegates have no QObject parent, so the search walks the visual tree.
    static QQuickItem* find(QQuickItem* at, const QString& name) {
        if (!at->isVisible()) return nullptr;
        if (at->objectName() == name) return at;
        for (QQuickItem* c : at->childItems())
            if (QQuickItem* f = find(c, name)) return f;
        return nullptr;
    }
    QQuickItem* item(const char* name) { return find(window->contentItem(), QString::fromLatin1(name)); }
    void tapOn(QQuickItem* i, QPointF at = QPointF(-1, -1)) {
        QVERIFY(i);
        const QPointF local = at.x() < 0 ? QPointF(i->width() / 2, i->height() / 2) : at;
        const QPoint p = i->mapToScene(local).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, p);
        QTest::mouseRelease(window, Qt::LeftButton, {}, p, 60);
        settle();
    }

    // A click on a ButtonMD look must reach the button through everything the window lays over it.
    void pressedThroughTheWindow(RippleButton* b) { QVERIFY(b->animating()); }

private slots:
    void init() {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(handler);
        env = std::make_unique<TestEnv>();
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->rootContext()->setContextProperty(QStringLiteral("norvel"), env->norvel.get());
        engine->rootContext()->setContextProperty(QStringLiteral("settings"), Settings::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("skin"), SkinSettings::instance());
        engine->load(QUrl(QStringLiteral("qrc:/NorvelApp/Main.qml")));
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        env->norvel->navigator()->push<PlaceholderView>(QStringLiteral("Трекер питания"));
        env->norvel->header()->setText(QStringLiteral("Трекер питания"));
    }
    void cleanup() {
        engine.reset();
        env.reset();
        qInstallMessageHandler(g_previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void findPickAndAddByTaps() {
        env->norvel->findProduct = QList<ProductVO>{ProductVO("Яблоко", 52, 1.5, 0.5, 14, 0, ""),
                                                    ProductVO("Яблочный сок", 46, 0.5, 0.1, 10.1, 0, ""),
                                                    ProductVO("Кефир", 40, 3, 1, 4, 0, "")};
        auto* v = env->norvel->navigator()->push<AddProductView>();
        settle();
        shot("add_opening");
        env->clock.advance(600);
        settle();
        shot("add_search");
        v->setProductName(QStringLiteral("ябл"));
        tapOn(item("searchButton"));
        QCOMPARE(v->productList().size(), 2);
        shot("add_results");
        QQuickItem* list = item("productList");
        QVERIFY(list);
        tapOn(list, QPointF(100, 30)); // the first result
        QVERIFY(v->isWeightUI());
        QCOMPARE(v->productName(), QStringLiteral("Яблоко"));
        shot("add_weight");
        tapOn(item("addButton"));
        pressedThroughTheWindow(v->addButton());
        env->clock.advance(300);
        settle();
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        QCOMPARE(d.products[0].kkal, 52.0);
        shot("add_added");
        v->setProductName(QString());
        tapOn(item("searchButton")); // the empty query lists nearly everything
        QCOMPARE(v->productList().size(), 3);
        settle();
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
        settle();
        shot("edit_food");
        tapOn(item("saveButton"));
        pressedThroughTheWindow(v->saveButton());
        env->clock.advance(300);
        settle();
        QVERIFY(env->norvel->navigator()->active() != v);
        env->norvel->navigator()->push<EditProductView>(Shared::PFCTaskSO().products[0], 0);
        settle();
        shot("edit_water");
    }
};

QTEST_MAIN(tst_DiaryScreens)
#include "tst_DiaryScreens.moc"
