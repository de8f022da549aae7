// A second copy of the app on a data folder that a running copy holds says so and leaves at once,
// without touching the stores; a copy that was killed does not keep the folder locked.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
// Every file of the folder with a digest of its bytes; SQLite's shared-memory index changes with every
// read of the running copy, and holds no data.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        if (f.endsWith(QLatin1String("-shm"))) continue;
        QFile file(dir + '/' + f);
        if (file.open(QIODevice::ReadOnly))
            out.insert(f, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}
} // namespace

class tst_SecondCopy : public QObject {
    Q_OBJECT
private slots:
    void secondCopyLeavesTheFirstAlone() {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(data));
        // What the first copy will hold: a diary written by an earlier run.
        QFile doc(data + QStringLiteral("/norvel.json"));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.write(R"({"rate":true,"pfctask":{"products":[{"name":"Хлеб","kkal":250,"date":"05.03"}]}})");
        doc.close();

        // One run to the first frame first, so what a start writes is written before the watch begins.
        QProcess earlier;
        earlier.start(QStringLiteral(NORVEL_APP),
                      {QStringLiteral("--data-dir"), data, QStringLiteral("--quit-on-first-frame")});
        QVERIFY(earlier.waitForFinished(20000));
        QCOMPARE(earlier.exitCode(), 0);

        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(NORVEL_APP), {QStringLiteral("--data-dir"), data});
        QVERIFY(first.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(data + QStringLiteral("/norvel.lock")); }, 10000));
        // Until the first copy has finished what its start writes.
        auto before = snapshot(data);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(700);
            const auto now = snapshot(data);
            if (now == before) break;
            before = now;
        }

        QProcess second;
        QElapsedTimer t;
        t.start();
        second.start(QStringLiteral(NORVEL_APP), {QStringLiteral("--data-dir"), data});
        QVERIFY(second.waitForFinished(5000));
        const qint64 took = t.elapsed();
        QVERIFY(second.exitStatus() == QProcess::NormalExit);
        QVERIFY(second.exitCode() != 0);
        const QString err = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("уже открыт")), qPrintable(err));
        QCOMPARE(snapshot(data), before);
        QVERIFY(first.state() == QProcess::Running);
        qInfo("the second copy left after %lld ms", took);

        // A killed first copy leaves a stale lock: the next copy starts and reads the diary.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QProcess third;
        third.start(QStringLiteral(NORVEL_APP),
                    {QStringLiteral("--data-dir"), data, QStringLiteral("--quit-on-first-frame")});
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), 0);
        QVERIFY(!QString::fromLocal8Bit(third.readAllStandardError()).contains(QStringLiteral("уже открыт")));
    }
    // A folder that refuses the lock file itself (here a full disk: not a byte more may be written)
    // is not a running copy: the app starts, and the stores tell the user what they cannot save.
    void aFolderThatRefusesTheLockIsNoRunningCopy() {
        QTemporaryDir dir;
        QProcess app;
        app.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            getrlimit(RLIMIT_FSIZE, &none);
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
        });
        app.start(QStringLiteral(NORVEL_APP),
                  {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--quit-on-first-frame")});
        QVERIFY(app.waitForFinished(20000));
        const QString err = QString::fromLocal8Bit(app.readAllStandardError());
        QVERIFY2(!err.contains(QStringLiteral("уже открыт")), qPrintable(err));
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/norvel.lock")));
    }
};

QTEST_GUILESS_MAIN(tst_SecondCopy)
#include "tst_SecondCopy.moc"
