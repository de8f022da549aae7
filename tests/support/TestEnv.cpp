#include "TestEnv.h"

#include "SkinSettings.h"

#include <QStandardPaths>
#include <QTcpServer>

TestEnv::TestEnv(QDateTime now) : clock(std::move(now)) {
    QStandardPaths::setTestModeEnabled(true);
    Platform::reset();
    Platform::setScheduler(&clock);
    Platform::setUrlOpener(&urls);
    Platform::setScreen(&screen);
    Platform::setPush(&push);
    Platform::setTrackerFactory([this](const QString&) {
        auto t = std::make_unique<RecordingTracker>();
        tracker = t.get();
        return t;
    });
    Settings::load(dir.path() + QStringLiteral("/none.conf"));
    // No test reaches a server it did not start: the news API points at a loopback port just closed.
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        Settings::NEWS_API = QStringLiteral("http://127.0.0.1:%1/projects/api").arg(probe.serverPort());
    }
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

void TestEnv::start() { norvel->start(); }

void TestEnv::reopenStores() { Shared::setDataDir(dir.path()); }
