/*
 * Builds one QML test world at a time and gathers the Qt warnings logged while it stands. The
 * message handler is process-wide and writes to one shared list, so opening a second harness
 * closes the first. One of the open functions has to succeed before load(), the mouse helpers or
 * shot(), which use its engine and window. Loaded looks belong to that window, so close() can
 * destroy them before the objects and env they read.
 */
#include "LooksHarness.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <functional>

// The looks' module and the behaviour types they name, compiled in; every UI test links this harness.
Q_IMPORT_QML_PLUGIN(Norvel_CorePlugin)
Q_IMPORT_QML_PLUGIN(NorvelAppPlugin)

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
// The one collecting: a new harness closes it first, so the handler never chains to itself.
LooksHarness* g_open = nullptr;
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type >= QtWarningMsg) g_warnings << msg; // QtInfoMsg sorts above the warnings and counts too
    if (g_previous) g_previous(type, ctx, msg);
}
} // namespace

LooksHarness::LooksHarness() {
    if (g_open) g_open->close();
    g_open = this;
    g_warnings.clear();
    // Installed before env is built, so warnings from its construction count too.
    g_previous = qInstallMessageHandler(collect);
    env = std::make_unique<TestEnv>();
}

LooksHarness::~LooksHarness() {
    close();
}

QStringList LooksHarness::close() {
    // The destructor calls this again after an explicit close(); the second call finds nothing to
    // do and returns an empty list.
    if (!collecting) return {};
    // Users go before what they use: the window with its looks and contexts, then the engine
    // (which owns the app's own window), then the shown objects, then env.
    ownWindow.reset();
    engine.reset();
    win = nullptr;
    objects.clear();
    env.reset();
    // Restored only after the teardown above, so a binding that warns while things are destroyed
    // is still collected.
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    collecting = false;
    if (g_open == this) g_open = nullptr;
    return std::exchange(g_warnings, {});
}

void LooksHarness::makeEngine(std::unique_ptr<QQmlEngine> e) {
    // The looks reach env's Norvel, the settings and the skin as the singletons of Norvel.Core.
    engine = std::move(e);
}

bool LooksHarness::openApp() {
    auto app = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine* e = app.get();
    makeEngine(std::move(app));
    e->load(QUrl(QStringLiteral("qrc:/NorvelApp/Main.qml")));
    if (e->rootObjects().isEmpty()) return false;
    // The engine keeps ownership of this window; win only borrows it, and is null when the root
    // object is no window.
    win = qobject_cast<QQuickWindow*>(e->rootObjects().first());
    return win != nullptr;
}

bool LooksHarness::openStartedApp() {
    if (!openApp()) return false;
    env->start();
    // The clock is manual, so these 10000 ms pass at once; only the exposure below waits in real
    // time.
    env->clock.advance(10000);
    return QTest::qWaitForWindowExposed(win);
}

bool LooksHarness::openWindow(int width, int height) {
    makeEngine(std::make_unique<QQmlEngine>());
    engine->addImportPath(QStringLiteral("qrc:/"));
    ownWindow = std::make_unique<QQuickWindow>();
    win = ownWindow.get();
    win->resize(width, height);
    win->show();
    return QTest::qWaitForWindowExposed(win);
}

QQuickItem* LooksHarness::load(const QByteArray& qml, QObject* subject) {
    // Parented to the window, so the context lives as long as the look whose bindings read it.
    auto* ctx = new QQmlContext(engine->rootContext(), win);
    ctx->setContextProperty(QStringLiteral("subject"), subject);
    QQmlComponent c(engine.get());
    c.setData("import QtQuick\nimport NorvelApp\n" + qml, QUrl(QStringLiteral("qrc:/NorvelApp/test.qml")));
    auto* item = qobject_cast<QQuickItem*>(c.create(ctx));
    if (!item) {
        // Goes through the collecting handler, so a failed load also fails the test at close().
        qWarning() << c.errors();
        return nullptr;
    }
    // The parent item puts the look on screen; the QObject parent below makes the window own it.
    item->setParentItem(win->contentItem());
    item->setParent(win);
    return item;
}

namespace {
// The navigator's look counts its running slides; a tap during one lands on a moving target.
QQuickItem* findSlidingHost(QQuickItem* root) {
    if (!root) return nullptr;
    // Both properties must exist, so an item that merely has a "sliding" of its own is passed
    // over.
    if (root->property("sliding").isValid() && root->property("navigator").isValid()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findSlidingHost(child)) return found;
    return nullptr;
}
} // namespace

void LooksHarness::settle() {
    // At least 100 ms in five rounds, so that work queued by one round can run in the next.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    if (QQuickItem* host = win ? findSlidingHost(win->contentItem()) : nullptr) {
        // Waits about one second at most, then returns even if a slide is still counted.
        for (int i = 0; i < 100 && host->property("sliding").toInt() > 0; ++i)
            QTest::qWait(10);
    }
}

void LooksHarness::shot(const QString& name) {
    const QString dir = qEnvironmentVariable("NORVEL_SHOTS");
    // Without the variable this returns before settle(), so a shot adds no waiting to a normal
    // run.
    if (dir.isEmpty()) return;
    settle();
    QDir().mkpath(dir);
    win->grabWindow().save(dir + "/" + name + ".png");
}

QPoint LooksHarness::centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void LooksHarness::click(QQuickItem* target) {
    QVERIFY(target);
    QTest::mouseClick(win, Qt::LeftButton, {}, centreOf(target));
}

void LooksHarness::tapOn(QQuickItem* target, QPointF at) {
    QVERIFY(target);
    const QPointF local = at.x() < 0 ? QPointF(target->width() / 2, target->height() / 2) : at;
    const QPoint p = target->mapToScene(local).toPoint();
    QTest::mousePress(win, Qt::LeftButton, {}, p);
    QTest::mouseRelease(win, Qt::LeftButton, {}, p, 60);
    settle();
}

QQuickItem* LooksHarness::find(QQuickItem* at, const QString& name, bool visibleOnly) {
    // isVisible() is false under a hidden ancestor too, so nothing below a hidden item can match
    // and the branch is skipped.
    if (visibleOnly && !at->isVisible()) return nullptr;
    if (at->objectName() == name) return at;
    for (QQuickItem* c : at->childItems())
        if (QQuickItem* f = find(c, name, visibleOnly)) return f;
    return nullptr;
}

QList<QQuickItem*> LooksHarness::allNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
        if (!i->isVisible()) return;
        if (i->objectName() == name) out << i;
        for (QQuickItem* c : i->childItems())
            walk(c);
    };
    walk(root);
    // Stable, so items at the same height keep their tree order and an index into the list means
    // the same item each time.
    std::stable_sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    return out;
}
