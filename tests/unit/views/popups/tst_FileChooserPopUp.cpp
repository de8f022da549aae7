/*
 * Drives the file chooser popup without a window, through the calls its screen elements would
 * make: set a name, pick an entry, go up, accept, cancel. A fixture writes a small folder of real
 * files, opens the chooser on it in save or open mode, and records what the chooser hands to its
 * callback. The tests then compare the recorded answer, the folder shown and the message text. The
 * last test stands apart and checks only how the folder model words file sizes.
 */
#include "TestEnv.h"
#include "views/popups/FileChooserPopUp.h"
#include "views/popups/FolderModel.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// A failing QVERIFY returns from this helper only: the test is marked failed, but its calling code
// carries on. The file is closed when f goes out of scope, so it is complete on disk before the
// chooser lists the folder.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The callback captures this, so a Fixture has to stay where it was built for as long as the
// chooser may answer.
struct Fixture {
    TestEnv env;
    QString root;
    // Three states are told apart: an empty outer optional means the callback has not run, an
    // empty inner one means the chooser ended without a file, and a string is the chosen path.
    std::optional<std::optional<QString>> answer; // outer: answered at all
    FileChooserPopUp* chooser = nullptr;
    explicit Fixture(bool save) {
        root = env.dataDir() + QStringLiteral("/files");
        // One subfolder, one file that matches the pattern, one that does not, and one that
        // matches but is hidden. With "*.csv" only the folder (entry 0) and old.csv (entry 1) are
        // listed, and the tests pick by these indexes.
        QDir().mkpath(root + QStringLiteral("/Отчёты"));
        touch(root + QStringLiteral("/old.csv"));
        touch(root + QStringLiteral("/notes.txt"));
        touch(root + QStringLiteral("/.hidden.csv"));
        FileRequest r;
        r.save = save;
        r.folder = root;
        r.suggestedName = save ? QStringLiteral("norvel-diary.csv") : QString();
        r.patterns = {QStringLiteral("*.csv")};
        chooser = new FileChooserPopUp(r, [this](const std::optional<QString>& p) { answer = p; });
        env.norvel->openPopUp(chooser);
    }
    // The names come in the model's order, so a position in this list is also the index that
    // pick() takes.
    QStringList names() const {
        QStringList out;
        for (int i = 0; i < chooser->entries()->count(); ++i)
            out << chooser->entries()->entry(i).fileName();
        return out;
    }
};
} // namespace

class tst_FileChooserPopUp : public QObject {
    Q_OBJECT
private slots:
    // Picking a folder opens it at once, while picking a file only puts its name in the field;
    // neither gives an answer.
    void listsFoldersFirstThenMatchingFiles() {
        Fixture f(true);
        QCOMPARE(f.chooser->folder(), f.root);
        QCOMPARE(f.names(), (QStringList{QStringLiteral("Отчёты"), QStringLiteral("old.csv")}));
        f.chooser->pick(0);
        QCOMPARE(f.chooser->folder(), f.root + QStringLiteral("/Отчёты"));
        QCOMPARE(f.chooser->name(), QStringLiteral("norvel-diary.csv")); // a folder change keeps the name
        // From the subfolder, up() leads back to the root, where entry 1 is old.csv again.
        f.chooser->up();
        QCOMPARE(f.chooser->folder(), f.root);
        f.chooser->pick(1);
        QCOMPARE(f.chooser->name(), QStringLiteral("old.csv"));
    }

