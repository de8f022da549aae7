/*
 * Drives the settings screen through its buttons and switches and checks what reaches the stores,
 * the tracker, the network and the disk. Each test builds its own Fixture, which starts the test
 * environment, opens the screen and carries a tap through to its action on a hand-moved clock.
 * File work goes in two steps: a button leaves a pending dialog on the view, then a chosen path or
 * a cancel settles it. Restoring adds a third step, a confirm popup. Several tests that expect no
 * effect take a Backup::snapshot() first and compare it afterwards.
 */
#include "RecordingNetwork.h"
#include "TestEnv.h"
#include "model/GameModel.h"
#include "store/Backup.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/SettingsView.h"
#include "views/popups/ConfirmPopUp.h"
#include "views/popups/ConnectVKPopUp.h"
#include "views/popups/FileChooserPopUp.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QtTest>

namespace {
// Members are built top down and destroyed in reverse, so env is there before the constructor body
// starts it and outlives the network recorder.
struct Fixture {
    TestEnv env;
    RecordingNetwork network;
    SettingsView* view = nullptr;
    Fixture() {
        env.start();
        env.clock.advance(10000); // the start's hints are gone
        // The recorder goes in before the screen is pushed, so a request made while the screen
        // opens would be counted in network.made as well.
        Platform::setNetwork(&network);
        // The cast gives null if the pushed screen is of another type. opens() checks for that;
        // the other tests use view directly.
        view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
    }
    // A tap's action runs when its 300 ms ripple ends, so the clock has to move on before an
    // effect can be checked. The template lets buttons and check boxes share it, as both have
    // tap().
    template <class B> void press(B* b) {
        b->tap(4, 4);
        env.clock.advance(300);
    }
    // Each match adds 1 and everything else adds 0, so events of other kinds recorded during the
    // start do not disturb the exact totals the tests compare.
    int allowEvents() const {
        int n = 0;
        for (const auto& [c, a] : env.tracker->events)
            n += c == QLatin1String("btn") && a == QLatin1String("allow");
        return n;
    }
};
} // namespace

class tst_SettingsView : public QObject {
    Q_OBJECT
private slots:
    void opens() {
        Fixture f;
        QVERIFY(f.view);
        QCOMPARE(f.env.norvel->header()->text(), QStringLiteral("Настройки"));
        // A non-zero value goes in first, so the 0 checked below must have been put there by
        // created().
        Norvel::backCounter = 1;
        f.view->created();
        QCOMPARE(Norvel::backCounter, 0);
        QCOMPARE(f.view->vkAuth()->text(), QStringLiteral("Авторизироваться вконтакте"));
        QVERIFY(f.view->myCheckBox()->isCheck()); // nothing stored: allowed
    }

    void switchFlipsAndStores() {
        Fixture f;
        f.press(f.view->myCheckBox());
        QCOMPARE(Shared::AllowVKSO(), false);
        QCOMPARE(f.view->myCheckBox()->isCheck(), false);
        QCOMPARE(f.allowEvents(), 1);
        f.press(f.view->myCheckBox());
        // Reopening between the press and the checks means the flag has to survive a reload of the
        // stores, not just live on in memory.
        f.env.reopenStores();
        QCOMPARE(Shared::AllowVKSO(), true);
        QCOMPARE(f.view->myCheckBox()->isCheck(), true);
        QCOMPARE(f.allowEvents(), 2);
    }

    void vkButtonDoesNothing() {
        Fixture f;
        const QJsonObject before = Backup::snapshot();
        // Counted after the screen has opened, because the start may already have recorded events.
        // Comparing with this number leaves only what the press adds.
        const int events = int(f.env.tracker->events.size());
        const int depth = f.env.norvel->navigator()->depth();
        f.press(f.view->vkAuth());
        // Five more seconds let anything the tap might have scheduled come due before the checks.
        f.env.clock.advance(5000);
        QCOMPARE(f.network.made, 0);
        QCOMPARE(Backup::snapshot(), before);
        QCOMPARE(int(f.env.tracker->events.size()), events);
        QCOMPARE(f.env.norvel->navigator()->depth(), depth);
        QVERIFY(!f.env.norvel->popup());
    }

