// The statistics screen over a year of ten diary entries a day (3,650 entries, 365 day totals, 365
// water records, 365 weights), offscreen: the seven-day charts alone against the whole screen with the
// year chosen in both period views, from building the screen object to its first drawn frame (a
// grab of the window, drawn at once), and to a frame with the period cards below the charts built too. Each
// pair runs in turn, with the stores warm (in memory) and cold (read again from the database). A figure,
// never a verdict: it always exits 0 once it has run.
#include "TestEnv.h"

#include "SkinSettings.h"
#include "views/StatView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvelAppPlugin)

namespace {
void fillYear() {
    const QDate today = Platform::scheduler().now().date();
    PFCTaskVO diary({}, {});
    GameVO game = Shared::GameSO();
    QList<WeightVO> weights;
    for (int back = 364; back >= 0; --back) {
        const QDate d = today.addDays(-back);
        const QString key = d.toString(QStringLiteral("dd.MM"));
        PFCVO day(1834.25, 71.3, 64.05, 220.7, key);
        day.year = d.year();
        diary.pfc.append(day);
        for (int i = 0; i < 10; ++i) {
            ProductVO e(QStringLiteral("Гречка отварная %1").arg(i), 132.4 + i * 0.1, 4.51, 2.3, 25.05 + i,
                        150 + i, key);
            e.year = d.year();
            diary.products.append(e);
        }
        WaterTaskVO w(250, 1500, 2000, key);
        w.year = d.year();
        game.waterTasks.append(w);
        weights.append(WeightVO(80 - back / 30, key, d.year()));
    }
    Shared::PFCTaskSO(diary);
    Shared::GameSO(game);
    Shared::WeightLogSO(weights);
}

QQuickItem* findNamed(QQuickItem* at, const QString& name) {
    if (at->objectName() == name) return at;
    for (QQuickItem* c : at->childItems())
        if (QQuickItem* f = findNamed(c, name)) return f;
    return nullptr;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Bench {
    TestEnv& env;
    QQmlEngine& engine;
    QQuickWindow& window;
    double builtMs = 0; // until the cards below the charts are built too

    // Milliseconds from a new screen object to the first frame that shows its look.
    double open(bool wholeScreen, bool cold) {
        if (cold) env.reopenStores();
        QElapsedTimer t;
        t.start();
        auto view = std::make_unique<StatView>();
        QByteArray qml;
        if (wholeScreen) {
            view->created();
            view->period()->choosePeriod(365);
            view->weightChart()->choosePeriod(365);
            qml = "import QtQuick\nimport NorvelApp\nStatView { view: subject; width: 360; height: 586 }";
        } else {
            // What the seven-day screen does when it opens, and its chart area alone.
            view->created();
            qml = "import QtQuick\nimport NorvelApp\nItem { width: 360; height: 586; StatItem { width: 360; "
                  "availableHeight: 586; view: subject.statItem } }";
        }
        QQmlContext context(engine.rootContext());
        context.setContextProperty(QStringLiteral("subject"), view.get());
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/NorvelApp/StatBench.qml")));
        std::unique_ptr<QObject> made(component.create(&context));
        auto* item = qobject_cast<QQuickItem*>(made.get());
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return -1;
        }
        item->setParentItem(window.contentItem());
        // A frame drawn there and then, with what the look holds at that moment.
        window.grabWindow();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (wholeScreen)
            while (!findNamed(item, QStringLiteral("weightChart"))) {
                window.update();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        window.grabWindow();
        builtMs = double(t.nsecsElapsed()) / 1e6;
        item->setParentItem(nullptr);
        return ms;
    }
};
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestEnv env;
    Settings::setScreen(360, 640);
    fillYear();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("norvel"), env.norvel.get());
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), Settings::instance());
    engine.rootContext()->setContextProperty(QStringLiteral("skin"), SkinSettings::instance());
    QQuickWindow window;
    window.resize(360, 586);
    window.show();
    Bench b{env, engine, window};
    // A warm-up of each, then in turn, so both see the same machine.
    b.open(false, false);
    b.open(true, false);
    std::printf(
        "statistics over a year of ten entries a day, object to first frame, offscreen (median of 21)\n");
    std::printf("%-8s %14s %20s %7s %24s %7s\n", "stores", "seven-day ms", "with year views ms", "ratio",
                "year views built ms", "ratio");
    for (bool cold : {false, true}) {
        std::vector<double> seven, year, built;
        for (int i = 0; i < 21; ++i) {
            seven.push_back(b.open(false, cold));
            year.push_back(b.open(true, cold));
            built.push_back(b.builtMs);
        }
        const double s = median(seven), y = median(year), a = median(built);
        std::printf("%-8s %14.2f %20.2f %6.2fx %24.2f %6.2fx\n", cold ? "cold" : "warm", s, y, y / s, a,
                    a / s);
    }
    // The screen object reads its period views as it opens, so the seven-day column holds that reading
    // too: here is what it costs on its own (30 days, as a screen opens), with warm stores.
    std::vector<double> own;
    StatView view;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer t;
        t.start();
        view.period()->load();
        view.weightChart()->load();
        own.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("the period views' own reading (30 days, warm), inside both columns: %.2f ms\n", median(own));
    return 0;
}
