// What the stores do when the disk or the files on it go wrong: nothing the user recorded is lost
// without the user being told, and nothing readable is written over.
#include "Message.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "store/Backup.h"
#include "store/DiaryExport.h"
#include "store/LocalStore.h"
#include "store/StoreDb.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <limits>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
QStringList setAside(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}
const ProductVO BREAD(QStringLiteral("Хлеб"), 250, 8, 1.5, 48, 30, QStringLiteral("05.03"));

// Makes the open() calls of the process fail with EMFILE while it lives, after `spare` more.
class FileLimit {
public:
    explicit FileLimit(int spare = 0) {
        getrlimit(RLIMIT_NOFILE, &m_old);
        const int next = ::dup(0);
        ::close(next);
        rlimit low = m_old;
        low.rlim_cur = rlim_t(next + spare);
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~FileLimit() { setrlimit(RLIMIT_NOFILE, &m_old); }

private:
    rlimit m_old{};
};

// Files may not grow past `bytes` while it lives (a limit that holds for root as well).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};
// A small file system of its own (tmpfs) that can be filled up or made read-only; mounting needs root.
class SmallDisk {
public:
    explicit SmallDisk(const QString& path) : m_path(path) {
        QDir().mkpath(path);
        m_ok = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        if (m_ok) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }
    void fill() {
        QFile f(m_path + QStringLiteral("/filler"));
        f.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }
    void free() { QFile::remove(m_path + QStringLiteral("/filler")); }
    bool readOnly(bool ro) {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                       MS_REMOUNT | (ro ? MS_RDONLY : 0), "size=1m") == 0;
    }

private:
    QString m_path;
    bool m_ok = false;
};

ProductVO eaten(int i) {
    ProductVO e(QStringLiteral("Еда %1").arg(i), 100 + i, 5, 5, 5, 100, QStringLiteral("05.03"));
    e.year = 2026;
    return e;
}
// Puts bytes in the database's place that its engine cannot read; gives them back.
QByteArray damageDatabase(const TestEnv& env) {
    QByteArray junk(8192, 'x');
    junk.prepend("SQLite format 3");
    writeFile(env.dataDir() + "/norvel.db", junk);
    QFile::remove(env.dataDir() + "/norvel.db-wal");
    return junk;
}

// A diary of 3,000 entries whose database has a damaged page in the middle; the stores closed.
bool damagedDiaryRows(const TestEnv& env) {
    PFCTaskVO d = Shared::PFCTaskSO();
    for (int i = 0; i < 3000; ++i)
        d.products.append(
            ProductVO(QStringLiteral("Запись %1").arg(i), i, 1, 1, 1, 100, QStringLiteral("05.03")));
    Shared::PFCTaskSO(d);
    Shared::setDataDir(QString());
    QFile db(env.dataDir() + "/norvel.db");
    if (QFile::exists(env.dataDir() + "/norvel.db-wal") || !db.open(QIODevice::ReadWrite) ||
        db.size() <= 40 * 4096)
        return false;
    db.seek(db.size() / 2 / 4096 * 4096);
    return db.write(QByteArray(3 * 4096, '\xff')) == 3 * 4096;
}

// A folder on the small disk in which a first run stored one entry; the stores are closed.
QString folderWithOneEntry(const TestEnv& env) {
    const QString folder = env.dataDir() + QStringLiteral("/disk/data");
    Shared::setDataDir(folder);
    Diary::add(eaten(0));
    Shared::setDataDir(QString());
    return folder;
}
} // namespace

