#include "SkinSettings.h"
#include "TestEnv.h"
#include "model/Diary.h"
#include "views/CreateNewProductView.h"
#include "views/MyRationView.h"
#include "views/Navigator.h"
#include "views/render/RowList.h"
#include "views/subprofile/WaterView.h"

#include <QInputMethodEvent>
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
} // namespace

// The looks of the ration list, the water screen and the new-product form load cleanly and hand
// presses and typing to their screens.
class tst_DiaryLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    QQuickItem* load(const QByteArray& type, QObject* view) {
        auto* ctx = new QQmlContext(engine->rootContext(), window.get());
        ctx->setContextProperty(QStringLiteral("screenObject"), view);
        QQmlComponent c(engine.get());
        c.setData("import QtQuick\nimport NorvelApp\n" + type +
                      " { view: screenObject; width: 360; height: 586 }",
                  QUrl(QStringLiteral("qrc:/NorvelApp/test.qml")));
        auto* item = qobject_cast<QQuickItem*>(c.create(ctx));
        if (!item) qWarning() << c.errors();
        if (item) {
            item->setParentItem(window->contentItem());
            item->setParent(window.get());
        }
        return item;
    }
    void click(QQuickItem* target) {
        QVERIFY(target);
        const QPointF p = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, p.toPoint());
    }
    static QList<QQuickItem*> named(QQuickItem* root, const QString& name) {
        QList<QQuickItem*> out;
        // Through the visual tree: items a Loader made are not QObject children of the look.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (!i->isVisible()) return;
            if (i->objectName() == name) out << i;
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(root);
        // Top of the list first.
        std::sort(out.begin(), out.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return out;
    }

private slots:
    void init() {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(handler);
        env = std::make_unique<TestEnv>();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->rootContext()->setContextProperty(QStringLiteral("norvel"), env->norvel.get());
        engine->rootContext()->setContextProperty(QStringLiteral("skin"), SkinSettings::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("settings"), Settings::instance());
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        engine.reset();
        env.reset();
        qInstallMessageHandler(g_previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void rationDeleteIconRemovesThatEntry() {
        Diary::add(ProductVO("Овсянка", 150, 5, 5, 20, 150, "04.03"));
        Diary::add(ProductVO("Яблоко", 78, 2.25, 0.75, 21, 150, "05.03"));
        PFCTaskVO d = Shared::PFCTaskSO();
        d.products.append(Diary::waterEntry(250, "05.03"));
        Shared::PFCTaskSO(d);
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QQuickItem* look = load("MyRationView", v);
        QVERIFY(look);
        QTRY_COMPARE(named(look, "deleteIcon").size(), 3);
        click(named(look, "deleteIcon").value(1)); // Яблоко, under the water entry
        QCOMPARE(v->onProducts()->count(), 4);
        QStringList names;
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            names << p.name;
        QCOMPARE(names, QStringList({"Овсянка", "250 мл. воды"}));
        QTRY_COMPARE(named(look, "deleteIcon").size(), 2);
    }

    void emptyRationLoads() {
        auto* v = env->norvel->navigator()->push<MyRationView>();
        QVERIFY(load("MyRationView", v));
        QVERIFY(v->emptyList());
    }

    void waterAddButtonAddsAPortion() {
        Settings::setMaxDrunk(1800);
        auto* v = env->norvel->navigator()->push<WaterView>();
        QQuickItem* look = load("WaterView", v);
        QVERIFY(look);
        click(named(look, "addButton").value(0));
        env->clock.advance(300);
        QCOMPARE(v->drunk(), 250);
        QCOMPARE(Shared::GameSO().waterTasks.value(0).drunk, 250);
    }

    void newProductNameIsTyped() {
        env->start();
        auto* v = env->norvel->navigator()->push<CreateNewProductView>();
        QQuickItem* look = load("CreateNewProductView", v);
        QVERIFY(look);
        QQuickItem* input = named(look, "nameInput").value(0);
        QVERIFY(input);
        input->forceActiveFocus();
        // What a soft keyboard hands over when a word is committed.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("Сырники & мёд"));
        QVERIFY(window->focusObject() == input);
        QCoreApplication::sendEvent(input, &commit);
        QCOMPARE(v->nameProduct(), QStringLiteral("Сырники & мёд"));
    }
};

QTEST_MAIN(tst_DiaryLooks)
#include "tst_DiaryLooks.moc"