    // A name typed in: absolute as it stands, anything else under the folder shown.
    void namesResolve_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // under the fixture's root, or absolute from "/"
        QTest::newRow("plain") << "a.csv"
                               << "a.csv";
        QTest::newRow("blanks around") << "  a.csv "
                                       << "a.csv";
        QTest::newRow("into a subfolder") << "Отчёты/a.csv"
                                          << "Отчёты/a.csv";
        QTest::newRow("up and back") << "Отчёты/../b.csv"
                                     << "b.csv";
        // ABS is a placeholder for a temporary folder whose path is known only at run time; the
        // test swaps it in on both sides.
        QTest::newRow("absolute") << "ABS/x.csv"
                                  << "ABS/x.csv";
    }
    void namesResolve() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f(true);
        QTemporaryDir elsewhere;
        // QFETCH makes local copies, so replacing text in them leaves the table's row as it was.
        typed.replace(QStringLiteral("ABS"), elsewhere.path());
        const QString want = expected.startsWith(QLatin1String("ABS"))
                                 ? expected.replace(QStringLiteral("ABS"), elsewhere.path())
                                 : f.root + QLatin1Char('/') + expected;
        f.chooser->setName(typed);
        f.chooser->accept();
        QVERIFY2(f.answer.has_value(), qPrintable(f.chooser->message()));
        // If the chooser had answered "nothing", value_or() would give an empty string, which
        // differs from the wanted path and fails the comparison.
        QCOMPARE(f.answer->value_or(QString()), want);
        QVERIFY(!f.env.norvel->popup());
    }

    // The chooser only answers with a path and the test writes nothing there. The odd name
    // matters: a file that already existed in the home folder would ask for a second accept().
    void homeFolderShorthand() {
        Fixture f(true);
        f.chooser->setName(QStringLiteral("~/norvel-test-never-written.csv"));
        f.chooser->accept();
        QVERIFY(f.answer.has_value());
        QCOMPARE(f.answer->value_or(QString()),
                 QDir::homePath() + QStringLiteral("/norvel-test-never-written.csv"));
    }

    // What cannot be taken is said in words, and the chooser stays open.
    void refusals_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty name") << true << "  "
                                    << "Введите имя файла.";
        QTest::newRow("no such folder") << true << "nowhere/a.csv"
                                        << "Нет такой папки: ";
        QTest::newRow("file exists") << true << "old.csv"
                                     << "уже есть. Нажмите «Сохранить» ещё раз";
        QTest::newRow("nothing chosen") << false << ""
                                        << "Выберите файл.";
        // In open mode a typed name is looked up as it is, even when it does not fit the "*.csv"
        // pattern; the message is about the missing file, not about its type.
        QTest::newRow("no such file") << false << "gone.norvel-backup"
                                      << "Файл не найден: ";
    }
    void refusals() {
        QFETCH(bool, save);
        QFETCH(QString, typed);
        QFETCH(QString, says);
        Fixture f(save);
        f.chooser->setName(typed);
        f.chooser->accept();
        QVERIFY(!f.answer.has_value());
        QVERIFY2(f.chooser->message().contains(says), qPrintable(f.chooser->message()));
        QCOMPARE(f.env.norvel->popup(), f.chooser);
    }

    // The first accept() only warns that the file exists and leaves the callback uncalled. The
    // second one, with the name unchanged, counts as consent and answers with the path.
    void secondSaveReplacesAnExistingFile() {
        Fixture f(true);
        f.chooser->setName(QStringLiteral("old.csv"));
        f.chooser->accept();
        QVERIFY(!f.answer.has_value());
        f.chooser->accept();
        QCOMPARE(f.answer->value_or(QString()), f.root + QStringLiteral("/old.csv"));
    }

    // A typed name that turns out to be a folder is opened instead of answered. The field then
    // goes back to the suggested file name, so the folder's name is not left there to be resolved
    // again inside the folder.
    void typedFolderOpensIt() {
        Fixture f(true);
        f.chooser->setName(QStringLiteral("Отчёты"));
        f.chooser->accept();
        QVERIFY(!f.answer.has_value());
        QCOMPARE(f.chooser->folder(), f.root + QStringLiteral("/Отчёты"));
        QCOMPARE(f.chooser->name(), QStringLiteral("norvel-diary.csv"));
    }

    void openModeAnswersAnExistingFile() {
        Fixture f(false);
        QCOMPARE(f.chooser->name(), QString());
        // Entry 0 is the subfolder, so index 1 is old.csv. An existing file is what open mode
        // wants, and one accept() is enough.
        f.chooser->pick(1);
        f.chooser->accept();
        QCOMPARE(f.answer->value_or(QString()), f.root + QStringLiteral("/old.csv"));
    }

    // Cancel, the back key, or another popup in its place: the asker hears "nothing", once.
    void everyWayOutAnswersNothing_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Отмена") << 0;
        QTest::newRow("back key") << 1;
        QTest::newRow("replaced") << 2;
    }
    void everyWayOutAnswersNothing() {
        QFETCH(int, way);
        Fixture f(true);
        if (way == 0) f.chooser->cancel();
        if (way == 1) f.env.norvel->backKey();
        if (way == 2) f.env.norvel->closePopUp();
        // No event loop runs inside a test, so pending deleteLater() calls are carried out by
        // hand. This way an answer that comes only with the chooser's destruction is seen too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.answer.has_value());
        QVERIFY(!f.answer->has_value());
        QVERIFY(!f.env.norvel->popup());
    }

    void sizesInRussian_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(820) << "820 Б";
        QTest::newRow("one KB") << qint64(1024) << "1 КБ";
        QTest::newRow("decimal comma") << qint64(1536) << "1,5 КБ";
        // 12882912 bytes are about 12.29 MB, shown as 12: the decimal is dropped at this size,
        // while 1536 bytes keep theirs as 1,5. An exact 1024 bytes gives "1" with no ",0".
        QTest::newRow("whole above ten") << qint64(12 * 1024 * 1024 + 300000) << "12 МБ";
    }
    void sizesInRussian() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(FolderModel::sizeText(bytes), text);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_FileChooserPopUp)
#include "tst_FileChooserPopUp.moc"
