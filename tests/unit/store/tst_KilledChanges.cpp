// A process killed (SIGKILL) in the middle of the app's own changes: water adds, food adds, new
// products, edits, deletes and restores. After each kill the next start finds every acknowledged
// change, a sound database, each day's water record equal to that day's water entries, each day's
// totals equal to its food entries, every new product's entry with its own product, and a restore
// wholly done or not at all.
#include "SqlValue.h"
#include "TestEnv.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "store/Backup.h"
#include "utils/TextUtil.h"
#include "views/CreateNewProductView.h"
#include "views/Navigator.h"
#include "views/PlaceholderView.h"
#include "views/subprofile/EditProductView.h"
#include "views/subprofile/WaterView.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {
// The parent test sets these three variables for the child, which is the same program started
// again. The presence of the first makes main() take the child's path.
const char* DIR_ENV = "NORVEL_KILLED_CHANGES_DIR";
const char* RUN_ENV = "NORVEL_KILLED_CHANGES_RUN";
const char* BACKUPS_ENV = "NORVEL_KILLED_CHANGES_BACKUPS";
// The key under which the child stores the number of its last finished change. After a kill the
// parent compares it with the last number it saw acknowledged.
const QString MARK = QStringLiteral("killtest");

// A SHA-1 in hex is 40 characters long, and the parent cuts exactly that many out of an "ack"
// line. Equal digests are taken to mean equal data.
QByteArray digest() {
    return QCryptographicHash::hash(QJsonDocument(Backup::snapshot()).toJson(QJsonDocument::Compact),
                                    QCryptographicHash::Sha1)
        .toHex();
}

// The names of the diary's entries and of the own products ("#" before them).
QStringList names() {
    // The "#" keeps an own product apart from a diary entry of the same name when the names are
    // counted.
    QStringList out;
    for (const ProductVO& p : Shared::PFCTaskSO().products)
        out << p.name;
    for (const ProductVO& p : Shared::addProductSO())
        out << QLatin1Char('#') + p.name;
    return out;
}

// Runs 0 to 3 fall on 5 to 8 March and run 4 is on 5 March again, so later runs return to days
// that already have entries and totals.
QDateTime dayOfRun(int run) {
    return QDateTime(QDate(2026, 3, 5).addDays(run % 4), QTime(9, 0));
}

