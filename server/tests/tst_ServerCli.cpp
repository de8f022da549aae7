// The operator's subcommands of the real norvel-server binary: content import into a running feed,
// the review of submitted products, registered devices, and the command line's failures. With
// NORVEL_TEST_DB set (a postgresql:// URL) they run against that database, and the health check is
// tried across a connection the database server drops.
#include "NewsContent.h"
#include "NewsStore.h"
#include "ServerHandlers.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#ifndef NORVEL_SERVER_BIN
// The path of the program that cli() and concurrentImports() start; initTestCase() checks it
// before any test runs.
#define NORVEL_SERVER_BIN ""
#endif

namespace {
// The shipped test content. init() copies it for each test, so tests may change their copy freely.
QString fixtures() {
    return qEnvironmentVariable("NORVEL_SERVER_FIXTURES") + QStringLiteral("/content");
}
// A fixed UTC time, so the times the program lists can be compared as exact text.
const QDateTime T0(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

// What one run of the program left behind. A status of -1 marks a run that crashed, and no test
// expects that value.
struct Run {
    int status = -1;
    QString out, err;
};

// Copies folders recursively. NoDotAndDotDot is essential: with "." and ".." in the list the
// recursion would not end. QFile::copy() does not overwrite, so the target should be a fresh
// folder, which init() ensures by numbering them.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& f : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            copyTree(f.filePath(), to + u'/' + f.fileName());
        else
            QFile::copy(f.filePath(), to + u'/' + f.fileName());
    }
}

// Creates the file or replaces its content. The file is closed when `f` goes out of scope, so the
// bytes are on disk before the caller starts the program. A failing QVERIFY leaves just this
// helper; the calling test is marked as failed but runs on.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// Each test gets its own content folder and an empty database from init(). It sets up state
// through NewsStore, raw SQL or the program itself, runs subcommands with cli(), and compares exit
// status, output and tables. Tests do not build on each other's data.
class tst_ServerCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Both are set anew by init() before every test, and for every row of a data-driven one.
    QString dbUrl, content;

    // Runs the program to its end and collects its status and both outputs. The test's database is
    // added unless `withDb` is false. XDG_DATA_HOME points into the temporary folder, so a run
    // that fell back to the default database could not touch the user's own data, and
    // badCommandLines() can see whether one did.
    Run cli(QStringList args, bool withDb = true) {
        if (withDb) args << QStringLiteral("--db") << dbUrl;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NORVEL_SERVER_BIN), args);
        // A run that hangs is killed after 30 seconds instead of blocking the whole suite.
        if (!p.waitForFinished(30000)) p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // One named connection, opened at first use and shared by all raw SQL of a test until
    // cleanup() removes it.
    QSqlDatabase raw() { return testDatabase(dbUrl, QStringLiteral("raw")); }
    // The failing statement is part of the message. As in write(), a failure returns from this
    // helper and not from the test.
    void exec(const QString& sql) {
        QSqlQuery q(raw());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + u' ' + sql));
    }
    // The feed as "position title" entries, for example "1 Груши". A database that cannot be
    // opened or read gives a list holding the reason, so the comparison in the test shows it.
    QStringList titles() {
        NewsStore s;
        QString error;
        if (!s.open(dbUrl, &error)) return {error};
        const auto rows = s.news(0, 100);
        if (!rows) return {QStringLiteral("no answer")};
        QStringList out;
        for (const NewsStore::News& n : *rows)
            out.append(QString::number(n.position) + u' ' + n.title);
        return out;
    }
    // Skipping empty parts drops the piece after the last newline, so size() counts real rows.
    QStringList lines(const QString& text) { return text.split(u'\n', Qt::SkipEmptyParts); }

