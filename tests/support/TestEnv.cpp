#include "TestEnv.h"

#include "SkinSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>

TestEnv::TestEnv(QDateTime now) : clock(std::move(now)) {
    QStandardPaths::setTestModeEnabled(true);
    Platform::reset();
    Platform::setScheduler(&clock);
    Platform::setUrlOpener(&urls);
    Platform::setScreen(&screen);
    Platform::setPush(&push);
    Platform::setFiles(&files);
    Platform::setNotifier(&notifier);
    Platform::setTrackerFactory([this](const QString&) {
        auto t = std::make_unique<RecordingTracker>();
        // The app owns the tracker; this plain pointer shows the test the latest one made.
        tracker = t.get();
        return t;
    });
    // No test reaches a server it did not start: every server address points at a loopback port just
    // closed, unless the test gives its own through the environment (which wins over the file).
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        const QString file = configDir.filePath(QStringLiteral("norvel.conf"));
        QSettings conf(file, QSettings::IniFormat);
        conf.setValue(QStringLiteral("deployment/NEWS_API"), closed + QStringLiteral("/projects/api"));
        conf.setValue(QStringLiteral("deployment/SERVER"), closed + QStringLiteral("/projects/norvel/"));
        conf.setValue(QStringLiteral("deployment/RECIPE_FOLDER"), closed + QStringLiteral("/recipes/"));
        // Writes the file out before Settings::load() reads it.
        conf.sync();
        Settings::load(file);
    }
    // Static values outlive a single environment, so each one starts from the same state.
    SkinSettings::colorIndex = 0;
    SkinSettings::setGlobalRation(1);
    Norvel::backCounter = 0;
    Norvel::TEST = false;
    Shared::setDataDir(dir.path());
    norvel = std::make_unique<Norvel>();
    norvel->exitApp = [this] { ++exits; };
}

TestEnv::~TestEnv() {
    norvel.reset();
    Shared::setDataDir(QString());
    Platform::reset();
}

void TestEnv::start() {
    norvel->start();
}

void TestEnv::reopenStores() {
    Shared::setDataDir(dir.path());
}
