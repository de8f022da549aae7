#pragma once
// Years of history made through the app's own store, as the benches share it: ten entries a day (the
// last of them water), the day's totals and its water record, up to today, each with its year; the
// first-run hints done. Thirty years are 109,500 entries; each size is made once per run and copied.
#include "utils/Shared.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
inline void fillHistory(const QString& dir, int days) {
    Shared::setDataDir(dir);
    PFCTaskVO diary({}, {});
    GameVO game = Shared::GameSO();
    const QDate today = QDate::currentDate();
    for (int d = days - 1; d >= 0; --d) {
        const QDate day = today.addDays(-d);
        const QString key = day.toString(QStringLiteral("dd.MM"));
        PFCVO total(0, 0, 0, 0, key);
        total.year = day.year();
        for (int i = 0; i < 10; ++i) {
            ProductVO e(QStringLiteral("Гречка отварная %1").arg(i), 198.6 + i, 6.8, 3.4, 37.6, 150 + i, key);
            if (i == 9) e = ProductVO(QStringLiteral("250 мл. воды"), 0, 0, 0, 0, 0, key);
            e.year = day.year();
            total.kkal += e.kkal;
            total.protaine += e.protaine;
            total.fat += e.fat;
            total.carbone += e.carbone;
            diary.products.append(e);
        }
        diary.pfc.append(total);
        WaterTaskVO w(250, 1500, 2132, key);
        w.year = day.year();
        game.waterTasks.append(w);
    }
    Shared::PFCTaskSO(diary);
    Shared::GameSO(game);
    FirstRunVO f = Shared::FirstRunSO();
    f.firstRun = f.firstRunTasks = f.firstRunNews = f.firstRunProfile = false;
    Shared::FirstRunSO(f);
    Shared::setDataDir(QString());
}

// A fresh folder holding `days` of history: the first of each size is made, later ones are copies.
inline std::unique_ptr<QTemporaryDir> historyStore(int days) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
    auto& first = made[days];
    if (!first) {
        first = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/norvel-bench-XXXXXX"));
        // Made in a child: a child's peak RSS counts its parent's memory until it runs the app, and
        // the history's records would stay in this process.
        const pid_t maker = fork();
        if (maker == 0) {
            fillHistory(first->path(), days);
            _exit(0);
        }
        waitpid(maker, nullptr, 0);
    }
    for (const QString& name : QDir(first->path()).entryList(QDir::Files))
        QFile::copy(first->path() + QLatin1Char('/') + name, dir->path() + QLatin1Char('/') + name);
    return dir;
}
} // namespace bench
