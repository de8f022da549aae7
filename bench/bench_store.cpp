// One durable write of the main store against a bare write+fsync of the same bytes, in the same run.
#include "utils/LocalStore.h"
#include "utils/Shared.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
PFCTaskVO diaryOf(int entries) {
    PFCTaskVO t({}, {});
    const int days = std::max(1, entries / 10);
    for (int d = 0; d < days; ++d) {
        const QString key = QStringLiteral("%1.%2")
                                .arg(d % 28 + 1, 2, 10, QLatin1Char('0'))
                                .arg(d % 12 + 1, 2, 10, QLatin1Char('0'));
        t.pfc.append(PFCVO(1834.25 + d, 71.3, 64.05, 220.7, key));
        for (int i = 0; i < 10 && t.products.size() < entries; ++i)
            t.products.append(ProductVO(QStringLiteral("Гречка отварная %1").arg(i), 132.4 + i * 0.1, 4.51,
                                        2.3, 25.05 + i, 150 + i, key));
    }
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The same bytes the store writes, straight to one file, then fsync of the file and the folder.
double bareWrite(const QString& dir, const QByteArray& bytes) {
    QElapsedTimer t;
    t.start();
    const QByteArray file = QFile::encodeName(dir + QStringLiteral("/bare.json"));
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dfd);
    ::close(dfd);
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-store-XXXXXX"));
    Shared::setDataDir(dir.path());
    std::printf("durable store write of the diary vs bare write+fsync of the same bytes (medians)\n");
    std::printf("%-8s %10s %12s %12s %12s %9s %9s %10s\n", "entries", "bytes", "write ms", "reopened ms",
                "bare ms", "write/bare", "reop/bare", "load ms");
    for (int entries : {365, 3650, 36500}) {
        const PFCTaskVO diary = diaryOf(entries);
        Shared::PFCTaskSO(diary); // warm: the document exists, so the backup path runs too
        const QByteArray bytes = [&] {
            QFile f(dir.path() + QStringLiteral("/norvel.json"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // A day's write: one entry more, its day's totals grown, the whole diary stored. Every other
        // round first reopens the store, so the diary is read from disk first ("reopened"; "load" is that
        // first read).
        std::vector<double> warm, cold, bare, load;
        const int rounds = entries >= 36500 ? 21 : 41;
        PFCTaskVO d = diary;
        for (int r = 0; r < rounds; ++r) {
            const bool reopen = r % 2 == 1;
            QElapsedTimer l;
            l.start();
            if (reopen) Shared::setDataDir(dir.path());
            d = Shared::PFCTaskSO();
            if (reopen) load.push_back(l.nsecsElapsed() / 1e6);
            d.products.append(ProductVO(QStringLiteral("Кефир"), 53, 2.9, 2.5, 4, 100, d.pfc.last().date));
            d.pfc.last().kkal += 53;
            QElapsedTimer t;
            t.start();
            Shared::PFCTaskSO(d);
            (reopen ? cold : warm).push_back(t.nsecsElapsed() / 1e6);
            bare.push_back(bareWrite(dir.path(), bytes));
        }
        const double w = median(warm), c = median(cold), b = median(bare);
        std::printf("%-8d %10lld %12.3f %12.3f %12.3f %8.2fx %8.2fx %10.1f\n", entries,
                    (long long)bytes.size(), w, c, b, w / b, c / b, median(load));
    }
    Shared::setDataDir(QString());
    return 0;
}
