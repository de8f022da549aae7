#pragma once
#include "TestEnv.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>
#include <vector>

class QQmlEngine;

// One Qt Quick test world: a fresh TestEnv, an engine (where the looks find env's Norvel, the settings
// and the skin as singletons) and a window, either the app's own (Main.qml) or a bare one that shows
// single looks.
// Every warning from construction to close() is collected; a test fails on any of them.
class LooksHarness {
public:
    LooksHarness();
    ~LooksHarness();
    LooksHarness(const LooksHarness&) = delete;

    // The whole app window from qrc:/NorvelApp/Main.qml; false when it did not load as a window.
    bool openApp();
    // The app window, the start-up sequence run and its opening timers past, the window shown.
    bool openStartedApp();
    // A bare shown window for looks loaded with load(); false when it was not exposed.
    bool openWindow(int width, int height);
    // Creates a look from QML text (after `import QtQuick` and `import NorvelApp`) in which the
    // object it shows is `subject`; each look gets its own context, so a later load does not rebind
    // an earlier one. Null (with the errors as warnings) when it does not load.
    QQuickItem* load(const QByteArray& qml, QObject* subject);

    // An object that outlives the looks that show it (destroyed after them, before env).
    template <class T> T& make() {
        objects.push_back(std::make_unique<T>());
        return *static_cast<T*>(objects.back().get());
    }

    // Closes the window and the engine, drops the objects and env, stops collecting and returns
    // every warning seen.
    QStringList close();

    QQuickWindow* window() const { return win; }
    // Lets queued events and a few frames run.
    void settle();
    // With NORVEL_SHOTS=DIR, saves the window as DIR/name.png once it has settled.
    void shot(const QString& name);
    // A mouse click at the item's centre.
    void click(QQuickItem* target);
    // A press held for 60 ms and a release at `at` (the centre by default), then settle().
    void tapOn(QQuickItem* target, QPointF at = QPointF(-1, -1));

    static QPoint centreOf(QQuickItem* item);
    // Through the visual tree: delegates and items a Loader made are not QObject children of the look.
    // The first in tree order, with visibleOnly skipping hidden branches.
    static QQuickItem* find(QQuickItem* at, const QString& name, bool visibleOnly = true);
    // Every visible item with that name, top of the window first.
    static QList<QQuickItem*> allNamed(QQuickItem* root, const QString& name);

    std::unique_ptr<TestEnv> env;

private:
    void makeEngine(std::unique_ptr<QQmlEngine> e);

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> ownWindow;
    QQuickWindow* win = nullptr;
    std::vector<std::unique_ptr<QObject>> objects;
    bool collecting = true;
};

// Closes and drops the harness, then fails the running test on any warning it collected.
#define LOOKS_CLOSE_CLEAN(harness)                                                                           \
    do {                                                                                                     \
        const QStringList looksWarnings_ = (harness)->close();                                               \
        (harness).reset();                                                                                   \
        QVERIFY2(looksWarnings_.isEmpty(), qPrintable(looksWarnings_.join(QLatin1Char('\n'))));              \
    } while (0)
