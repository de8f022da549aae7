// The app's time from start to its first drawn frame and its peak resident memory (offscreen),
// against a minimal Qt Quick + Controls window, both started the same way in the same run; then the
// same with ten and thirty years of history (36,500 and 109,500 diary entries, a water record a day)
// against an empty one, started on each screen.
#include "AppLaunch.h"
#include "ScaleFixture.h"
#include "store/LocalStore.h"
#include "utils/Shared.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using bench::launch;
using bench::median;
using bench::Run;

// A later start's document (the first-run hints done), with `days` days of history up to today.
QByteArray documentWith(int days) {
    PFCTaskVO diary({}, {});
    GameVO game(0, FacebookVO(), VkontakteVO(), {}, GameVO::DEFAULT_CAPACITY);
    const QDate today = QDate::currentDate();
    for (int d = days - 1; d >= 0; --d) {
        const QString key = today.addDays(-d).toString(QStringLiteral("dd.MM"));
        diary.pfc.append(PFCVO(1834.25, 71.3, 64.05, 220.7, key));
        for (int i = 0; i < 10; ++i)
            diary.products.append(ProductVO(QStringLiteral("Гречка отварная %1").arg(i), 132.4 + i * 0.1,
                                            4.51, 2.3, 25.05 + i, 150 + i, key));
        game.waterTasks.append(WaterTaskVO(250, 1500, 2000, key));
    }
    QJsonObject doc{{"firstrun", QJsonObject{{"firstRun", false},
                                             {"firstRunTasks", false},
                                             {"firstRunNews", false},
                                             {"firstRunProfile", false},
                                             {"firstRunDieta", false}}},
                    {"game", Shared::encode(game)},
                    {"pfctask", Shared::encode(diary)}};
    return LocalStore::serialize(doc);
}

void history(const char* app) {
    QTemporaryDir emptyDir(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
    QTemporaryDir fullDir(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
    // Made in a child: a child's peak RSS counts its parent's memory until it runs the app.
    const pid_t maker = fork();
    if (maker == 0) {
        for (auto [dir, days] : {std::pair{&emptyDir, 0}, std::pair{&fullDir, 3650}}) {
            QFile f(dir->path() + QStringLiteral("/norvel.json"));
            f.open(QIODevice::WriteOnly);
            f.write(documentWith(days));
        }
        _exit(0);
    }
    waitpid(maker, nullptr, 0);
    const std::string dirs[2] = {emptyDir.path().toStdString(), fullDir.path().toStdString()};
    // The first start of each copies the older document into the database; measured apart.
    Run copy[2];
    for (int k = 0; k < 2; ++k)
        copy[k] = launch({app, "--quit-on-first-frame", "--data-dir", dirs[k]});
    std::printf("\nthe first start on ten years in norvel.json (36,500 entries, 3,650 water records) against "
                "none: the copy-in\n");
    std::printf("%-22s %10s %10s %7s %12s %12s %8s\n", "", "empty ms", "10y ms", "ratio", "empty RSS",
                "10y RSS MB", "+MB");
    std::printf("%-22s %10.1f %10.1f %6.2fx %12.1f %12.1f %8.1f\n", "(first run: copy-in)", copy[0].ms,
                copy[1].ms, copy[1].ms / copy[0].ms, copy[0].rssMb, copy[1].rssMb,
                copy[1].rssMb - copy[0].rssMb);
    // The screens on the shared fixture's stores: none, ten and thirty years.
    const auto stores = {bench::historyStore(0), bench::historyStore(3650), bench::historyStore(10950)};
    std::vector<std::string> at;
    for (const auto& d : stores)
        at.push_back(d->path().toStdString());
    std::printf("\nten and thirty years of history against none, start to first frame on each screen (median "
                "of 7)\n");
    std::printf("%-22s %9s %9s %7s %9s %7s %10s %7s %7s\n", "screen", "empty ms", "10y ms", "ratio", "30y ms",
                "ratio", "empty RSS", "10y +MB", "30y +MB");
    for (const char* screen : {"", "task", "ration", "stat", "create_new", "profile"}) {
        std::vector<double> ms[3], rss[3];
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 3; ++k) {
                std::vector<std::string> args{app, "--quit-on-first-frame", "--data-dir", at[size_t(k)]};
                if (*screen) args.insert(args.end(), {"--open", screen});
                const Run r = launch(args);
                ms[k].push_back(r.ms);
                rss[k].push_back(r.rssMb);
            }
        const double m0 = median(ms[0]), r0 = median(rss[0]);
        std::printf("%-22s %9.1f %9.1f %6.2fx %9.1f %6.2fx %10.1f %7.1f %7.1f\n",
                    *screen ? screen : "(start: news)", m0, median(ms[1]), median(ms[1]) / m0, median(ms[2]),
                    median(ms[2]) / m0, r0, median(rss[1]) - r0, median(rss[2]) - r0);
    }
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
    history(NORVEL_APP);
    return 0;
}