class tst_StoreFaults : public QObject {
    Q_OBJECT
private slots:
    // A document that parses but is not one this store wrote counts as unreadable: it is set aside,
    // the backup is read, and the backup is never overwritten by it.
    void wrongShapeIsSetAsideAndTheBackupUsed_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty object") << "norvel.json" << QByteArray("{}");
        QTest::newRow("game as text") << "norvel.json" << QByteArray(R"({"game":"x"})");
        QTest::newRow("diary entries not a list")
            << "norvel.json" << QByteArray(R"({"pfctask":{"products":{"a":1}},"rate":true})");
        QTest::newRow("water records not a list")
            << "norvel.json" << QByteArray(R"({"game":{"waterTasks":7}})");
        QTest::newRow("keys of another program") << "norvel.json" << QByteArray(R"({"volume":3})");
        QTest::newRow("products not a list") << "product.json" << QByteArray(R"({"addProduct":{}})");
        QTest::newRow("product document empty") << "product.json" << QByteArray("{}");
    }
    void wrongShapeIsSetAsideAndTheBackupUsed() {
        QFETCH(QString, file);
        QFETCH(QByteArray, document);
        TestEnv env;
        const QString path = env.dataDir() + '/' + file;
        const QByteArray backup = file == QLatin1String("product.json")
                                      ? QByteArray(R"({"addProduct":[{"name":"Хлеб","kkal":250}]})")
                                      : QByteArray(R"({"game":{"myWeight":70},"rate":true})");
        writeFile(path, document);
        writeFile(path + ".bak", backup);
        env.reopenStores();
        TraceCapture trace;
        if (file == QLatin1String("product.json")) {
            QCOMPARE(Shared::addProductSO().value(0).name, QStringLiteral("Хлеб"));
            Shared::addProductSO({BREAD, BREAD});
            Shared::addProductSO({BREAD});
        } else {
            QCOMPARE(Shared::GameSO().myWeight, 70);
            QVERIFY(Shared::RateSO());
            Shared::FAVORITES({1});
            Shared::FAVORITES({1, 2});
        }
        QVERIFY2(trace.contains(QStringLiteral("set aside as")), qPrintable(trace.lines.join('\n')));
        QVERIFY(trace.contains(QStringLiteral("loaded from backup")));
        const QStringList aside = setAside(env.dataDir());
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(env.dataDir() + '/' + aside[0]), document);
        // The data of the backup is still on disk after the writes, in the backup or in the new store.
        env.reopenStores();
        if (file == QLatin1String("product.json"))
            QCOMPARE(Shared::addProductSO().size(), 1);
        else
            QCOMPARE(Shared::GameSO().myWeight, 70);
        if (file == QLatin1String("norvel.json")) QCOMPARE(readFile(path + ".bak"), backup);
    }

    // Start-up removes the temporary files of killed writes, and only those.
    void leftoversOfKilledWritesAreRemoved() {
        TestEnv env;
        const QStringList ours{"norvel.json.AbC123", "norvel.json.zz9Q0x", "product.json.x1Y2z3",
                               "norvel.json.bak.tmp", "product.json.bak.tmp"};
        const QStringList theirs{"norvel.json.corrupt-20260305120000000",
                                 "norvel.json.AbC12",
                                 "norvel.json.AbC1234",
                                 "other.json.AbC123",
                                 "norvel.json.notes!",
                                 "norvel.json",
                                 "norvel.json.bak",
                                 "product.json"};
        for (const QString& f : ours + theirs)
            writeFile(env.dataDir() + '/' + f,
                      f.endsWith(QLatin1String(".json")) || f.endsWith(QLatin1String(".bak"))
                          ? QByteArray(R"({"rate":true,"addProduct":[]})")
                          : QByteArray("left"));
        env.reopenStores();
        QVERIFY(Shared::RateSO());
        QVERIFY(Shared::addProductSO().isEmpty());
        const QStringList left = filesIn(env.dataDir());
        for (const QString& f : ours)
            QVERIFY2(!left.contains(f), qPrintable(f));
        for (const QString& f : theirs)
            QVERIFY2(left.contains(f), qPrintable(f));
    }

    // A document that cannot be opened is not damaged: it stays as it is, nothing is written over it
    // this run, the trace says why and the user is told.
    void documentThatCannotBeOpenedIsLeftAlone_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("folder"); // a folder in its place, or too many open files
        QTest::newRow("database, too many open files") << "norvel.db" << false;
        QTest::newRow("database, a folder in its place") << "norvel.db" << true;
        QTest::newRow("older document, too many open files") << "norvel.json" << false;
        QTest::newRow("product document, too many open files") << "product.json" << false;
        QTest::newRow("product document, a folder in its place") << "product.json" << true;
    }
    void documentThatCannotBeOpenedIsLeftAlone() {
        QFETCH(QString, file);
        QFETCH(bool, folder);
        TestEnv env;
        const QString path = env.dataDir() + '/' + file;
        if (file == QLatin1String("norvel.json")) writeFile(path, R"({"rate":true,"favorites2":[5]})");
        Shared::FAVORITES({5});
        Shared::addProductSO({BREAD});
        Shared::setDataDir(QString());
        if (folder) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path + "/inside"));
        }
        const QByteArray before = readFile(path);
        env.reopenStores();
        TraceCapture trace;
        {
            std::unique_ptr<FileLimit> limit(folder ? nullptr : new FileLimit);
            if (file == QLatin1String("product.json"))
                Shared::addProductSO();
            else
                Shared::FAVORITES();
        }
        QVERIFY2(trace.contains(QStringLiteral("cannot open")), qPrintable(trace.lines.join('\n')));
        QVERIFY(setAside(env.dataDir()).isEmpty());
        // Later writes do not replace it.
        Shared::FAVORITES({9});
        Shared::addProductSO({BREAD, BREAD});
        QCOMPARE(readFile(path), before);
        if (folder) QVERIFY(QFileInfo(path).isDir());
        env.start();
        QVERIFY2(env.norvel->toastMessage().startsWith(QStringLiteral("Не удалось открыть ")),
                 qPrintable(env.norvel->toastMessage()));
        QVERIFY(env.norvel->toastVisible());
    }

    // A good database that its engine cannot open or read this time (the files it needs beside it
    // could not be opened) is not damaged: it is neither set aside nor written over, and the next
    // run reads it as it was.
    void databaseThatCannotBeReadNowIsNotSetAside_data() {
        QTest::addColumn<int>("spare"); // open files left before EMFILE
        QTest::newRow("the database file only") << 1;
        QTest::newRow("the database and its log") << 2;
    }
    void databaseThatCannotBeReadNowIsNotSetAside() {
        QFETCH(int, spare);
        TestEnv env;
        writeFile(env.dataDir() + "/norvel.json", R"({"favorites2":[1]})");
        env.reopenStores();
        Shared::FAVORITES({1, 2, 3});
        QCOMPARE(Shared::FAVORITES().size(), 3);
        Shared::setDataDir(QString());
        TraceCapture trace;
        {
            Shared::setDataDir(env.dataDir());
            FileLimit limit(spare);
            Shared::FAVORITES();
        }
        QVERIFY2(setAside(env.dataDir()).isEmpty(), qPrintable(trace.lines.join('\n')));
        QVERIFY2(trace.contains(QStringLiteral("cannot open")), qPrintable(trace.lines.join('\n')));
        Shared::FAVORITES({9});
        env.start();
        QVERIFY2(env.norvel->toastMessage().startsWith(QStringLiteral("Не удалось открыть ")),
                 qPrintable(env.norvel->toastMessage()));
        env.reopenStores();
        QCOMPARE(Shared::FAVORITES(), QList<int>({1, 2, 3}));
    }

    // Data left unread this run (the store could not be opened) is not backed up as if it were empty,
    // and a restore does not go ahead: its way back would write that emptiness over the data.
    void dataLeftUnreadIsNeitherBackedUpNorReplaced_data() {
        QTest::addColumn<bool>("restore"); // or a backup
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void dataLeftUnreadIsNeitherBackedUpNorReplaced() {
        QFETCH(bool, restore);
        TestEnv env;
        const QString file = env.dataDir() + QStringLiteral("/old.norvel-backup");
        Shared::FAVORITES({1});
        QCOMPARE(Backup::save(file), QString());
        Shared::FAVORITES({1, 2, 3});
        PFCTaskVO d = Shared::PFCTaskSO();
        d.products.append(BREAD);
        Shared::PFCTaskSO(d);
        Shared::addProductSO({BREAD});
        Shared::setDataDir(QString());
        {
            Shared::setDataDir(env.dataDir());
            FileLimit limit(1);
            Shared::FAVORITES();
        }
        const QString other = env.dataDir() + QStringLiteral("/new.norvel-backup");
        if (restore) {
            const Backup::Result r = Backup::restore(file);
            QVERIFY2(!r.ok && !r.message.isEmpty(), qPrintable(r.message));
        } else {
            QVERIFY(!Backup::save(other).isEmpty());
            QVERIFY(!QFile::exists(other));
        }
        env.reopenStores();
        QCOMPARE(Shared::FAVORITES(), QList<int>({1, 2, 3}));
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1);
    }

    // Diary rows that cannot be read once the store is open (a damaged page in the middle) are not
    // backed up as a shorter diary.
    void diaryRowsThatCannotBeReadAreNotBackedUp() {
        TestEnv env;
        QVERIFY(damagedDiaryRows(env));
        env.reopenStores();
        const QString file = env.dataDir() + QStringLiteral("/new.norvel-backup");
        QVERIFY(!Backup::save(file).isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    // The same for an export, which reads the rows as it writes them: no file, and the store says so.
    void diaryRowsThatCannotBeReadAreNotExported_data() {
        QTest::addColumn<bool>("csv");
        QTest::newRow("csv") << true;
        QTest::newRow("json") << false;
    }
    void diaryRowsThatCannotBeReadAreNotExported() {
        QFETCH(bool, csv);
        TestEnv env;
        QVERIFY(damagedDiaryRows(env));
        env.reopenStores();
        QVERIFY(!Shared::readOnly());
        const QString file = env.dataDir() + QStringLiteral("/diary.out");
        const DiaryExport::EachEntry entries = [](const std::function<void(const ProductVO&)>& each) {
            return Shared::eachEntrySO(each);
        };
        QVERIFY(
            !(csv ? DiaryExport::saveCsv(file, entries) : DiaryExport::saveJson(file, entries)).isEmpty());
        QVERIFY(!QFile::exists(file));
        QVERIFY(Shared::readOnly());
    }

    // A failed write is told once, in Russian with the reason, a screen's "Добавили …" does not hide
    // it, the change is written at the next chance, and a later success says nothing.
    void failedWriteIsToldOnceAndWrittenLater_data() {
        QTest::addColumn<bool>("database");
        QTest::addColumn<bool>("fileTooBig"); // or the folder gone
        QTest::addColumn<QString>("reason");
        QTest::newRow("diary, folder gone") << true << false << "папка с данными недоступна";
        QTest::newRow("diary, file too big") << true << true << "файл с данными слишком велик";
        QTest::newRow("products, folder gone") << false << false << "папка с данными недоступна";
        QTest::newRow("products, file too big") << false << true << "файл с данными слишком велик";
    }
    void failedWriteIsToldOnceAndWrittenLater() {
        QFETCH(bool, database);
        QFETCH(bool, fileTooBig);
        QFETCH(QString, reason);
        TestEnv env;
        const QString folder = env.dataDir() + QStringLiteral("/data");
        Shared::setDataDir(folder);
        PFCTaskVO diary = Shared::PFCTaskSO();
        diary.products.append(BREAD);
        Shared::PFCTaskSO(diary);
        Shared::addProductSO({BREAD});
        env.start();
        env.clock.advance(5000); // the start's own toasts are gone

        std::unique_ptr<FileSizeLimit> limit(fileTooBig ? new FileSizeLimit(1) : nullptr);
        if (!fileTooBig) {
            QVERIFY(QDir(folder).removeRecursively());
            writeFile(folder, "not a folder");
        }
        QList<ProductVO> many;
        for (int i = 0; i < 300; ++i)
            many.append(
                ProductVO(QStringLiteral("Запись %1").arg(i), i, 1, 1, 1, 100, QStringLiteral("05.03")));
        auto change = [&](int n) {
            if (database) {
                PFCTaskVO d = Shared::PFCTaskSO();
                d.products.append(many.mid(0, n));
                Shared::PFCTaskSO(d);
            } else {
                Shared::addProductSO(many.mid(0, n));
            }
        };
        change(300);
        Message::toast(QStringLiteral("Добавили Хлеб"), true);
        const QString told = env.norvel->toastMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Не удалось сохранить данные: ") + reason), qPrintable(told));
        QVERIFY(env.norvel->toastVisible());
        env.clock.advance(Message::ALERT_MS + 10);
        QVERIFY(!env.norvel->toastVisible());
        change(300); // still failing: not told again
        QVERIFY(!env.norvel->toastVisible());

        limit.reset();
        if (!fileTooBig) {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkpath(folder));
        }
        // Written a while later without another change; the success says nothing.
        env.clock.advance(30000);
        QVERIFY(!env.norvel->toastVisible());
        Shared::setDataDir(folder); // a new run
        if (database)
            QCOMPARE(Shared::PFCTaskSO().products.size(), 601);
        else
            QCOMPARE(Shared::addProductSO().size(), 300);
    }

    // The first change of a run touches only its rows, the diary not read yet; when that write fails,
    // the change stays in what the run reads and reaches the disk later, the rest of the diary with it.
    void failedChangeOfAnUnreadDiaryIsKept_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fileTooBig"); // or the folder gone
        for (const char* c : {"food added", "entry deleted", "water added"}) {
            QTest::addRow("%s, file too big", c) << c << true;
            QTest::addRow("%s, folder gone", c) << c << false;
        }
    }
    void failedChangeOfAnUnreadDiaryIsKept() {
        QFETCH(QString, change);
        QFETCH(bool, fileTooBig);
        TestEnv env;
        const QString folder = env.dataDir() + QStringLiteral("/data");
        Shared::setDataDir(folder);
        for (int i = 0; i < 40; ++i)
            Diary::add(eaten(i));
        Diary::add(Diary::waterEntry(250, "05.03", 2026));
        WaterTaskVO w(250, 250, 2000, "05.03");
        w.year = 2026;
        GameModel::current().updateWaterTaskByDate(w);
        QStringList names;
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            names << p.name;
        Shared::setDataDir(folder); // a new run: nothing read yet
        env.start();
        env.clock.advance(5000);

        std::unique_ptr<FileSizeLimit> limit(fileTooBig ? new FileSizeLimit(1) : nullptr);
        if (!fileTooBig) {
            QVERIFY(QDir(folder).removeRecursively());
            writeFile(folder, "not a folder");
        }
        int drunk = 250;
        if (change == QLatin1String("food added")) {
            Diary::add(eaten(99));
            names << eaten(99).name;
        } else if (change == QLatin1String("entry deleted")) {
            QVERIFY(Diary::take(eaten(7), 7));
            names.removeAt(7);
        } else {
            const Shared::Transaction one;
            w.drunk = drunk = 500;
            GameModel::current().updateWaterTaskByDate(w);
            Shared::DiaryChange c;
            c.at = std::numeric_limits<qsizetype>::max();
            c.inserted.append(Diary::waterEntry(250, "05.03", 2026));
            Shared::PFCTaskSO(c);
            names << c.inserted.first().name;
        }
        QVERIFY(env.norvel->toastMessage().startsWith(QStringLiteral("Не удалось сохранить данные: ")));
        auto check = [&] {
            QStringList now;
            double kkal = 0;
            for (const ProductVO& p : Shared::PFCTaskSO().products) {
                now << p.name;
                kkal += p.kkal;
            }
            QCOMPARE(now, names);
            QCOMPARE(Shared::PFCTaskSO().pfc.size(), 1);
            QCOMPARE(Shared::PFCTaskSO().pfc.first().kkal, kkal);
            QCOMPARE(GameModel::current().findWaterTaskByDate("05.03", 2026)->drunk, drunk);
        };
        check(); // what the run shows
        limit.reset();
        if (!fileTooBig) {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkpath(folder));
        }
        env.clock.advance(30000); // tried again without another change
        Shared::setDataDir(folder);
        check(); // and what the next run reads
    }

    // What a failed write leaves unsaved reaches the disk when the app goes.
    void unsavedChangeIsWrittenAtExit() {
        TestEnv env;
        const QString folder = env.dataDir() + QStringLiteral("/data");
        Shared::setDataDir(folder);
        Shared::RateSO(false);
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "not a folder");
        Shared::RateSO(true);
        QVERIFY(!Shared::flush());
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(Shared::flush());
        Shared::setDataDir(folder);
        QVERIFY(Shared::RateSO());
    }

    // When neither the document nor its backup can be read, the user is told once where they went.
    void bothCopiesUnreadableIsTold() {
        TestEnv env;
        writeFile(env.dataDir() + "/norvel.json", "{");
        writeFile(env.dataDir() + "/norvel.json.bak", "{}");
        env.reopenStores();
        QCOMPARE(Shared::RateSO(), false);
        env.start();
        const QString told = env.norvel->toastMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Не удалось прочитать дневник")), qPrintable(told));
        QVERIFY(told.contains(QDir::toNativeSeparators(env.dataDir())));
        const QStringList aside = setAside(env.dataDir());
        QCOMPARE(aside.size(), 2);
        for (const QString& a : aside)
            QVERIFY2(told.contains(a), qPrintable(a));
        // Told once: the next run finds nothing unreadable.
        env.clock.advance(Message::ALERT_MS + 10);
        env.reopenStores();
        Shared::RateSO(true);
        env.reopenStores();
        QVERIFY(Shared::RateSO());
        QVERIFY(!env.norvel->toastVisible());
    }

    // A damaged database is set aside, the user is told, and the older documents beside it are read.
    void damagedDatabaseIsSetAside() {
        TestEnv env;
        writeFile(env.dataDir() + "/norvel.json", R"({"game":{"myWeight":70}})");
        Shared::RateSO(true);
        Shared::setDataDir(QString());
        const QByteArray junk = damageDatabase(env);
        env.reopenStores();
        QCOMPARE(Shared::GameSO().myWeight, 70);
        const QStringList aside = setAside(env.dataDir());
        QVERIFY2(aside.contains(QStringLiteral("norvel.db.corrupt-") + aside.value(0).mid(18)),
                 qPrintable(aside.join(',')));
        QCOMPARE(readFile(env.dataDir() + '/' + aside[0]), junk);
        env.start();
        QVERIFY(env.norvel->toastMessage().startsWith(QStringLiteral("Не удалось прочитать дневник")));
    }

    // A database that cannot be opened for writing at start because the disk is full is still read;
    // the user is told that, and that the changes will be saved, which then happens: at the next write
    // once there is room, or a while later without one, and everything the run changed lands.
    void fullDiskAtStartIsWrittenOnceThereIsRoom_data() {
        QTest::addColumn<bool>("byWrite"); // or by the retry a while later
        QTest::newRow("at the next write") << true;
        QTest::newRow("a while later") << false;
    }
    void fullDiskAtStartIsWrittenOnceThereIsRoom() {
        QFETCH(bool, byWrite);
        TestEnv env;
        SmallDisk disk(env.dataDir() + QStringLiteral("/disk"));
        if (!disk.ok()) QSKIP("mounting a small tmpfs needs root");
        const QString folder = folderWithOneEntry(env);
        disk.fill();
        Shared::setRetryInterval(5000);
        Shared::setDataDir(folder);
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1); // read though it could not be opened for writing
        for (int i = 1; i <= 3; ++i)
            Diary::add(eaten(i));
        env.start();
        const QString told = env.norvel->toastMessage();
        QVERIFY2(told.startsWith(
                     QStringLiteral("Не удалось сохранить данные: в памяти устройства не осталось места")),
                 qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("Изменения сохранятся при следующей возможности.")),
                 qPrintable(told));
        env.clock.advance(Message::ALERT_MS + 10);
        Diary::add(eaten(4));
        QVERIFY2(!env.norvel->toastVisible(), qPrintable(env.norvel->toastMessage())); // told once

        disk.free();
        if (byWrite)
            Diary::add(eaten(5));
        else
            env.clock.advance(5010);
        QVERIFY(!env.norvel->toastVisible());
        const int want = byWrite ? 6 : 5;
        {
            StoreDb other; // what is on disk now, read apart from the running store
            other.open(folder);
            QCOMPARE(int(other.rows(QStringLiteral("pfctask"), QStringLiteral("products")).size()), want);
        }
        Shared::setDataDir(folder); // a new run
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), want);
        QCOMPARE(d.products.last().name, eaten(want - 1).name);
        QCOMPARE(d.pfc.value(0).kkal, (want * 100 + want * (want - 1) / 2) * 1.0);
        Shared::setRetryInterval(30000);
        Shared::setDataDir(QString());
    }

    // A folder that cannot be written this run: the user is told why and that nothing is saved until
    // a restart, and no later write promises a save that will not happen.
    void readOnlyFolderPromisesNoLaterSave() {
        TestEnv env;
        SmallDisk disk(env.dataDir() + QStringLiteral("/disk"));
        if (!disk.ok()) QSKIP("mounting a small tmpfs needs root");
        const QString folder = folderWithOneEntry(env);
        QVERIFY(disk.readOnly(true));
        Shared::setDataDir(folder);
        Shared::PFCTaskSO();
        env.start();
        const QString told = env.norvel->toastMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Не удалось открыть дневник")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("только для чтения")), qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("изменения до перезапуска не сохранятся.")), qPrintable(told));
        env.clock.advance(Message::ALERT_MS + 10);
        Diary::add(eaten(1));
        env.clock.advance(30000);
        if (env.norvel->toastVisible())
            QVERIFY2(!env.norvel->toastMessage().contains(QStringLiteral("при следующей возможности")),
                     qPrintable(env.norvel->toastMessage()));
        Shared::setDataDir(QString());
        QVERIFY(disk.readOnly(false));
    }

    // After the copy-in the older document keeps a name that says what it is; when the database is
    // lost and only that copy is left, the user is told that what is shown is the copy from before the
    // update, of which day, and where the damaged database went.
    void olderCopyIsNeverShownAsCurrent() {
        TestEnv env;
        const QString json = env.dataDir() + QStringLiteral("/norvel.json");
        writeFile(json, R"({"game":{"myWeight":70},"rate":true})");
        {
            QFile f(json);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2025, 11, 20), QTime(12, 0)),
                                  QFileDevice::FileModificationTime));
        }
        env.reopenStores();
        QCOMPARE(Shared::GameSO().myWeight, 70);
        Diary::add(eaten(1)); // made after the update
        env.reopenStores();
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1);
        QVERIFY(!QFile::exists(json));
        QCOMPARE(readFile(json + QStringLiteral(".before-8.0")),
                 QByteArray(R"({"game":{"myWeight":70},"rate":true})"));

        Shared::setDataDir(QString());
        damageDatabase(env);
        env.reopenStores();
        QCOMPARE(Shared::GameSO().myWeight, 70);
        env.start();
        const QString told = env.norvel->toastMessage();
        QVERIFY2(told.contains(QStringLiteral("копии, сделанной до обновления")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("20.11.2025")), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(env.dataDir())), qPrintable(told));
        const QStringList aside = setAside(env.dataDir());
        QCOMPARE(aside.size(), 1);
        QVERIFY2(told.contains(aside[0]), qPrintable(told));
    }

    // Leftovers of killed writes of the own products go at start-up even when the run never opens them.
    void productLeftoversGoInARunWithoutOwnProducts() {
        TestEnv env;
        const QStringList leftovers{"product.json.Q1w2E3", "product.json.bak.tmp"};
        for (const QString& f : leftovers)
            writeFile(env.dataDir() + '/' + f, "left");
        env.reopenStores();
        Shared::RateSO();
        for (const QString& f : leftovers)
            QVERIFY2(!QFile::exists(env.dataDir() + '/' + f), qPrintable(f));
    }
};

QTEST_GUILESS_MAIN(tst_StoreFaults)
#include "tst_StoreFaults.moc"
