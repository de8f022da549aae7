#include "TestEnv.h"
#include "store/LocalStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {
const char* CHILD_ENV = "NORVEL_STORE_WRITER_DIR";

// The state a write carries: every entry and the day total hold the same number.
PFCTaskVO stateOf(int k) {
    PFCTaskVO t({PFCVO(k, k, k, k, QStringLiteral("05.03"))}, {});
    for (int i = 0; i < 200 + k % 37; ++i)
        t.products.append(
            ProductVO(QStringLiteral("Запись %1").arg(i), k, k, k, k, k, QStringLiteral("05.03")));
    return t;
}

// -1 when the diary is not one whole state.
int stateIn(const PFCTaskVO& t) {
    if (t.pfc.isEmpty() && t.products.isEmpty()) return 0;
    if (t.pfc.size() != 1) return -1;
    const int k = int(t.pfc[0].kkal);
    if (t.products.size() != 200 + k % 37) return -1;
    for (const ProductVO& p : t.products)
        if (p.kkal != k || p.weight != k || p.fat != k) return -1;
    return k;
}

// The child: writes one state after another until it is killed.
int writerMain(const QString& dir) {
    Shared::setDataDir(dir);
    int k = stateIn(Shared::PFCTaskSO());
    if (!Shared::RateSO()) Shared::RateSO(true);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        Shared::PFCTaskSO(stateOf(++k));
        // Acknowledged: from here on the state may not be lost.
        std::printf("%d\n", k);
        std::fflush(stdout);
    }
}
} // namespace

class tst_LocalStore : public QObject {
    Q_OBJECT
private slots:
    // The writer is killed (SIGKILL) at random moments; each time the store must load one whole state:
    // the last one it acknowledged or the one it was writing, never from a set-aside or broken store.
    // NORVEL_KILLS asks for more kills than the default run's 300 (or 25 s).
    void killedWriterLeavesAWholeState() {
        TestEnv env;
        QElapsedTimer clock;
        clock.start();
        const int kills = qEnvironmentVariableIntValue("NORVEL_KILLS");
        const int maxRuns = kills > 0 ? kills : 300;
        const qint64 maxMs = kills > 0 ? std::numeric_limits<qint64>::max() : 25000;
        int last = 0, runs = 0, moved = 0;
        QStringList trace;
        while (runs < maxRuns && clock.elapsed() < maxMs) {
            QProcess child;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(CHILD_ENV), env.dataDir());
            child.setProcessEnvironment(e);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForReadyRead(10000));
            // Up to a few writes long also in a sanitizer build, where one takes about 6 ms.
            ::usleep(QRandomGenerator::global()->bounded(15000));
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            ++runs;
            int acknowledged = last;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                bool ok = false;
                const int n = line.toInt(&ok);
                if (ok) acknowledged = n;
            }

            TraceCapture capture;
            env.reopenStores();
            const int k = stateIn(Shared::PFCTaskSO());
            QVERIFY2(k >= last && k >= acknowledged && k <= acknowledged + 1,
                     qPrintable(QStringLiteral("run %1: state %2 after %3, acknowledged %4")
                                    .arg(runs)
                                    .arg(k)
                                    .arg(last)
                                    .arg(acknowledged)));
            QVERIFY(Shared::RateSO());
            QVERIFY2(capture.lines.isEmpty(), qPrintable(capture.lines.join('\n')));
            if (k > last) ++moved;
            last = k;
        }
        QVERIFY(QDir(env.dataDir()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files).isEmpty());
        QVERIFY(runs >= 50);
        QVERIFY(moved > 0);
        qInfo("%d kills, the state moved in %d, last state %d", runs, moved, last);
    }

    // A document as another writer may have laid it out: after a write of one key, every other key
    // reads as it did.
    void otherKeysSurviveAWrite_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("spaces and lines")
            << QByteArray("{\n  \"game\" : { \"myWeight\" : 70 , \"myGender\":\"male\" } "
                          ",\r\n\t\"favorites2\": [ 3 ,1 ]\n}\n");
        QTest::newRow("escaped key") << QByteArray("{\"\\u0067ame\":{\"myWeight\":70},\"x\":\"}\\\"{\"}");
        QTest::newRow("duplicate key")
            << QByteArray("{\"game\":{\"myWeight\":1},\"game\":{\"myWeight\":70},\"x\":[]}");
        QTest::newRow("brackets in texts")
            << QByteArray("{\"a\":[\"]\",\"[\",{\"}\":\"{\"}],\"game\":{\"myWeight\":70}}");
    }
    void otherKeysSurviveAWrite() {
        QFETCH(QByteArray, document);
        TestEnv env;
        QFile f(env.dataDir() + QStringLiteral("/norvel.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(document);
        f.close();
        QJsonObject before;
        QString err;
        QVERIFY2(LocalStore::parse(document, before, err), qPrintable(err));
        env.reopenStores();
        Shared::RateSO(true);
        env.reopenStores();
        QCOMPARE(Shared::GameSO().myWeight, before.value("game").toObject().value("myWeight").toInt());
        for (const QString& k : before.keys())
            QCOMPARE(Shared::getData(k).value_or(QJsonValue()), before.value(k));
        QVERIFY(Shared::RateSO());
    }

    void documentTextReadsBackAsItsValue_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("numbers") << QByteArray(
            R"({"a":[0,-1,1.5,1e300,-2.5e-300,9007199254740993,0.1,32.05,-8834336500424.529]})");
        QTest::newRow("texts") << QByteArray(
            "{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0001 é 😀 \\ud800 end\",\"\":{\"\":\"\"}}");
        QTest::newRow("nesting") << QByteArray(R"({"a":{"b":[[],{},null,true,false,[{"c":[1]}]]}})");
    }
    void documentTextReadsBackAsItsValue() {
        QFETCH(QByteArray, json);
        QJsonObject first, second;
        QString err;
        QVERIFY2(LocalStore::parse(json, first, err), qPrintable(err));
        const QByteArray text = LocalStore::serialize(first);
        QVERIFY2(LocalStore::parse(text, second, err), qPrintable(err + " in " + text));
        QCOMPARE(second, first);
        QCOMPARE(LocalStore::serialize(second), text);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(CHILD_ENV)) return writerMain(qEnvironmentVariable(CHILD_ENV));
    tst_LocalStore t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_LocalStore.moc"
