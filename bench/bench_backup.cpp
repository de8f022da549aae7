// Backup and restore at thirty years of history against an empty one, in one run: peak resident memory
// of a process that opens the store and makes a backup, or restores one of the same size; a process
// that only opens the store is the floor. Medians of five.
#include "AppLaunch.h"
#include "ScaleFixture.h"
#include "store/Backup.h"
#include "utils/Shared.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace {
enum Kind { Opened, Save, Restore };
const char* const NAMES[] = {"store opened, nothing done", "backup", "restore"};

double run(int days, Kind kind, const QString& backupFile) {
    const auto dir = bench::historyStore(days); // a fresh copy: a restore changes it
    const QString path = dir->path();
    return bench::peakInChild([&] {
        Shared::setDataDir(path);
        switch (kind) {
        case Opened:
            return !Shared::readOnly();
        case Save:
            return Backup::save(path + QStringLiteral("/out.norvel-backup")).isEmpty();
        case Restore:
            return Backup::restore(backupFile).ok;
        }
        return false;
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int sizes[] = {0, 10950};
    QTemporaryDir files;
    QString backups[2];
    for (int i = 0; i < 2; ++i) {
        const auto dir = bench::historyStore(sizes[i]);
        backups[i] = files.path() + QStringLiteral("/history-%1.norvel-backup").arg(sizes[i]);
        const QString path = dir->path(), out = backups[i];
        if (bench::peakInChild([&] {
                Shared::setDataDir(path);
                return Backup::save(out).isEmpty();
            }) < 0)
            std::printf("could not make the backup of %d days\n", sizes[i]);
    }
    std::printf(
        "backup and restore, peak RSS of the process (median of 5); backup file %.1f MB at 30 years\n",
        QFileInfo(backups[1]).size() / 1048576.0);
    std::printf("%-28s %12s %14s %10s\n", "", "empty MB", "30 years MB", "+MB");
    for (Kind k : {Opened, Save, Restore}) {
        std::vector<double> e, t;
        for (int i = 0; i < 5; ++i) {
            e.push_back(run(sizes[0], k, backups[0]));
            t.push_back(run(sizes[1], k, backups[1]));
        }
        std::printf("%-28s %12.1f %14.1f %+10.1f\n", NAMES[k], bench::median(e), bench::median(t),
                    bench::median(t) - bench::median(e));
    }
    return 0;
}
