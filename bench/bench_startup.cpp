// The app's time from start to its first drawn frame and its peak resident memory (offscreen),
// against a minimal Qt Quick + Controls window, both started the same way in the same run.
#include <QDir>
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
    QTemporaryDir data(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
    const std::string dataDir = data.path().toStdString();
    std::vector<double> appMs, appRss, peerMs, peerRss;
    // One warm-up each, then alternate so both see the same machine.
    launch({NORVEL_APP, "--quit-on-first-frame", "--data-dir", dataDir});
    launch({MINIMAL_APP});
    for (int i = 0; i < 11; ++i) {
        const Run a = launch({NORVEL_APP, "--quit-on-first-frame", "--data-dir", dataDir});
        const Run p = launch({MINIMAL_APP});
        if (a.status != 0 || p.status != 0) {
            std::printf("a run failed (app status %d, peer status %d)\n", a.status, p.status);
            return 0;
        }
        appMs.push_back(a.ms);
        appRss.push_back(a.rssMb);
        peerMs.push_back(p.ms);
        peerRss.push_back(p.rssMb);
    }
    const double am = median(appMs), pm = median(peerMs), ar = median(appRss), pr = median(peerRss);
    std::printf("start to first frame, offscreen (median of 11)\n");
    std::printf("%-22s %10s %12s\n", "", "ms", "peak RSS MB");
    std::printf("%-22s %10.1f %12.1f\n", "norvel", am, ar);
    std::printf("%-22s %10.1f %12.1f\n", "minimal Quick+Controls", pm, pr);
    std::printf("%-22s %9.2fx %11.2fx\n", "ratio", am / pm, ar / pr);
    return 0;
}