    void pushSwitchOnlyReadsTheModel() {
        Fixture f;
        const QJsonObject before = Backup::snapshot();
        f.press(f.view->pushCheckBox());
        // The press must leave the switch where the model has it, and the next line pins that
        // model value to true. A switch that flipped itself would read false here.
        QCOMPARE(f.view->pushCheckBox()->isCheck(), GameModel::PUSH_ENABLED);
        QCOMPARE(GameModel::PUSH_ENABLED, true);
        QCOMPARE(Backup::snapshot(), before);
        QCOMPARE(f.network.made, 0);
    }

    // The popup's switch writes the same stored flag as the one on the screen but records no
    // event: the count stays 0 after both presses, where the screen's switch gives 1 and then 2.
    void popupSwitchWithoutEvent() {
        Fixture f;
        // The popup is built by this function, so it has to be set before showConnectVKPopUp() is
        // called.
        f.env.norvel->makeConnectVKPopUp = [] { return new ConnectVKPopUp; };
        f.env.norvel->showConnectVKPopUp();
        auto* popup = qobject_cast<ConnectVKPopUp*>(f.env.norvel->popup());
        QVERIFY(popup);
        QVERIFY(popup->myCheckBox()->isCheck());
        f.press(popup->myCheckBox());
        QCOMPARE(Shared::AllowVKSO(), false);
        QCOMPARE(popup->myCheckBox()->isCheck(), false);
        QCOMPARE(f.allowEvents(), 0);
        f.press(popup->myCheckBox());
        QCOMPARE(Shared::AllowVKSO(), true);
        QCOMPARE(f.allowEvents(), 0);
    }

    void popupButtonsOnlyClose_data() {
        QTest::addColumn<bool>("vk");
        QTest::newRow("vkBtn") << true;
        QTest::newRow("back") << false;
    }
    void popupButtonsOnlyClose() {
        QFETCH(bool, vk);
        Fixture f;
        f.env.norvel->makeConnectVKPopUp = [] { return new ConnectVKPopUp; };
        f.env.norvel->showConnectVKPopUp();
        auto* popup = qobject_cast<ConnectVKPopUp*>(f.env.norvel->popup());
        QVERIFY(popup);
        const QJsonObject before = Backup::snapshot();
        const int events = int(f.env.tracker->events.size());
        // Both rows share the checks below: whichever button is pressed, the popup goes, and there
        // is no change of data, no event, no request and no opened link.
        f.press(vk ? popup->vkBtn() : popup->backBtn());
        QVERIFY(!f.env.norvel->popup());
        QCOMPARE(Backup::snapshot(), before);
        QCOMPARE(int(f.env.tracker->events.size()), events);
        QCOMPARE(f.network.made, 0);
        QVERIFY(f.env.urls.opened.isEmpty());
    }