// Output to a pipe is buffered, and a kill would lose what has not been flushed. The parent would
// then miss a change that was already acknowledged.
void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child: one change after another through the app's own screens and rules, until it is killed.
// "do N kind [what]" comes before change N, "ack N digest names…" once it has returned.
int childMain(const QString& dir, int run, const QStringList& backups) {
    TestEnv env(dayOfRun(run));
    // The parent passes the same folder to every run, so a child carries on from whatever the last
    // kill left behind.
    Shared::setDataDir(dir);
    Navigator* nav = env.norvel->navigator();
    nav->push<PlaceholderView>(QStringLiteral("Трекер питания"), false, true);
    QRandomGenerator rng(quint32(run) * 7919u + 1u);
    // Numbering goes on from the stored mark. If change 12 landed but the kill came before its
    // mark, the next child does a 12 again, so names made from the number can repeat.
    int n = Shared::getData(MARK).value_or(QJsonValue(0)).toInt();
    say("ready");
    for (;;) {
        ++n;
        // Read anew for each change, because the last one may have moved the entries and the edit
        // and delete below work by index.
        const QList<ProductVO> entries = Shared::PFCTaskSO().products;
        const QString today = TextUtil::today().key;
        // 0 to 2 add water, 3 and 4 food, 5 and 6 a new product; 7 and 8 edit, 9 to 11 delete, 12
        // restores. With an empty diary 7 to 11 fall through to the restore.
        const int kind = int(rng.bounded(13));
        const QByteArray num = QByteArray::number(n);
        if (kind < 3) {
            say("do " + num + " water");
            auto* v = nav->push<WaterView>();
            v->myWater()->setValue(50 + 50 * rng.bounded(6));
            v->addHandler();
            env.norvel->header()->clickBackHandler();
        } else if (kind < 5) {
            say("do " + num + " food");
            // Dividing by 7 and 3 gives values with no exact binary form, so the day's totals are
            // sums that carry rounding errors.
            ProductVO e(QStringLiteral("Еда %1").arg(n), 100 + rng.bounded(3000) / 10.0,
                        rng.bounded(300) / 10.0, rng.bounded(300) / 7.0, rng.bounded(500) / 3.0, 150, today);
            Diary::add(e);
        } else if (kind < 7) {
            say("do " + num + " product");
            auto* v = nav->push<CreateNewProductView>();
            v->setNameProduct(QStringLiteral("Продукт %1").arg(n));
            v->myKKal2()->setValue(220 + rng.bounded(100));
            v->myProt()->setValue(15.5);
            v->myFat()->setValue(10.25);
            v->myCarb()->setValue(20 + rng.bounded(10));
            v->myWeight()->setValue(50 + rng.bounded(200));
            v->addProductHandler();
            nav->pop();
        } else if (kind < 12 && !entries.isEmpty()) {
            const int at = int(rng.bounded(entries.size()));
            const ProductVO e = entries[at];
            // Water entries are not edited: a draw of 7 or 8 that lands on one deletes it instead.
            if (kind < 9 && !Diary::isWaterEntry(e)) {
                // The name comes last because it may contain spaces; the parent joins everything
                // after the kind back together.
                say("do " + num + " edit " + e.name.toUtf8());
                nav->push<PlaceholderView>(QStringLiteral("Мой рацион"));
                env.norvel->header()->setText(QStringLiteral("Мой рацион"));
                auto* v = nav->push<EditProductView>(e, at);
                v->setNameProduct(QStringLiteral("Правка %1").arg(n));
                v->weight()->setValue(e.weight + 10);
                v->changeWeightHandler();
                v->addProductHandler();
                nav->pop();
            } else {
                say("do " + num + " delete " + e.name.toUtf8());
                Diary::remove(e, at);
            }
        } else if (!backups.isEmpty()) {
            const int which = int(rng.bounded(backups.size()));
            // The index is enough, because the parent keeps the expected digests in the same order
            // as the backup files.
            say("do " + num + " restore " + QByteArray::number(which));
            Backup::restore(backups[which]);
        } else {
            say("do " + num + " none");
        }
        // The mark is stored after the change and before the "ack". A kill in between leaves the
        // store one number ahead of what the parent has read, which it allows for.
        Shared::setData(MARK, n);
        // Gives "ack 12 digest", then a tab before each name, since names contain spaces.
        say("ack " + num + ' ' + digest() + '\t' + names().join(QLatin1Char('\t')).toUtf8());
        env.clock.advance(1000);
        // This loop never returns to an event loop, so objects released with deleteLater() would
        // pile up unless their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Counts rather than a set, because several entries may share a name and the loss of one of them
// must still show.
QHash<QString, int> counted(const QStringList& list) {
    QHash<QString, int> out;
    for (const QString& s : list)
        ++out[s];
    return out;
}

// Returns "ok" for a sound file, otherwise a text saying what is wrong.
QString integrity(const QString& file) {
    const QString check = sqlValue(file, "PRAGMA integrity_check");
    if (check != QLatin1String("ok")) return check.isEmpty() ? QStringLiteral("cannot open") : check;
    // The lengths the database keeps are the rows' own (a database killed before its first commit
    // has neither).
    if (sqlValue(file, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='rows'") != "1")
        return check;
    // The full join also keeps lists found on one side only, and coalesce counts the missing side
    // as 0. A list with 3 rows and no stored length differs, while a stored 0 without rows is
    // fine.
    const QString differing =
        sqlValue(file, "SELECT count(*) FROM (SELECT list, count(*) AS c FROM rows GROUP BY "
                       "list) r FULL JOIN sizes USING(list) WHERE coalesce(n, 0) != "
                       "coalesce(c, 0)");
    return differing == QLatin1String("0")
               ? check
               : QStringLiteral("list lengths differ from the rows: ") + differing;
}

// What the store must hold whatever the moment of the kill; empty when it does.
QString brokenRule() {
    // Water and nutrients are summed again from the entries by day, then compared with the stored
    // records. Days that have a record are struck off, so what remains are days with entries but
    // no record.
    const PFCTaskVO d = Shared::PFCTaskSO();
    QHash<Diary::DayId, double> water;
    QHash<Diary::DayId, std::array<double, 4>> sums;
    for (const ProductVO& p : d.products) {
        const Diary::DayId day = Diary::dayOf(p);
        if (Diary::isWaterEntry(p)) water[day] += Diary::waterAmount(p);
        auto& s = sums[day];
        s[0] += p.kkal, s[1] += p.protaine, s[2] += p.fat, s[3] += p.carbone;
    }
    for (const WaterTaskVO& w : Shared::GameSO().waterTasks) {
        const Diary::DayId day{w.year, w.date};
        // Compared exactly, since the portions used here are whole numbers and add up without
        // error. A day without entries reads as 0, so its record must be 0 as well.
        if (w.drunk != water.value(day))
            return QStringLiteral("water of %1: record %2, entries %3")
                .arg(w.date)
                .arg(w.drunk)
                .arg(water.value(day));
        water.remove(day);
    }
    for (auto it = water.cbegin(); it != water.cend(); ++it)
        if (it.value() != 0)
            return QStringLiteral("water entries of %1 without a record").arg(it.key().second);
    for (const PFCVO& t : d.pfc) {
        const Diary::DayId day{t.year, t.date};
        const auto s = sums.value(day, {0, 0, 0, 0});
        const double got[4] = {t.kkal, t.protaine, t.fat, t.carbone};
        // The stored totals may have been added up in another order than here, so the last digits
        // can differ.
        for (int i = 0; i < 4; ++i)
            if (std::fabs(got[i] - s[i]) > 1e-6)
                return QStringLiteral("totals of %1: %2 against entries %3")
                    .arg(t.date)
                    .arg(got[i])
                    .arg(s[i]);
        sums.remove(day);
    }
    // Only kcal is looked at: a day whose entries sum to 0 kcal may go without totals.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (std::fabs(it.value()[0]) > 1e-6)
            return QStringLiteral("entries of %1 without totals").arg(it.key().second);
    QSet<QString> own;
    for (const ProductVO& p : Shared::addProductSO())
        own.insert(p.name);
    // The child gives this prefix only to products made on the new product screen. An edit renames
    // the entry, which takes it out of this check.
    for (const ProductVO& p : d.products)
        if (p.name.startsWith(QStringLiteral("Продукт ")) && !own.contains(p.name))
            return QStringLiteral("%1 in the diary without its own product").arg(p.name);
    return QString();
}

// A backup of a small, sound history, and the digest of the data a restore of it gives.
QPair<QString, QByteArray> makeBackup(const QString& folder, int seed) {
    const QString data = folder + QStringLiteral("/data-%1").arg(seed);
    Shared::setDataDir(data);
    // Seed 0 makes 5 entries and seed 1 makes 8, so the two backups differ and a mix of them could
    // not match either digest.
    for (int i = 0; i < 5 + seed * 3; ++i) {
        ProductVO e(QStringLiteral("Копия %1-%2").arg(seed).arg(i), 100 + i, 10, 5.5, 20, 100,
                    QStringLiteral("0%1.03").arg(5 + i % 3));
        e.year = 2026;
        Diary::add(e);
    }
    // The 500 must equal the two portions of 250 added below, or brokenRule() would report this
    // day after a restore.
    WaterTaskVO w(250, 500, 1800, QStringLiteral("05.03"));
    w.year = 2026;
    GameModel::current().updateWaterTaskByDate(w);
    for (int portion : {250, 250}) {
        PFCTaskVO d = Shared::PFCTaskSO();
        d.products.append(Diary::waterEntry(portion, QStringLiteral("05.03"), 2026));
        Shared::PFCTaskSO(d);
    }
    ProductVO own(QStringLiteral("Свой %1").arg(seed), 200, 10, 10, 10, 100, QStringLiteral("05.03"));
    Shared::addProductSO({own});
    const QString file = folder + QStringLiteral("/%1.norvel-backup").arg(seed);
    // An empty pair tells the caller that the backup failed; it checks the file name.
    if (!Backup::save(file).isEmpty()) return {};
    // The digest is taken after restoring into a folder of its own, so it describes what a restore
    // yields rather than the data the backup was made from.
    Shared::setDataDir(folder + QStringLiteral("/restored-%1").arg(seed));
    if (!Backup::restore(file).ok) return {};
    return {file, digest()};
}
} // namespace

class tst_KilledChanges : public QObject {
    Q_OBJECT
private slots:
    // NORVEL_KILLS sets the number of kills (the default run makes 40, or stops at 20 s).
    void everyKillLeavesWholeChanges() {
        TestEnv env;
        QTemporaryDir scratch;
        QStringList backups;
        QList<QByteArray> restored;
        for (int seed = 0; seed < 2; ++seed) {
            const auto [file, d] = makeBackup(scratch.path(), seed);
            QVERIFY(!file.isEmpty());
            backups << file;
            restored << d;
        }
        const QString dir = env.dataDir() + QStringLiteral("/data");
        // Unset, not a number or negative all lead to the default. A positive count also lifts the
        // time limit.
        const int kills = qEnvironmentVariableIntValue("NORVEL_KILLS");
        const int maxRuns = kills > 0 ? kills : 40;
        const qint64 maxMs = kills > 0 ? std::numeric_limits<qint64>::max() : 20000;
        QElapsedTimer clock;
        clock.start();
        int runs = 0, acked = 0, inFlightLanded = 0;
        QHash<QByteArray, int> caught; // the kind of change in flight at the kill
        int mark = 0;
        QByteArray state;
        QStringList stateNames;
        {
            // Records the state before the first child, so that a kill before any "ack" still has
            // something to be compared with.
            Shared::setDataDir(dir);
            state = digest();
        }
        while (runs < maxRuns && clock.elapsed() < maxMs) {
            // Points the parent's store away from the folder while the child works in it.
            Shared::setDataDir(QString());
            QProcess child;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QString::fromLatin1(DIR_ENV), dir);
            e.insert(QString::fromLatin1(RUN_ENV), QString::number(runs));
            e.insert(QString::fromLatin1(BACKUPS_ENV), backups.join(QLatin1Char('\n')));
            child.setProcessEnvironment(e);
            child.setStandardErrorFile(QProcess::nullDevice());
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted(10000));
            QByteArray out;
            // Output can arrive in pieces and may already hold the first changes, so all of it is
            // kept for the parsing below.
            while (!out.contains("ready\n")) {
                QVERIFY2(child.waitForReadyRead(10000), "the child did not start");
                out += child.readAllStandardOutput();
            }
            ::usleep(QRandomGenerator::global()->bounded(5000, 120000));
            // The pause of 5 to 120 ms after "ready" lets the kill fall at a random point of the
            // child's work.
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            ++runs;

            // The last acknowledged change, and the one in flight.
            QList<QByteArray> doing;
            out += child.readAllStandardOutput();
            // Later lines override earlier ones. An "ack" clears the change in progress, so
            // whatever is left in doing at the end was begun but not acknowledged.
            for (const QByteArray& line : out.split('\n')) {
                if (line.startsWith("ack ")) {
                    const QList<QByteArray> f = line.mid(4).split(' ');
                    mark = f[0].toInt();
                    const int tab = line.indexOf('\t');
                    // For "ack 12 " the digest starts at 4 + 2 + 1 = 7.
                    state = line.mid(4 + f[0].size() + 1, 40);
                    stateNames =
                        QString::fromUtf8(line.mid(tab + 1)).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
                    doing.clear();
                    ++acked;
                } else if (line.startsWith("do ")) {
                    doing = line.mid(3).split(' ');
                }
            }
            const QString where = QStringLiteral("kill %1 after change %2").arg(runs).arg(mark);
            // Checked before the store opens the folder, so nothing the app does on loading can
            // hide damage.
            QCOMPARE(integrity(dir + QStringLiteral("/norvel.db")), QStringLiteral("ok"));

            // Capturing starts before the data is loaded, so that messages about unreadable data
            // are caught; they are looked for at the end of the round.
            TraceCapture trace;
            Shared::setDataDir(dir);
            const QString broken = brokenRule();
            QVERIFY2(broken.isEmpty(), qPrintable(where + QStringLiteral(": ") + broken));
            const int now = Shared::getData(MARK).value_or(QJsonValue(0)).toInt();
            const QByteArray d = digest();
            const QStringList here = names();
            const QByteArray kind = doing.value(1);
            if (!doing.isEmpty()) ++caught[kind];
            // The kill fell between changes, so the data must be exactly as last acknowledged.
            if (doing.isEmpty() || kind == "none") {
                QCOMPARE(now, mark);
                QVERIFY2(d == state, qPrintable(where));
            } else if (kind == "restore") {
                // Wholly the data as it was or wholly the backup's.
                const QByteArray backup = restored.value(doing.value(2).toInt());
                QVERIFY2(now == mark || now == mark + 1, qPrintable(where));
                // The backup's data may come with either mark, as the kill can fall before or
                // after the mark is stored. The old data is right only with the old mark.
                QVERIFY2(d == backup || (now == mark && d == state), qPrintable(where + " (restore)"));
                if (d != state) ++inFlightLanded;
            } else {
                QVERIFY2(now == mark || now == mark + 1, qPrintable(where));
                // Everything acknowledged is there but what the change in flight takes away.
                QHash<QString, int> have = counted(here);
                QStringList want = stateNames;
                if (kind == "edit" || kind == "delete") {
                    const QString gone = QString::fromUtf8(doing.mid(2).join(' '));
                    // One copy is dropped only if one is really missing. With two entries of that
                    // name, finding one passes and finding none still fails.
                    if (counted(here).value(gone) < counted(want).value(gone)) want.removeOne(gone);
                }
                const QHash<QString, int> wanted = counted(want);
                // More than wanted is allowed, because the change in flight may have added a name.
                for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                    QVERIFY2(have.value(it.key()) >= it.value(),
                             qPrintable(where + QStringLiteral(": lost ") + it.key()));
                if (d != state) ++inFlightLanded;
            }
            // The next round is measured against what was found, not against the last "ack", so a
            // change that landed unacknowledged must not vanish later.
            mark = now;
            state = d;
            stateNames = here;
            QVERIFY2(!trace.contains(QStringLiteral("unreadable")), qPrintable(trace.lines.join('\n')));
            Shared::setDataDir(QString());
            QDir(dir + QStringLiteral("/backups")).removeRecursively(); // safety copies of the restores
        }
        // Guards against passing with hardly any kills, for instance when the time limit ends the
        // loop early.
        QVERIFY(runs >= 10);
        QVERIFY(acked > 0);
        QStringList kinds;
        for (auto it = caught.cbegin(); it != caught.cend(); ++it)
            kinds << QStringLiteral("%1 %2").arg(QString::fromUtf8(it.key())).arg(it.value());
        kinds.sort();
        qInfo("%d kills, %d changes acknowledged, in flight at the kill: %s; %d of them had landed", runs,
              acked, qPrintable(kinds.join(QStringLiteral(", "))), inFlightLanded);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Must come before the test object runs, or the child would run the whole test itself and
    // start children of its own.
    if (qEnvironmentVariableIsSet(DIR_ENV))
        return childMain(qEnvironmentVariable(DIR_ENV), qEnvironmentVariableIntValue(RUN_ENV),
                         qEnvironmentVariable(BACKUPS_ENV).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    tst_KilledChanges t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_KilledChanges.moc"
