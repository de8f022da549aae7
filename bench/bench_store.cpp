// A day's diary change (one entry more, its day's totals grown), durable, at growing history: the
// database the store keeps now against the whole-document write it kept before (the baseline row),
// and against the bare floors in the same run: write+fsync of the whole document, and of one entry's
// bytes. Bytes are what the process handed to write() for the change.
#include "store/LocalStore.h"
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

// Bytes this process has handed to write() so far.
qint64 written() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

// Bytes straight to one file, then fsync of the file and the folder.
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

struct Figures {
    double writeMs = 0, bytes = 0, loadMs = 0;
};

PFCTaskVO nextDay(PFCTaskVO d) {
    d.products.append(ProductVO(QStringLiteral("Кефир"), 53, 2.9, 2.5, 4, 100, d.pfc.last().date));
    d.pfc.last().kkal += 53;
    return d;
}

// The store of before: the whole diary as one JSON document, written whole each time.
Figures documentStore(const QString& dir, const PFCTaskVO& diary, int rounds) {
    LocalStore store(QStringLiteral("old"));
    store.open(dir);
    PFCTaskVO d = diary;
    store.setEncoded(QStringLiteral("pfctask"), Shared::encodeText(d));
    std::vector<double> ms, bytes, load;
    for (int r = 0; r < rounds; ++r) {
        d = nextDay(d);
        const qint64 before = written();
        QElapsedTimer t;
        t.start();
        store.setEncoded(QStringLiteral("pfctask"), Shared::encodeText(d));
        ms.push_back(t.nsecsElapsed() / 1e6);
        bytes.push_back(double(written() - before));
        if (r % 4 == 0) {
            QElapsedTimer l;
            l.start();
            LocalStore again(QStringLiteral("old"));
            again.open(dir);
            const PFCTaskVO read = Shared::decodePFCTask(again.value(QStringLiteral("pfctask")));
            load.push_back(l.nsecsElapsed() / 1e6);
            if (read.products.size() != d.products.size()) std::printf("document store lost entries\n");
        }
    }
    return {median(ms), median(bytes), median(load)};
}

// The store of now, through Shared as the screens use it.
Figures databaseStore(const QString& dir, const PFCTaskVO& diary, int rounds) {
    Shared::setDataDir(dir);
    Shared::PFCTaskSO(diary);
    std::vector<double> ms, bytes, load;
    for (int r = 0; r < rounds; ++r) {
        const PFCTaskVO d = nextDay(Shared::PFCTaskSO());
        const qint64 before = written();
        QElapsedTimer t;
        t.start();
        Shared::PFCTaskSO(d);
        ms.push_back(t.nsecsElapsed() / 1e6);
        bytes.push_back(double(written() - before));
        if (r % 4 == 0) {
            QElapsedTimer l;
            l.start();
            Shared::setDataDir(dir);
            const qsizetype n = Shared::PFCTaskSO().products.size();
            load.push_back(l.nsecsElapsed() / 1e6);
            if (n != d.products.size()) std::printf("database store lost entries\n");
        }
    }
    Shared::setDataDir(QString());
    return {median(ms), median(bytes), median(load)};
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("a diary change, durable (medians): the database now, the whole document before, and the "
                "bare write+fsync floors\n");
    std::printf("%-8s %-22s %10s %12s %10s %10s\n", "entries", "", "write ms", "bytes", "load ms",
                "vs floor");
    for (int entries : {365, 3650, 36500}) {
        QTemporaryDir oldDir(QDir::currentPath() + QStringLiteral("/bench-store-XXXXXX"));
        QTemporaryDir newDir(QDir::currentPath() + QStringLiteral("/bench-store-XXXXXX"));
        const PFCTaskVO diary = diaryOf(entries);
        const int rounds = entries >= 36500 ? 41 : 81;
        const Figures before = documentStore(oldDir.path(), diary, rounds);
        const Figures now = databaseStore(newDir.path(), diary, rounds);
        const QByteArray whole = Shared::encodeText(nextDay(diary));
        const QByteArray one = Shared::encodeText(PFCTaskVO({}, {nextDay(diary).products.last()}));
        std::vector<double> bareWhole, bareOne;
        for (int r = 0; r < rounds; ++r) {
            bareWhole.push_back(bareWrite(oldDir.path(), whole));
            bareOne.push_back(bareWrite(newDir.path(), one));
        }
        const double fw = median(bareWhole), fo = median(bareOne);
        std::printf("%-8d %-22s %10.3f %12.0f %10.1f %9.2fx\n", entries, "document (before)", before.writeMs,
                    before.bytes, before.loadMs, before.writeMs / fw);
        std::printf("%-8s %-22s %10.3f %12.0f %10.1f %9.2fx\n", "", "database (now)", now.writeMs, now.bytes,
                    now.loadMs, now.writeMs / fo);
        std::printf("%-8s %-22s %10.3f %12lld %10s\n", "", "floor: whole document", fw,
                    (long long)whole.size(), "");
        std::printf("%-8s %-22s %10.3f %12lld %10s\n", "", "floor: one entry", fo, (long long)one.size(), "");
    }
    return 0;
}