    void exportWritesTheChosenFile_data() {
        QTest::addColumn<bool>("csv");
        QTest::newRow("csv") << true;
        QTest::newRow("json") << false;
    }
    void exportWritesTheChosenFile() {
        QFETCH(bool, csv);
        Fixture f;
        // The numbers are all different so that a swapped column shows. The CSV line expected
        // below puts the date and quoted name first, then 200, then 110, 4,2, 1,1 and 21,3, with
        // semicolons between fields and a comma as the decimal sign.
        Shared::PFCTaskSO(PFCTaskVO(
            {}, {ProductVO(QStringLiteral("Гречка"), 110, 4.2, 1.1, 21.3, 200, QStringLiteral("05.03"))}));
        f.press(csv ? f.view->exportCsvBtn() : f.view->exportJsonBtn());
        QCOMPARE(f.view->pendingDialog(), csv ? SettingsView::CSV : SettingsView::JSON);
        QVERIFY(f.view->suggestedName().startsWith(QStringLiteral("norvel-diary-2026-03-05.")));
        const QString file = f.env.dataDir() + (csv ? "/out.csv" : "/out.json");
        // The path is handed straight to the view, so the result does not depend on which chooser
        // would have asked for it.
        f.view->fileChosen(QUrl::fromLocalFile(file));
        QVERIFY(f.view->pendingDialog().isEmpty());
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(in.readAll());
        QVERIFY(text.contains(csv ? QStringLiteral("05.03;\"Гречка\";200;110;4,2;1,1;21,3")
                                  : QStringLiteral("\"name\": \"Гречка\"")));
        QCOMPARE(f.env.norvel->toastMessage(), f.view->lastMessage());
        QVERIFY(f.view->lastMessage().contains(QStringLiteral("сохранён")));
    }

    // A diary that could not be read this run is not exported as an empty one.
    void exportRefusesADiaryLeftUnread() {
        Fixture f;
        const QString dir = f.env.dataDir() + QStringLiteral("/unread");
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/norvel.db"))); // in the database's place: cannot be opened
        // The stores now look in a folder where norvel.db is a directory. The export path below
        // stays in the original data folder, so a missing out.csv means the export was refused,
        // not that its folder was bad.
        Shared::setDataDir(dir);
        f.press(f.view->exportCsvBtn());
        const QString file = f.env.dataDir() + QStringLiteral("/out.csv");
        f.view->fileChosen(QUrl::fromLocalFile(file));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(f.view->lastMessage(), Backup::unreadMessage());
    }

    void cancelledDialogWritesNothing() {
        Fixture f;
        f.press(f.view->backupBtn());
        QCOMPARE(f.view->pendingDialog(), SettingsView::BACKUP);
        f.view->dialogCancelled();
        QVERIFY(f.view->pendingDialog().isEmpty());
        // An answer that comes after the cancel finds no pending dialog and must be dropped.
        f.view->fileChosen(QUrl::fromLocalFile(f.env.dataDir() + "/late.norvel-backup"));
        QVERIFY(!QFile::exists(f.env.dataDir() + "/late.norvel-backup"));
    }

    void backupAndRestoreThroughTheScreen() {
        Fixture f;
        // The copy is made with false and the live value is turned back to true before restoring,
        // so a restored flag can be told from an untouched one.
        Shared::AllowVKSO(false);
        const QString file = f.env.dataDir() + "/copy.norvel-backup";
        f.press(f.view->backupBtn());
        f.view->fileChosen(QUrl::fromLocalFile(file));
        QVERIFY(QFile::exists(file));
        f.press(f.view->myCheckBox()); // allowed again
        QCOMPARE(Shared::AllowVKSO(), true);
        // Cleared here so that the true checked at the end must come from the restore.
        Settings::needUpdateKkal = false;
        f.press(f.view->restoreBtn());
        QCOMPARE(f.view->pendingDialog(), SettingsView::RESTORE);
        f.view->fileChosen(QUrl::fromLocalFile(file));
        // Nothing is replaced until the user says so.
        auto* ask = qobject_cast<ConfirmPopUp*>(f.env.norvel->popup());
        QVERIFY(ask);
        QCOMPARE(Shared::AllowVKSO(), true);
        f.press(ask->yesBtn());
        QVERIFY(!f.env.norvel->popup());
        QCOMPARE(Shared::AllowVKSO(), false);
        // The open screen has to follow the restored data too; the switch showed true until now.
        QCOMPARE(f.view->myCheckBox()->isCheck(), false);
        QVERIFY(Settings::needUpdateKkal);
        QCOMPARE(f.view->lastMessage(), QStringLiteral("Данные восстановлены из резервной копии."));
    }