private slots:
    // When this fails, Qt Test runs none of the tests, which saves a row of failures with the same
    // cause.
    void initTestCase() { QVERIFY(QFileInfo(QStringLiteral(NORVEL_SERVER_BIN)).isExecutable()); }
    // The temporary folder lasts for the whole run, so the serial number is what keeps one test's
    // database and content apart from the next one's.
    void init() {
        static int serial = 0;
        ++serial;
        dbUrl = qEnvironmentVariable("NORVEL_TEST_DB");
        if (dbUrl.isEmpty()) {
            dbUrl = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("cli-%1.sqlite").arg(serial));
        } else {
            // This database outlives the tests, so its tables are dropped instead: leftover rows
            // would spoil the counts, and the product ids expected to start at 1. A table added to
            // the store has to be named here too.
            for (const char* t : {"news", "devices", "test_messages", "product_queue"})
                exec(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(t));
        }
        content = dir.filePath(QStringLiteral("content-%1").arg(serial));
        copyTree(fixtures(), content);
    }
    // testDatabase() returns an existing connection by name without looking at the URL, so one
    // left over would lead the next SQLite test to the previous file. It is closed first, and the
    // temporary handle is gone by the end of that statement, because Qt warns when a connection
    // still in use is removed.
    void cleanup() {
        if (QSqlDatabase::contains(QStringLiteral("raw"))) {
            QSqlDatabase::database(QStringLiteral("raw")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
    }

    // A running deployment takes a new content folder: its devices, messages and products stay.
    void importIntoARunningFeed() {
        // The fixtures hold four items and the database is new, so all four count as added.
        Run r = cli({QStringLiteral("import"), QStringLiteral("--content"), content});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QLatin1String(": 4 added, 0 updated, 0 unchanged")), qPrintable(r.out));
        {
            // The scope closes this store before the program opens the same database. It leaves
            // one device, one message and one product that the imports below must not disturb.
            NewsStore s;
            QString error;
            QVERIFY(s.open(dbUrl, &error));
            QVERIFY(s.upsertDevice(QStringLiteral("device-1"), T0));
            QVERIFY(s.addTestMessage(QStringLiteral("device-1"), T0));
            // The fields after the name are kkal, fat, prot and carb, but the program prints prot
            // before fat: 350, 27, 24, 0 is listed further down as 350|24|27|0.
            QVERIFY(s.queueProduct({QStringLiteral("Сыр"), 350, 27, 24, 0}, T0));
        }
        const QString items = content + QStringLiteral("/news/items/");
        // An item file holds the title, the picture, an empty line and the text. Rewriting 002.txt
        // gives the one update, and 001a.txt sorts between 001 and 002 and gives the one addition.
        // The items behind it move down a place, yet those whose content stayed the same count as
        // unchanged.
        write(items + QStringLiteral("002.txt"), "Сколько пить воды летом\nwater glass.png\n\nБольше.\n");
        write(items + QStringLiteral("001a.txt"), "Груши\napple.png\n\nО грушах.\n");
        r = cli({QStringLiteral("import"), QStringLiteral("--content"), content});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QLatin1String(": 1 added, 1 updated, 3 unchanged, 0 kept")),
                 qPrintable(r.out));
        const QStringList expected{QStringLiteral("0 Яблоки зимой"), QStringLiteral("1 Груши"),
                                   QStringLiteral("2 Сколько пить воды летом"),
                                   QStringLiteral("3 Томаты в сезон"),
                                   QStringLiteral("4 Как читать этикетку")};
        QCOMPARE(titles(), expected);
        // Importing the same folder again must change nothing: all five items are recognised and
        // the order stays.
        r = cli({QStringLiteral("import"), QStringLiteral("--content"), content});
        QVERIFY2(r.out.contains(QLatin1String(": 0 added, 0 updated, 5 unchanged")), qPrintable(r.out));
        QCOMPARE(titles(), expected);

        // The columns are the token, the first registration and the latest one; they are equal
        // here because the device registered once.
        QCOMPARE(lines(cli({QStringLiteral("devices"), QStringLiteral("list")}).out),
                 QStringList{QStringLiteral("device-1\t2026-03-05T09:00:00.000Z\t2026-03-05T09:00:00.000Z")});
        QCOMPARE(lines(cli({QStringLiteral("products"), QStringLiteral("list")}).out),
                 QStringList{QStringLiteral("1\tnew\t2026-03-05T09:00:00.000Z\tСыр|350|24|27|0")});
        // The test messages are counted straight from their table.
        QSqlQuery q(raw());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM test_messages")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A database an older server made: no item keys, a review queue without id or status.
    void olderDatabaseIsUpgradedInPlace() {
        // The old tables are made by hand before any store opens this database, so the first run
        // of the program below is what upgrades them.
        exec(QStringLiteral(
            "CREATE TABLE news (position INTEGER PRIMARY KEY, title TEXT NOT NULL, "
            "text TEXT NOT NULL, image TEXT NOT NULL, width INTEGER NOT NULL, height INTEGER NOT NULL)"));
        exec(QStringLiteral(
            "CREATE TABLE product_queue (name TEXT NOT NULL, kkal DOUBLE PRECISION NOT NULL, "
            "fat DOUBLE PRECISION NOT NULL, prot DOUBLE PRECISION NOT NULL, carb DOUBLE PRECISION "
            "NOT NULL, received_at TEXT NOT NULL)"));
        // The old rows are filled from the same folder that is imported later. Their content
        // therefore matches exactly, and the import can report four unchanged items.
        const QList<NewsStore::News> shipped = NewsContent::load(content).items;
        for (const NewsStore::News& n : shipped) {
            QSqlQuery q(raw());
            q.prepare(QStringLiteral("INSERT INTO news VALUES (?, ?, ?, ?, ?, ?)"));
            // The INSERT names no columns, so the values must follow the order of the CREATE TABLE
            // above.
            for (const QVariant& v : {QVariant(n.position), QVariant(n.title), QVariant(n.text),
                                      QVariant(n.image), QVariant(n.width), QVariant(n.height)})
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
        // The old table keeps fat before prot, so 120, 5, 17, 2 is expected in the listing as
        // 120|17|5|2.
        exec(QStringLiteral(
            "INSERT INTO product_queue VALUES ('Творог', 120, 5, 17, 2, '2026-01-01T00:00:00.000Z')"));
        exec(QStringLiteral(
            "INSERT INTO product_queue VALUES ('Кефир', 50, 2.5, 3, 4, '2026-01-02T00:00:00.000Z')"));
        // Closes the raw connection before another process alters the tables. The next use of
        // raw() opens a new one.
        cleanup();

        // Listing is enough to trigger the upgrade: the two old rows get the ids 1 and 2 and the
        // status "new".
        Run r = cli({QStringLiteral("products"), QStringLiteral("list")});
        QCOMPARE(r.status, 0);
        QCOMPARE(lines(r.out),
                 (QStringList{QStringLiteral("1\tnew\t2026-01-01T00:00:00.000Z\tТворог|120|17|5|2"),
                              QStringLiteral("2\tnew\t2026-01-02T00:00:00.000Z\tКефир|50|3|2.5|4")}));
        // The old rows are matched by their place, not imported a second time.
        r = cli({QStringLiteral("import"), QStringLiteral("--content"), content});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QLatin1String(": 0 added, 0 updated, 4 unchanged")), qPrintable(r.out));
        // Old rows that were not matched would have been added again, making eight.
        QCOMPARE(titles().size(), 4);
        // The keys they were matched by are stored, so a later folder with an item put between
        // the others is matched by name, not by place.
        write(content + QStringLiteral("/news/items/001a.txt"), "Груши\napple.png\n\nО грушах.\n");
        r = cli({QStringLiteral("import"), QStringLiteral("--content"), content});
        QVERIFY2(r.out.contains(QLatin1String(": 1 added, 0 updated, 4 unchanged")), qPrintable(r.out));
        // value() gives an empty string when the list is too short, so a failed import shows as a
        // mismatch and not as a crash.
        QCOMPARE(titles().value(1), QStringLiteral("1 Груши"));
        QCOMPARE(titles().size(), 5);
        // New submissions continue the ids.
        {
            NewsStore s;
            QString error;
            QVERIFY(s.open(dbUrl, &error));
            QVERIFY(s.queueProduct({QStringLiteral("Сыр"), 350, 27, 24, 0}, T0));
        }
        // Keeps the first two columns of the third row. The ids 1 and 2 went to the upgraded rows,
        // so the new product must be 3.
        QCOMPARE(lines(cli({QStringLiteral("products"), QStringLiteral("list")}).out)
                     .value(2)
                     .section(u'\t', 0, 1),
                 QStringLiteral("3\tnew"));
    }

    // The database is new, so the four products get the ids 1 to 4 in the order they are queued,
    // and the commands below rely on that.
    void productReview() {
        {
            NewsStore s;
            QString error;
            QVERIFY(s.open(dbUrl, &error));
            // The fractions check that the export keeps the decimals and adds no zeros: 15.5 and
            // 20.25 come out just so, and 220 stays without a point.
            QVERIFY(s.queueProduct({QStringLiteral("Сырники"), 220, 10, 15.5, 20.25}, T0));
            QVERIFY(s.queueProduct({QStringLiteral("Мусор"), 1, 1, 1, 1}, T0));
            QVERIFY(s.queueProduct({QStringLiteral("Кефир 2,5%"), 53, 2.5, 2.9, 4}, T0));
            // '|' is what separates the exported values, so this name would yield six fields in
            // place of five. It is accepted below so that the export, and not the review, has to
            // deal with it.
            QVERIFY(s.queueProduct({QStringLiteral("a|b"), 1, 0, 0, 0}, T0));
        }
        QCOMPARE(cli({QStringLiteral("products"), QStringLiteral("accept"), QStringLiteral("1")}).out,
                 QStringLiteral("product 1 accepted\n"));
        QCOMPARE(cli({QStringLiteral("products"), QStringLiteral("reject"), QStringLiteral("2")}).status, 0);
        QCOMPARE(cli({QStringLiteral("products"), QStringLiteral("accept"), QStringLiteral("3")}).status, 0);
        QCOMPARE(cli({QStringLiteral("products"), QStringLiteral("accept"), QStringLiteral("4")}).status, 0);
        // A second verdict replaces the first.
        QCOMPARE(cli({QStringLiteral("products"), QStringLiteral("reject"), QStringLiteral("3")}).status, 0);
        // Product 3 is accepted, rejected and accepted again, so it must end up in the export.
        QCOMPARE(cli({QStringLiteral("products"), QStringLiteral("accept"), QStringLiteral("3")}).status, 0);

        // A well-formed id without a product exits with 1; malformed ids exit with 2, as
        // badCommandLines() checks.
        const Run missing = cli({QStringLiteral("products"), QStringLiteral("accept"), QStringLiteral("99")});
        QCOMPARE(missing.status, 1);
        QVERIFY(missing.err.contains(QLatin1String("no product 99")));

        QStringList statuses;
        for (const QString& line : lines(cli({QStringLiteral("products"), QStringLiteral("list")}).out))
            statuses.append(line.section(u'\t', 0, 1));
        QCOMPARE(statuses, (QStringList{QStringLiteral("1\taccepted"), QStringLiteral("2\trejected"),
                                        QStringLiteral("3\taccepted"), QStringLiteral("4\taccepted")}));

        // Cells as the workbook holds them; a name that would split the cell is left out, and said.
        const Run exported =
            cli({QStringLiteral("products"), QStringLiteral("export"), QStringLiteral("--accepted")});
        QCOMPARE(exported.status, 0);
        // The rejected product 2 is absent, and the comma in the third name does no harm. Product
        // 4 is named on standard error alone, so the exported lines can be used as they are, and
        // the status stays 0.
        QCOMPARE(exported.out, QStringLiteral("Сырники|220|15.5|10|20.25\nКефир 2,5%|53|2.9|2.5|4\n"));
        QVERIFY(exported.err.contains(QLatin1String("left out product 4")));
    }

    // tok-a registers twice. That must leave one row which keeps its first time, 09:00:00, and
    // moves its latest to 09:00:09.
    void deviceRemoval() {
        {
            NewsStore s;
            QString error;
            QVERIFY(s.open(dbUrl, &error));
            QVERIFY(s.upsertDevice(QStringLiteral("tok-a"), T0));
            QVERIFY(s.upsertDevice(QStringLiteral("tok-b"), T0.addSecs(5)));
            QVERIFY(s.upsertDevice(QStringLiteral("tok-a"), T0.addSecs(9)));
        }
        QCOMPARE(lines(cli({QStringLiteral("devices"), QStringLiteral("list")}).out),
                 (QStringList{QStringLiteral("tok-a\t2026-03-05T09:00:00.000Z\t2026-03-05T09:00:09.000Z"),
                              QStringLiteral("tok-b\t2026-03-05T09:00:05.000Z\t2026-03-05T09:00:05.000Z")}));
        QCOMPARE(cli({QStringLiteral("devices"), QStringLiteral("remove"), QStringLiteral("tok-a")}).status,
                 0);
        // Removing a device that is no longer there is an error with a reason, not a silent
        // success.
        const Run again = cli({QStringLiteral("devices"), QStringLiteral("remove"), QStringLiteral("tok-a")});
        QCOMPARE(again.status, 1);
        QVERIFY(!again.err.isEmpty());
        QCOMPARE(lines(cli({QStringLiteral("devices"), QStringLiteral("list")}).out).size(), 1);
    }

    // Servers starting together on one database all import: one does the work, none duplicates.
    void concurrentImports() {
        // Creates the tables beforehand, so the four processes below compete over the import and
        // not over the schema.
        QCOMPARE(cli({QStringLiteral("devices"), QStringLiteral("list")}).status, 0); // the schema
        // QProcess can be neither copied nor moved, hence the pointers. All four are started
        // before any is waited for, so that their imports can overlap.
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 4; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(QStringLiteral(NORVEL_SERVER_BIN),
                               {QStringLiteral("import"), QStringLiteral("--content"), content,
                                QStringLiteral("--db"), dbUrl});
        }
        // One process must report four added items and the other three must find four unchanged.
        // Two additions would mean duplicated work, none would mean the news was lost.
        int added = 0;
        for (auto& p : runs) {
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
            const QString out = QString::fromUtf8(p->readAllStandardOutput());
            if (out.contains(QLatin1String(": 4 added")))
                ++added;
            else
                QVERIFY2(out.contains(QLatin1String(": 0 added, 0 updated, 4 unchanged")), qPrintable(out));
        }
        QCOMPARE(added, 1);
        QCOMPARE(titles().size(), 4);
    }

    void importFailures() {
        // A missing folder fails the whole command with 1 and names the path, while a single bad
        // file, tried next, is skipped with status 0.
        Run r = cli(
            {QStringLiteral("import"), QStringLiteral("--content"), dir.filePath(QStringLiteral("nowhere"))});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(QLatin1String("nowhere")));
        QVERIFY(r.out.isEmpty());
        // A broken item file is named, and the others still go in.
        write(content + QStringLiteral("/news/items/003.txt"), "\n\n");
        // 003.txt now has an empty title line. The failed run above imported nothing, so the three
        // remaining items are all the feed holds.
        r = cli({QStringLiteral("import"), QStringLiteral("--content"), content});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.contains(QLatin1String("left out 003.txt")));
        QCOMPARE(titles().size(), 3);
    }

    // The first check shows that the connection worked, so the 503 further down can be put down to
    // the cut.
    void healthAfterALostConnection() {
        if (!dbUrl.startsWith(QLatin1String("postgres"))) QSKIP("needs PostgreSQL (NORVEL_TEST_DB)");
        NewsStore s;
        QString error;
        QVERIFY(s.open(dbUrl, &error));
        QCOMPARE(ServerHandlers::health(s).status, 200);
        // Ends every other session on this database, the one of `s` included, and spares the raw
        // connection that sends the statement. The test database must therefore not be shared with
        // anything that has to stay connected.
        exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                            "WHERE pid <> pg_backend_pid() AND datname = current_database()"));
        // The query that finds the connection gone says so; the next one connects again.
        QCOMPARE(ServerHandlers::health(s).status, 503);
        QCOMPARE(ServerHandlers::health(s).status, 200);
    }

    // A bad command line exits 2 with the reason, before any database is created.
    void badCommandLines_data() {
        // Each row is a command line and a piece of the message expected on standard error;
        // badCommandLines() runs once for each.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QString db = QStringLiteral("--db");
        QTest::newRow("products alone")
            << QStringList{QStringLiteral("products")} << QStringLiteral("products needs");
        QTest::newRow("unknown verb") << QStringList{QStringLiteral("products"), QStringLiteral("drop")}
                                      << QStringLiteral("unknown products command drop");
        QTest::newRow("accept without id")
            << QStringList{QStringLiteral("products"), QStringLiteral("accept")}
            << QStringLiteral("needs one ID");
        QTest::newRow("id not a number")
            << QStringList{QStringLiteral("products"), QStringLiteral("reject"), QStringLiteral("1x")}
            << QStringLiteral("whole number");
        // Zero is refused as malformed, with status 2, and is not looked up like the unknown id 99
        // in productReview().
        QTest::newRow("id zero") << QStringList{QStringLiteral("products"), QStringLiteral("accept"),
                                                QStringLiteral("0")}
                                 << QStringLiteral("whole number");
        QTest::newRow("export without --accepted")
            << QStringList{QStringLiteral("products"), QStringLiteral("export")}
            << QStringLiteral("--accepted");
        QTest::newRow("--accepted on list")
            << QStringList{QStringLiteral("products"), QStringLiteral("list"), QStringLiteral("--accepted")}
            << QStringLiteral("--accepted belongs");
        QTest::newRow("list with an operand")
            << QStringList{QStringLiteral("devices"), QStringLiteral("list"), QStringLiteral("x")}
            << QStringLiteral("takes no operand");
        QTest::newRow("remove without token")
            << QStringList{QStringLiteral("devices"), QStringLiteral("remove")}
            << QStringLiteral("needs one TOKEN");
        QTest::newRow("import without content")
            << QStringList{QStringLiteral("import")} << QStringLiteral("--content");
        // --db comes last here on purpose, so that nothing follows it; badCommandLines() adds no
        // second one to this row.
        QTest::newRow("--db without value")
            << QStringList{QStringLiteral("devices"), QStringLiteral("list"), db}
            << QStringLiteral("--db needs a value");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("devices"), QStringLiteral("list"), QStringLiteral("--all")}
            << QStringLiteral("unknown option --all");
        QTest::newRow("--content elsewhere") << QStringList{QStringLiteral("devices"), QStringLiteral("list"),
                                                            QStringLiteral("--content"), QStringLiteral("x")}
                                             << QStringLiteral("--content belongs");
    }
    void badCommandLines() {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        // No run may create this file. Each command line is wrong in itself, so it has to be
        // refused before the database is opened.
        const QString file = dir.filePath(QStringLiteral("never.sqlite"));
        QStringList line = args;
        if (!line.contains(QLatin1String("--db")))
            line << QStringLiteral("--db") << QStringLiteral("sqlite:") + file;
        // The line already carries its own --db, so cli() must not add the test's database.
        const Run r = cli(line, false);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFileInfo::exists(file));
        // The default data folder must not appear either. All tests share the temporary folder, so
        // this holds only as long as no other test starts the program through cli() in a way that
        // creates it.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("xdg"))));
    }

    // Help that was asked for is a success: status 0, the text on standard output and nothing on
    // standard error, the reverse of the failures above. It needs no database.
    void helpGoesToStandardOutput() {
        const Run r = cli({QStringLiteral("products"), QStringLiteral("--help")}, false);
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(QLatin1String("norvel-server products list|accept ID|reject ID")));
        QVERIFY(r.err.isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the code moc makes for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ServerCli)
#include "tst_ServerCli.moc"
