#include "Norvel.h"
#include "Settings.h"
#include "SkinSettings.h"
#include "model/Diary.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/subprofile/AddProductView.h"
#include "views/subprofile/EditProductView.h"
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
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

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
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication::setApplicationName(QStringLiteral("NorvelPRO"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvel"));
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
    cli.addOptions({dataDir, selfTest, shot, open, firstFrame});
    cli.process(app);

    const bool testing = cli.isSet(selfTest);
    if (testing) g_previous = qInstallMessageHandler(countingHandler);

    Settings::load();
    if (cli.isSet(dataDir)) Shared::setDataDir(cli.value(dataDir));
    // One running copy per data folder: two writers would lose each other's entries. Taken before
    // anything opens the stores; a killed copy's lock is stale and taken over.
    QDir().mkpath(Shared::dataDir());
    QLockFile lock(Shared::dataDir() + QStringLiteral("/norvel.lock"));
    if (!lock.tryLock(0)) {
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
    QtScreenInfo screen;
    DesktopPush push;
    QNetworkAccessManager network;
    Platform::setScheduler(&scheduler);
    Platform::setUrlOpener(&urls);
    Platform::setScreen(&screen);
    Platform::setPush(&push);
    Platform::setNetwork(&network);

    Norvel norvel;
    norvel.preInitialize();

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("norvel"), &norvel);
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), Settings::instance());
    engine.rootContext()->setContextProperty(QStringLiteral("skin"), SkinSettings::instance());
    engine.load(QUrl(QStringLiteral("qrc:/NorvelApp/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;

    // Application complete: the start-up sequence runs once the window exists, and measures it.
    screen.setWindow(window);
    norvel.start();
    if (cli.isSet(open)) ScreenTable::push(cli.value(open));

    if (cli.isSet(firstFrame)) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, [] { QCoreApplication::exit(0); },
            Qt::QueuedConnection);
    } else if (testing || cli.isSet(shot)) {
        const QString file = cli.value(shot);
        auto done = std::make_shared<bool>(false);
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&, done, file] {
            if (*done) return;
            *done = true;
            if (!testing) {
                // Let the opening transitions settle before the picture.
                QTimer::singleShot(900, &app, [window, file] {
                    const bool ok = window->grabWindow().save(file);
                    QCoreApplication::exit(ok ? 0 : 1);
                });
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