    // "Отмена" and the back key leave the data as it was.
    void restoreNotConfirmedReplacesNothing_data() {
        QTest::addColumn<bool>("backKey");
        QTest::newRow("Отмена") << false;
        QTest::newRow("back key") << true;
    }
    void restoreNotConfirmedReplacesNothing() {
        QFETCH(bool, backKey);
        Fixture f;
        Shared::AllowVKSO(false);
        const QString file = f.env.dataDir() + "/copy.norvel-backup";
        QVERIFY(Backup::save(file).isEmpty());
        // The file holds false and the live data true, so a restore that ran in spite of the
        // refusal would show up in the snapshot.
        Shared::AllowVKSO(true);
        const QJsonObject before = Backup::snapshot();
        f.press(f.view->restoreBtn());
        f.view->fileChosen(QUrl::fromLocalFile(file));
        auto* ask = qobject_cast<ConfirmPopUp*>(f.env.norvel->popup());
        QVERIFY(ask);
        if (backKey)
            f.env.norvel->backKey();
        else
            f.press(ask->noBtn());
        QVERIFY(!f.env.norvel->popup());
        QCOMPARE(Backup::snapshot(), before);
        // Backing out must also leave no backups folder in the data folder.
        QVERIFY(!QDir(f.env.dataDir() + "/backups").exists());
    }

    // Where the platform has a chooser, it is asked, with the suggested name and a folder that exists;
    // its answer writes the file, and a cancel writes nothing.
    void platformChooserIsUsedWhereThereIsOne() {
        Fixture f;
        // Has to be set before the press, since the press is what asks for a file. With it on, the
        // request lands in files.requests and no popup opens.
        f.env.files.native = true;
        f.press(f.view->exportJsonBtn());
        QVERIFY(!f.env.norvel->popup());
        QCOMPARE(f.env.files.requests.size(), 1);
        const FileRequest r = f.env.files.requests.first();
        QVERIFY(r.save);
        QCOMPARE(r.suggestedName, QStringLiteral("norvel-diary-2026-03-05.json"));
        QVERIFY(QFileInfo(r.folder).isDir());
        QCOMPARE(r.patterns, QStringList{QStringLiteral("*.json")});
        const QString file = f.env.dataDir() + "/chosen.json";
        f.env.files.answer(file);
        QVERIFY(QFile::exists(file));
        QVERIFY(f.view->pendingDialog().isEmpty());

        f.press(f.view->exportCsvBtn());
        // An empty optional is the chooser's cancel. The check below looks for any CSV file,
        // whatever its name.
        f.env.files.answer(std::nullopt);
        QVERIFY(f.view->pendingDialog().isEmpty());
        QCOMPARE(QDir(f.env.dataDir()).entryList({QStringLiteral("*.csv")}), QStringList());
    }

    // Without one, the app's own chooser opens with the suggested name, and its answer is the file.
    void ownChooserAnswersTheRequest() {
        Fixture f;
        f.press(f.view->backupBtn());
        auto* chooser = qobject_cast<FileChooserPopUp*>(f.env.norvel->popup());
        QVERIFY(chooser);
        QCOMPARE(chooser->name(), QStringLiteral("norvel-2026-03-05.norvel-backup"));
        QVERIFY(QFileInfo(chooser->folder()).isDir());
        chooser->openFolder(f.env.dataDir());
        QCOMPARE(chooser->name(), QStringLiteral("norvel-2026-03-05.norvel-backup")); // kept
        // Accepting joins the open folder and the kept name, which is why the file is expected
        // directly in the data folder.
        f.press(chooser->acceptBtn());
        QVERIFY(!f.env.norvel->popup());
        QVERIFY(QFile::exists(f.env.dataDir() + "/norvel-2026-03-05.norvel-backup"));
        QCOMPARE(f.view->lastMessage(), QStringLiteral("Резервная копия сохранена"));
    }
};

// Runs on a core application without a GUI. The moc include must follow, because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_SettingsView)
#include "tst_SettingsView.moc"
