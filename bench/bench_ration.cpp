// The ration list's opening against an empty history, in one run: the app starts with the list opened
// (--open ration) and quits on its first drawn frame, offscreen; time and peak resident memory of each
// start. The start without the list, on the same ten-year store, tells the list's own share; a week of
// history fills the first frame with as many rows as years do.
#include "AppLaunch.h"
#include "ScaleFixture.h"
#include "utils/Shared.h"
#include "views/MyRationView.h"
#include "views/render/RowList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using bench::launch;
using bench::median;
using bench::Run;

// In this process, from a store just opened: the list's first page built from the database, against
// reading the whole diary once (what every showing did before the list read pages).
void inProcess(const QString& dir) {
    std::vector<double> read, build;
    int rows = 0, made = 0;
    for (int i = 0; i < 11; ++i) {
        Shared::setDataDir(dir);
        QElapsedTimer t;
        MyRationView view;
        t.start();
        view.showProducts();
        build.push_back(t.nsecsElapsed() / 1e6);
        rows = view.onProducts()->count();
        made = view.onProducts()->madeCount();
        t.restart();
        const PFCTaskVO d = Shared::PFCTaskSO();
        read.push_back(t.nsecsElapsed() / 1e6);
    }
    Shared::setDataDir(QString());
    std::printf(
        "in process, 36,500 entries (median of 11): first page of rows built %.1f ms (%d rows, %d row "
        "objects made before any delegate asks); the whole diary read %.1f ms\n",
        median(build), rows, made, median(read));
}
} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication app(argc, argv);
    const auto emptyDir = bench::historyStore(0), weekDir = bench::historyStore(7),
               fullDir = bench::historyStore(3650), thirtyDir = bench::historyStore(10950);
    const std::string empty = emptyDir->path().toStdString(), week = weekDir->path().toStdString(),
                      full = fullDir->path().toStdString(), thirty = thirtyDir->path().toStdString();
    // NORVEL_BENCH_APP runs another build of the app (an older one, for its figures) on the same stores.
    const char* other = std::getenv("NORVEL_BENCH_APP");
    const std::string appPath = other && *other ? other : NORVEL_APP;
    std::printf("app: %s\n", appPath.c_str());
    const std::vector<std::vector<std::string>> cases = {
        {appPath, "--quit-on-first-frame", "--open", "ration", "--data-dir", empty},
        {appPath, "--quit-on-first-frame", "--open", "ration", "--data-dir", week},
        {appPath, "--quit-on-first-frame", "--open", "ration", "--data-dir", full},
        {appPath, "--quit-on-first-frame", "--data-dir", full},
        {appPath, "--quit-on-first-frame", "--open", "ration", "--data-dir", thirty},
    };
    const char* names[] = {"ration list, empty history", "ration list, a week (70 entries)",
                           "ration list, 36,500 entries", "no list, 36,500 entries",
                           "ration list, 109,500 entries"};
    std::vector<double> ms[5], rss[5];
    for (const auto& c : cases)
        launch(c); // warm-up
    // In turn, so every case sees the same machine.
    for (int i = 0; i < 11; ++i) {
        for (size_t k = 0; k < cases.size(); ++k) {
            const Run r = launch(cases[k]);
            if (r.status != 0) {
                std::printf("a run failed (status %d)\n", r.status);
                return 0;
            }
            ms[k].push_back(r.ms);
            rss[k].push_back(r.rssMb);
        }
    }
    const double m0 = median(ms[0]), r0 = median(rss[0]);
    std::printf("start with the ration list opened, to the first frame, offscreen (median of 11)\n");
    std::printf("%-30s %10s %8s %12s %10s\n", "", "ms", "ratio", "peak RSS MB", "vs empty");
    for (int k = 0; k < 5; ++k)
        std::printf("%-30s %10.1f %7.2fx %12.1f %+9.1f\n", names[k], median(ms[k]), median(ms[k]) / m0,
                    median(rss[k]), median(rss[k]) - r0);
    std::printf("the list's own share at 36,500 entries: %+.1f ms, %+.1f MB\n", median(ms[2]) - median(ms[3]),
                median(rss[2]) - median(rss[3]));
    inProcess(fullDir->path());
    return 0;
}
