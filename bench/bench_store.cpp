// A day's diary change (one entry more, its day's totals grown), durable, at growing history: the
// database the store keeps now against the whole-document write it kept before (the baseline row),
// and against the bare floors in the same run: write+fsync of the whole document, and of one entry's
// bytes. Bytes are what the process handed to write() for the change.
#include "ScaleFixture.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "store/LocalStore.h"
#include "utils/Shared.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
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
struct Change {
    double addMs = 0, editMs = 0, deleteMs = 0;
    double addCpu = 0, editCpu = 0, deleteCpu = 0; // this thread's processor time, without the waits
};

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and processor time of one call.
template <class F> void timed(std::vector<double>& wall, std::vector<double>& cpu, F f) {
    QElapsedTimer t;
    const double c = cpuMs();
    t.start();
    f();
    wall.push_back(t.nsecsElapsed() / 1e6);
    cpu.push_back(cpuMs() - c);
}

// The screens' own diary changes at a history: an add, an edit (the entry taken out and put back
// changed, as the edit screen does) and a delete, each durable; medians of five after one of each.
Change diaryChanges(int days) {
    const auto dir = bench::historyStore(days);
    Shared::setDataDir(dir->path());
    (void)Shared::PFCTaskSO(); // the start's read, apart
    const QString day = QDate::currentDate().toString(QStringLiteral("dd.MM"));
    const int year = QDate::currentDate().year();
    std::vector<double> add, edit, del, addCpu, editCpu, delCpu;
    for (int r = 0; r < 6; ++r) {
        ProductVO e(QStringLiteral("Кефир"), 53, 2.9, 2.5, 4, 100, day);
        e.year = year;
        timed(add, addCpu, [&] { Diary::add(e); });
        const int last = int(Shared::PFCTaskSO().products.size()) - 1;
        ProductVO changed = e;
        changed.weight = 200;
        changed.kkal = 106;
        timed(edit, editCpu, [&] {
            const Shared::Transaction change;
            Diary::remove(e, last);
            Diary::add(changed);
        });
        timed(del, delCpu, [&] { Diary::remove(changed, last); });
    }
    Shared::setDataDir(QString());
    for (auto* v : {&add, &edit, &del, &addCpu, &editCpu, &delCpu})
        v->erase(v->begin()); // the first of each warms the store's statements up
    return {median(add), median(edit), median(del), median(addCpu), median(editCpu), median(delCpu)};
}
// The first change of a run (the store just opened, nothing of the diary read yet), and a water add as
// the water screen makes it (the day's record and its entry in one change) once the store is warm;
// durable, medians of five.
std::pair<double, double> firstAddAndWater(int days) {
    const QDate today = QDate::currentDate();
    ProductVO e(QStringLiteral("Кефир"), 53, 2.9, 2.5, 4, 100, today.toString(QStringLiteral("dd.MM")));
    e.year = today.year();
    std::vector<double> first, water, cpu;
    for (int r = 0; r < 5; ++r) {
        const auto dir = bench::historyStore(days);
        Shared::setDataDir(dir->path());
        timed(first, cpu, [&] { Diary::add(e); });
        Shared::setDataDir(QString());
    }
    const auto dir = bench::historyStore(days);
    Shared::setDataDir(dir->path());
    GameModel& gm = GameModel::current();
    for (int r = 0; r < 6; ++r) {
        timed(water, cpu, [&] {
            const Shared::Transaction change;
            WaterTaskVO task(250, 250 * (r + 1), 2000, e.date);
            task.year = e.year;
            gm.updateWaterTaskByDate(task);
            Shared::DiaryChange entry;
            entry.at = std::numeric_limits<qsizetype>::max();
            entry.inserted.append(Diary::waterEntry(250, e.date, e.year));
            Shared::PFCTaskSO(entry);
        });
    }
    Shared::setDataDir(QString());
    water.erase(water.begin());
    return {median(first), median(water)};
}
// Today's sums at a start (the store just opened): read from today's rows, and from the whole diary as
// before; medians of five.
std::pair<double, double> todaysSums(int days) {
    const auto dir = bench::historyStore(days);
    std::vector<double> rows, whole;
    int a = 0, b = 0;
    for (int r = 0; r < 5; ++r) {
        Shared::setDataDir(dir->path());
        QElapsedTimer t;
        t.start();
        a = Diary::storedTodaySums().kkal;
        rows.push_back(t.nsecsElapsed() / 1e6);
        Shared::setDataDir(dir->path());
        t.restart();
        b = Diary::todaySums(Shared::PFCTaskSO()).kkal;
        whole.push_back(t.nsecsElapsed() / 1e6);
    }
    Shared::setDataDir(QString());
    if (a != b) std::printf("today's sums differ: %d against %d\n", a, b);
    return {median(rows), median(whole)};
}
// Two figures at each history against an empty one, side by side.
void pairTable(const char* title, const char* a, const char* b,
               std::pair<double, double> (*measure)(int days)) {
    std::printf("\n%s, against an empty history (medians of five)\n", title);
    std::printf("%-24s %14s %8s %14s %8s\n", "history", a, "ratio", b, "ratio");
    const auto none = measure(0);
    for (auto [days, name] : {std::pair{0, "empty"}, std::pair{3650, "ten years (36,500)"},
                              std::pair{10950, "thirty years (109,500)"}}) {
        const auto [x, y] = days ? measure(days) : none;
        std::printf("%-24s %14.3f %7.2fx %14.3f %7.2fx\n", name, x, x / none.first, y, y / none.second);
    }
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
    std::printf("\none diary change through the diary's rules, durable, against an empty history (medians "
                "of five)\n");
    std::printf("%-24s %9s %7s %8s %9s %7s %8s %9s %7s %8s\n", "history", "add ms", "ratio", "cpu ms",
                "edit ms", "ratio", "cpu ms", "del ms", "ratio", "cpu ms");
    const Change none = diaryChanges(0);
    for (auto [days, name] : {std::pair{0, "empty"}, std::pair{3650, "ten years (36,500)"},
                              std::pair{10950, "thirty years (109,500)"}}) {
        const Change c = days ? diaryChanges(days) : none;
        std::printf("%-24s %9.3f %6.2fx %8.3f %9.3f %6.2fx %8.3f %9.3f %6.2fx %8.3f\n", name, c.addMs,
                    c.addMs / none.addMs, c.addCpu, c.editMs, c.editMs / none.editMs, c.editCpu, c.deleteMs,
                    c.deleteMs / none.deleteMs, c.deleteCpu);
    }
    pairTable("the first add of a run, and a water add, durable", "first add ms", "water add ms",
              firstAddAndWater);
    pairTable("today's sums at a start", "today's rows ms", "whole diary ms", todaysSums);
    return 0;
}
