#include "Norvel.h"
#include "Settings.h"
#include "SkinSettings.h"
#include "model/Diary.h"
#include "platform/ColorScheme.h"
#include "platform/CountingNetwork.h"
#include "platform/PictureNetwork.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/popups/ConnectVKPopUp.h"
#include "views/popups/RateAppPopUp.h"
#include "views/subprofile/AddProductView.h"
#include "views/subprofile/EditProductView.h"
#include "views/subprofile/NewsDetailsView.h"
#include "views/subprofile/WaterView.h"
#include "views/ui/Header.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLockFile>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTcpServer>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <functional>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Norvel_CorePlugin)
Q_IMPORT_QML_PLUGIN(NorvelAppPlugin)

namespace {
int g_qmlProblems = 0;
QtMessageHandler g_previous = nullptr;

bool isQmlProblem(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (type < QtWarningMsg) return false;
    const QByteArray cat(ctx.category ? ctx.category : "");
    return cat.startsWith("qt.qml") || cat == "qml" || cat == "js" || msg.contains(QLatin1String(".qml:")) ||
           msg.contains(QLatin1String("qrc:/"));
}

void countingHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (isQmlProblem(type, ctx, msg)) ++g_qmlProblems;
    if (g_previous) g_previous(type, ctx, msg);
}

// Told to a second copy started on the same data folder: shown for a moment, no click needed.
class AlreadyOpenWindow : public QRasterWindow {
public:
    explicit AlreadyOpenWindow(QString text) : m_text(std::move(text)) { resize(360, 120); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect area(QPoint(), size());
        p.fillRect(area, Qt::white);
        p.drawText(area.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
};

void loadFonts() {
    const int regular = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Regular.ttf"));
    const int bold = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Bold.ttf"));
    if (regular < 0 || bold < 0) Trace::line(QStringLiteral("fonts: Roboto missing from the resources"));
    const QString family = regular >= 0 ? QFontDatabase::applicationFontFamilies(regular).value(0)
                                        : QStringLiteral("sans-serif");
    // The looks name the two faces RobotoRegular and RobotoBold.
    QFont::insertSubstitution(QStringLiteral("RobotoRegular"), family);
    QFont::insertSubstitution(QStringLiteral("RobotoBold"), family);
    QFont f(QStringLiteral("RobotoRegular"));
    QGuiApplication::setFont(f);
}

// A picture of the looks still being fetched or decoded where it would show.
// Scrolls the flickable that holds the item named `name` so that the item stands at its top.
bool scrollToTop(QQuickItem* root, const QString& name) {
    QQuickItem* item = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
        for (QQuickItem* c : at->childItems()) {
            if (item) return;
            if (c->objectName() == name && c->isVisible()) item = c;
            else find(c);
        }
    };
    find(root);
    if (!item) return false;
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) continue;
        auto* content = p->property("contentItem").value<QQuickItem*>();
        if (!content) return false;
        // A list's header sits above its origin, so the range starts there.
        const double top = p->property("originY").toDouble();
        const double most = top + std::max(0.0, p->property("contentHeight").toDouble() - p->height());
        p->setProperty("contentY", std::clamp(item->mapToItem(content, QPointF(0, 0)).y(), top, most));
        return true;
    }
    return false;
}

