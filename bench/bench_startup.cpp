// The app's time from start to its first drawn frame and its peak resident memory (offscreen),
// against a minimal Qt Quick + Controls window, both started the same way in the same run.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
struct Run {
    double ms = 0;
    double rssMb = 0;
    int status = 0;
};

Run launch(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        r.status = -1;
        return r;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.rssMb = usage.ru_maxrss / 1024.0;
    r.status = status;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A first start opens the profile; every later start (the first-run flag cleared) the news feed.
    QTemporaryDir firstDir(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
    QTemporaryDir laterDir(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
    {
        QFile f(laterDir.path() + QStringLiteral("/norvel.json"));
        f.open(QIODevice::WriteOnly);
        f.write(R"({"firstrun":{"firstRun":false,"firstRunNews":false}})");
    }
    const std::string first = firstDir.path().toStdString(), later = laterDir.path().toStdString();
    std::vector<double> ms[3], rss[3];
    // One warm-up each, then in turn so all three see the same machine.
    launch({NORVEL_APP, "--quit-on-first-frame", "--data-dir", first});
    launch({MINIMAL_APP});
    for (int i = 0; i < 11; ++i) {
        const Run r[3] = {launch({NORVEL_APP, "--quit-on-first-frame", "--data-dir", first}),
                          launch({NORVEL_APP, "--quit-on-first-frame", "--data-dir", later}),
                          launch({MINIMAL_APP})};
        for (int k = 0; k < 3; ++k) {
            if (r[k].status != 0) {
                std::printf("a run failed (status %d)\n", r[k].status);
                return 0;
            }
            ms[k].push_back(r[k].ms);
            rss[k].push_back(r[k].rssMb);
        }
    }
    const double pm = median(ms[2]), pr = median(rss[2]);
    std::printf(
        "start to first frame, offscreen (median of 11), against a minimal Quick + Controls window\n");
    std::printf("%-30s %10s %8s %12s %8s\n", "", "ms", "ratio", "peak RSS MB", "ratio");
    const char* names[3] = {"norvel, first start (profile)", "norvel, later start (news)",
                            "minimal Quick+Controls"};
    for (int k = 0; k < 3; ++k)
        std::printf("%-30s %10.1f %7.2fx %12.1f %7.2fx\n", names[k], median(ms[k]), median(ms[k]) / pm,
                    median(rss[k]), median(rss[k]) / pr);
    return 0;
}
