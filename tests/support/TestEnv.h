#pragma once
#include "Norvel.h"
#include "Settings.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "utils/Shared.h"

#include <QTemporaryDir>
#include <memory>

// A fresh world for one test: manual clock, empty temporary data folder, recording seams, and a
// Norvel object (not started unless start() is called).
class TestEnv {
public:
    explicit TestEnv(QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;

    void start(); // the start-up sequence
    QString dataDir() const { return dir.path(); }
    // Drops the stores' memory images so the next read loads from disk, as a new run would.
    void reopenStores();

    QTemporaryDir dir;
    QTemporaryDir configDir; // the deployment settings file, apart from the data folder
    ManualScheduler clock;
    RecordingTracker* tracker = nullptr; // owned by norvel once started
    RecordingUrlOpener urls;
    FixedScreenInfo screen;
    FakePush push;
    FakeFileChooser files; // no chooser of the platform unless a test says so
    RecordingNotifier notifier;
    std::unique_ptr<Norvel> norvel;
    int exits = 0;
};