bool pictureLoading(const QQuickItem* item) {
    if (!item->isVisible()) return false;
    if (item->inherits("QQuickImageBase")) {
        const QMetaObject* meta = item->metaObject();
        const QMetaEnum status = meta->enumerator(meta->indexOfEnumerator("Status"));
        if (item->property("status").toInt() == status.keyToValue("Loading")) return true;
    }
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), pictureLoading);
}
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication::setApplicationName(QStringLiteral("NorvelPRO"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvel"));
    // Lets Wayland compositors match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("air.norvel.pro"));
    QGuiApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Norvel PRO"));
    cli.addHelpOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Keep the stores in DIR."),
                               QStringLiteral("DIR"));
    QCommandLineOption selfTest(QStringLiteral("self-test"),
                                QStringLiteral("Load every look, exit non-zero on any QML warning."));
    QCommandLineOption shot(QStringLiteral("screenshot"),
                            QStringLiteral("Save the first frame as PNG and exit."), QStringLiteral("FILE"));
    QCommandLineOption open(QStringLiteral("open"),
                            QStringLiteral("Open the screen of a menu id after start."),
                            QStringLiteral("ID"));
    QCommandLineOption firstFrame(
        QStringLiteral("quit-on-first-frame"),
        QStringLiteral("Exit as soon as the first frame is drawn (start-up benchmark)."));
    QCommandLineOption rateNow(
        QStringLiteral("rate-now"),
        QStringLiteral("Show the rate prompt right after start, not 4 minutes later."));
    QCommandLineOption windowSize(QStringLiteral("window-size"),
                                  QStringLiteral("Open the window at WxH pixels (screenshots of tablet sizes)."),
                                  QStringLiteral("WxH"));
    QCommandLineOption scrollTo(QStringLiteral("scroll-to"),
                                QStringLiteral("Before the screenshot, scroll the item named NAME to the top."),
                                QStringLiteral("NAME"));
    cli.addOptions({dataDir, selfTest, shot, open, firstFrame, rateNow, windowSize, scrollTo});
    cli.process(app);

    const bool testing = cli.isSet(selfTest);
    if (testing) g_previous = qInstallMessageHandler(countingHandler);

    Settings::load();
    if (testing) {
        // The self-test never reaches a server: the news API and the recipe site (the diet screen
        // downloads a page when it opens) point at a loopback port just closed. The scripts folder is
        // left: the desktop has no push, and nothing is submitted without a press.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        Settings::NEWS_API = closed + QStringLiteral("/projects/api");
        Settings::RECIPE_FOLDER = closed + QStringLiteral("/recipes/");
    }
    if (cli.isSet(dataDir)) Shared::setDataDir(cli.value(dataDir));
    // One running copy per data folder: two writers would lose each other's entries. Taken before
    // anything opens the stores; a killed copy's lock is stale and taken over.
    QDir().mkpath(Shared::dataDir());
    QLockFile lock(Shared::dataDir() + QStringLiteral("/norvel.lock"));
    const bool locked = lock.tryLock(0);
    if (!locked && lock.error() != QLockFile::LockFailedError) {
        // The folder refuses the lock file itself (read-only, full): no copy holds it. The app still
        // shows the data, and the stores tell the user what they cannot save.
        Trace::line(QStringLiteral("store: no lock on ") + Shared::dataDir() +
                    (lock.error() == QLockFile::PermissionError ? QStringLiteral(" (no permission)")
                                                                : QStringLiteral(" (cannot write)")));
    } else if (!locked) {
        const QString text = QStringLiteral("Norvel PRO уже открыт. Закройте открытое приложение, "
                                            "прежде чем запускать его снова.");
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        AlreadyOpenWindow notice(text);
        notice.show();
        QTimer::singleShot(2500, &app, [] { QCoreApplication::exit(2); });
        app.exec();
        return 2;
    }
    // Whatever a failed write left unsaved gets one more try on the way out.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        if (!Shared::flush()) Trace::line(QStringLiteral("store: unsaved changes at exit"));
    });
    loadFonts();

    QtScheduler scheduler;
    DesktopUrlOpener urls;
    urls.storeWebPage = Settings::STORE_WEB_PAGE;
    QtScreenInfo screen;
    DesktopPush push;
    CountingNetwork network;
    Platform::setScheduler(&scheduler);
    Platform::setUrlOpener(&urls);
    Platform::setScreen(&screen);
    Platform::setPush(&push);
    Platform::setNetwork(&network);

    Norvel norvel;
    norvel.preInitialize();
    norvel.makeRateAppPopUp = [] { return new RateAppPopUp; };
    norvel.makeConnectVKPopUp = [] { return new ConnectVKPopUp; };

    // The "system" theme follows the desktop's preference as it changes.
    PortalColorScheme scheme;
    QObject::connect(&scheme, &PortalColorScheme::changed, &SkinSettings::setSystemDark);
    scheme.start();

    // Pictures go through a manager of the same kind with a disk cache, so they show on a later start.
    PictureNetworkFactory pictures; // outlives the engine
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&pictures);
    engine.load(QUrl(QStringLiteral("qrc:/NorvelApp/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    if (cli.isSet(windowSize)) {
        const QStringList wh = cli.value(windowSize).split(QLatin1Char('x'));
        const int w = wh.value(0).toInt(), h = wh.value(1).toInt();
        if (wh.size() != 2 || w < 200 || h < 200) {
            std::fprintf(stderr, "norvel: --window-size takes WxH, e.g. 768x900\n");
            return 2;
        }
        window->resize(w, h);
    }

    // Application complete: the start-up sequence runs once the window exists, and measures it.
    screen.setWindow(window);
    norvel.start();
    if (cli.isSet(open)) ScreenTable::push(cli.value(open));
    // A look at the prompt without the wait; it still stays away once rated.
    if (cli.isSet(rateNow)) norvel.showRateAppPopUp();

    if (cli.isSet(firstFrame)) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
    } else if (testing || cli.isSet(shot)) {
        const QString file = cli.value(shot);
        const QString target = cli.value(scrollTo);
        auto done = std::make_shared<bool>(false);
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&, done, file, target] {
            if (*done) return;
            *done = true;
            if (!testing) {
                // The picture once the opening animations have ended and the content has come: the
                // screen transition has run (its 250 ms), no animation repeat is running, nothing is due
                // within 1.5 s, no toast shows, no request is waiting for its answer and no picture is
                // loading, seen twice in a row; after 10 s whatever shows, with a note of what was not.
                auto calm = std::make_shared<int>(0);
                auto ticks = std::make_shared<int>(0);
                auto scrolled = std::make_shared<bool>(target.isEmpty());
                auto* poll = new QTimer(&app);
                poll->setInterval(100);
                QObject::connect(
                    poll, &QTimer::timeout, &app,
                    [&scheduler, &norvel, window, file, target, calm, ticks, scrolled, poll] {
                        const int ran = ++*ticks * 100;
                        const bool timers = scheduler.busyWithin(1500), toast = norvel.toastVisible();
                        const int requests = CountingNetwork::inFlight();
                        const bool pictures = pictureLoading(window->contentItem());
                        *calm = timers || toast || requests > 0 || pictures ? 0 : *calm + 1;
                        if ((ran < 500 || *calm < 2) && ran < 10000) return;
                        if (!*scrolled) {
                            *scrolled = true;
                            if (scrollToTop(window->contentItem(), target)) {
                                *calm = 0;
                                return;
                            }
                            std::fprintf(stderr, "screenshot: no item %s to scroll to\n", qPrintable(target));
                        }
                        poll->stop();
                        if (*calm < 2)
                            std::fprintf(stderr,
                                         "screenshot: taken unsettled (timers %d, toast %d, requests %d, "
                                         "pictures loading %d)\n",
                                         int(timers), int(toast), requests, int(pictures));
                        const bool ok = window->grabWindow().save(file);
                        QCoreApplication::exit(ok ? 0 : 1);
                    });
                poll->start();
                return;
            }
            // Show every main screen once, then each sub-screen (and back), a frame each, then judge.
            auto steps = std::make_shared<QList<std::function<void()>>>();
            for (const QString& id : ScreenTable::ids())
                steps->append([id] { ScreenTable::push(id); });
            Navigator* nav = Norvel::Instance()->navigator();
            auto back = [] { Norvel::Instance()->header()->clickBackHandler(); };
            const ProductVO food(QStringLiteral("Творог 5%"), 121, 17.2, 5, 1.8, 150, TextUtil::date());
            steps->append([nav] { nav->push<AddProductView>(); });
            steps->append(back);
            steps->append([nav] { nav->push<WaterView>(); });
            steps->append(back);
            steps->append([nav] {
                NewsVO news(QString(), QStringLiteral("Абзац\n"), QStringLiteral("Новость"), 0.75);
                news.ID = 0;
                nav->push<NewsDetailsView>(news);
            });
            steps->append([] { Norvel::Instance()->swipe(-100); });
            steps->append([] { Norvel::Instance()->swipe(100); });
            steps->append(back);
            steps->append([nav, food] { nav->push<EditProductView>(food, -1); });
            steps->append(back);
            steps->append(
                [nav] { nav->push<EditProductView>(Diary::waterEntry(250, TextUtil::date()), -1); });
            steps->append(back);
            auto next = std::make_shared<std::function<void()>>();
            *next = [steps, next, window] {
                if (steps->isEmpty()) {
                    // Last the overlays that nothing opens yet, so their looks load too.
                    Norvel::Instance()->showUpdater();
                    Norvel::Instance()->showHelper();
                    // Both popups once, whatever the stored "rate" says.
                    Norvel::Instance()->openPopUp(new RateAppPopUp);
                    QTimer::singleShot(150, [] { Norvel::Instance()->openPopUp(new ConnectVKPopUp); });
                    QTimer::singleShot(300, [] {
                        std::fprintf(stderr, "self-test: %d QML problem(s)\n", g_qmlProblems);
                        QCoreApplication::exit(g_qmlProblems == 0 ? 0 : 1);
                    });
                    return;
                }
                steps->takeFirst()();
                window->update();
                QTimer::singleShot(120, *next);
            };
            QTimer::singleShot(300, *next);
        });
    }
    return app.exec();
}
