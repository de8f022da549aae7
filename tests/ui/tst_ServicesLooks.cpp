/*
 * Tests the services side of the app by tapping in a real window and then checking both what is
 * drawn and what is stored. A typical test pushes the settings or shows a popup, advances
 * env->clock past the opening, settles the look, and finds items by name to tap them. Popups are
 * reached through env->norvel->popup(), which is null again once one has closed. The clock is
 * moved by hand, so an action that follows a tap after a delay does not happen until the test
 * advances it.
 */
#include "LooksHarness.h"
#include "store/Backup.h"
#include "model/Reminders.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/SettingsView.h"
#include "views/popups/ConfirmPopUp.h"
#include "views/popups/ConnectVKPopUp.h"
#include "views/popups/FileChooserPopUp.h"
#include "views/popups/RateAppPopUp.h"
#include "views/ui/MyCoolButton.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQuickItem>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTemporaryDir>

// The settings screen (its reminders too), the VK popup and the rate prompt in the app's own window,
// driven by taps.
class tst_ServicesLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // Owned by looks and replaced with it in init(); a pointer kept from an earlier test would
    // dangle.
    TestEnv* env = nullptr;

    // Searches the live item tree on each call and gives null when the name is absent, which the
    // tests also use to prove that a closed popup's look is gone.
    QQuickItem* item(const QString& name) { return LooksHarness::find(looks->window()->contentItem(), name); }
    QQuickItem* root() const { return looks->window()->contentItem(); }
    // Scene coordinates let items with different parents be compared directly.
    static QRectF sceneRectOf(QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }
    // For buttons whose action waits for the ripple; a control that reacts at once is tapped with
    // tapOn alone. A failed check here returns from this helper, not from the calling test, so the
    // name is printed to tell which tap was missed.
    void tapAndFinish(const QString& name) {
        QQuickItem* target = item(name);
        QVERIFY2(target, qPrintable(name));
        looks->tapOn(target);
        env->clock.advance(300); // the ripple, then the action
        looks->settle();
    }

    // Scrolls the settings so that the item is in view.
    void bringIntoView(QQuickItem* target) {
        QQuickItem* scroll = item(QStringLiteral("settingsScroll"));
        QVERIFY(scroll);
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        // The position is taken relative to the scrolled content, so it is the same wherever the
        // list stands now.
        const double y = target->mapToItem(content, QPointF()).y();
        // Leaves 100 px above the item: y 500 scrolls to 400, and y 70 would give -30, so it stays
        // at 0.
        scroll->setProperty("contentY", std::max(0.0, y - 100));
        looks->settle();
    }
    void type(QQuickItem* field, const QString& text) {
        QQuickItem* input = LooksHarness::find(field, QStringLiteral("input"));
        QVERIFY(input);
        looks->tapOn(input);
        QVERIFY(input->hasActiveFocus());
        // With the old text selected, the first typed character replaces it; otherwise the new
        // text would be added to what the field held.
        QTest::keySequence(looks->window(), QKeySequence::SelectAll);
        for (const QChar c : text) {
            // The character goes in as the event's text with key code 0, which works for Cyrillic
            // as well as for digits.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(looks->window(), &press);
            QCoreApplication::sendEvent(looks->window(), &release);
        }
        // Return ends the entry; callers read the stored value right after this.
        QTest::keyClick(looks->window(), Qt::Key_Return);
        looks->settle();
    }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        QVERIFY(looks->openStartedApp());
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    void rateMarksAndMail() {
        // The test supplies the factory itself, before the popup is asked for, and the cast below
        // confirms that its popup is the one showing.
        env->norvel->makeRateAppPopUp = [] { return new RateAppPopUp; };
        env->norvel->showRateAppPopUp();
        looks->settle();
        auto* popup = qobject_cast<RateAppPopUp*>(env->norvel->popup());
        QVERIFY(popup);
        QQuickItem* caption = item(QStringLiteral("rateTxt"));
        QVERIFY(caption);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Отлично"));
        looks->shot(QStringLiteral("rate-5"));

        looks->tapOn(item(QStringLiteral("star2")));
        QCOMPARE(popup->rate(), 2);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Плохо"));
        // Stars count from 1 and fill up to the mark, so for a mark of 2 the second and third star
        // are the two sides of the boundary.
        QVERIFY(item(QStringLiteral("star2"))->property("filled").toBool());
        QVERIFY(!item(QStringLiteral("star3"))->property("filled").toBool());
        looks->shot(QStringLiteral("rate-2"));

        // The scrim takes a tap beside the popup: it stays open.
        looks->tapOn(looks->window()->contentItem(), QPointF(10, 10));
        QCOMPARE(env->norvel->popup(), popup);

        tapAndFinish(QStringLiteral("rateBtn"));
        QVERIFY(!env->norvel->popup());
        // value(0) yields an empty URL when nothing was opened, so that case fails the comparison
        // instead of reading past the end of the list.
        QCOMPARE(env->urls.opened.value(0).scheme(), QStringLiteral("mailto"));
        QVERIFY(!item(QStringLiteral("rateTxt")));
    }

    // While a modal popup is open, the back key closes it as its dismiss button does, and nothing else.
    void backKeyClosesOnlyThePopup_data() {
        QTest::addColumn<bool>("rate");
        QTest::newRow("rate prompt") << true;
        QTest::newRow("VK popup") << false;
    }
    void backKeyClosesOnlyThePopup() {
        QFETCH(bool, rate);
        ScreenTable::push(Settings::SETTINGS_VIEW);
        env->clock.advance(1000);
        looks->settle();
        env->norvel->makeRateAppPopUp = [] { return new RateAppPopUp; };
        env->norvel->makeConnectVKPopUp = [] { return new ConnectVKPopUp; };
        if (rate)
            env->norvel->showRateAppPopUp();
        else
            env->norvel->showConnectVKPopUp();
        looks->settle();
        QVERIFY(env->norvel->popup());
        // Taken with the popup already open, so an equal depth after the key press means the
        // screen underneath was not popped.
        const int depth = env->norvel->navigator()->depth();
        // The counter is static and outlives a single harness, so a press counted in an earlier
        // row could otherwise leak into this one.
        Norvel::backCounter = 0;
        QTest::keyClick(looks->window(), Qt::Key_Escape);
        looks->settle();
        QVERIFY(!env->norvel->popup());
        QVERIFY(!item(QStringLiteral("backBtn"))); // its look is gone too
        // Expected true in the rate row and false in the VK row, where dismissing the popup must
        // leave the rate flag alone.
        QCOMPARE(Shared::RateSO(), rate); // the prompt's dismissal keeps it from coming back
        QCOMPARE(env->norvel->navigator()->depth(), depth);
        QCOMPARE(Norvel::backCounter, 0);
        // The next press is the screen's again: the first of two that leave the app.
        QTest::keyClick(looks->window(), Qt::Key_Escape);
        QCOMPARE(Norvel::backCounter, 1);
        QCOMPARE(env->exits, 0);
    }

    void vkPopupShowsItsPictureAndSwitch() {
        env->norvel->makeConnectVKPopUp = [] { return new ConnectVKPopUp; };
        env->norvel->showConnectVKPopUp();
        looks->settle();
        QQuickItem* picture = item(QStringLiteral("helpPicture"));
        QVERIFY(picture);
        // The picture may still be loading when the popup has settled, so the status is polled
        // instead of read once.
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QVERIFY(item(QStringLiteral("vkBtn")) && item(QStringLiteral("backBtn")));
        looks->shot(QStringLiteral("vk-popup"));
        // One tap has to turn the stored permission off, so this relies on a fresh environment
        // starting with it on.
        tapAndFinish(QStringLiteral("myCheckBox"));
        QCOMPARE(Shared::AllowVKSO(), false);
        tapAndFinish(QStringLiteral("backBtn"));
        QVERIFY(!env->norvel->popup());
    }

    // The export's chooser at a phone's size: in Russian, inside the window, a name field that holds
    // the suggested name, a start folder that exists, the name kept across folders, an absolute name
    // taken as it is.
    void exportChooserAtPhoneSize_data() {
        QTest::addColumn<bool>("documents");
        QTest::newRow("Documents exists") << true;
        QTest::newRow("no Documents: home") << false;
    }
    void exportChooserAtPhoneSize() {
        QFETCH(bool, documents);
        QTemporaryDir home;
        // qgetenv gives a null array for an unset variable, which the guard below uses to tell
        // unset from empty.
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // Qt looks for the user's folder settings under XDG_CONFIG_HOME and falls back to .config
        // in HOME. Unsetting it keeps the real user's Documents path out of the test.
        qunsetenv("XDG_CONFIG_HOME");
        // A failed check returns early from the test, so the environment is put back by a guard;
        // otherwise later tests would run with a home that no longer exists.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (!oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        // Made in the home folder in both rows, but listed at the start only when there is no
        // Documents folder.
        QDir(home.path()).mkpath(QStringLiteral("Папка"));
        if (documents) QDir(home.path()).mkpath(QStringLiteral("Documents"));
        const QString start = documents ? home.path() + QStringLiteral("/Documents") : home.path();
        // A long name, so that the layout checks below meet a text that is wide for a 360 px
        // window. Its date differs from the one in the suggested name, so the two files do not
        // clash.
        QFile earlier(start + QStringLiteral("/norvel-diary-с-длинным-именем-прошлой-недели-2026-02-26.csv"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();

        looks->window()->resize(360, 640);
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        env->clock.advance(1000);
        looks->settle();
        tapAndFinish(QStringLiteral("exportCsvBtn"));
        auto* chooser = qobject_cast<FileChooserPopUp*>(env->norvel->popup());
        QVERIFY(chooser);
        QQuickItem* name = item(QStringLiteral("nameInput"));
        QVERIFY(name);
        looks->shot(QStringLiteral("file-chooser"));
        const QRectF window(0, 0, 360, 640);
        QQuickItem* loader = item(QStringLiteral("popupLoader"));
        // The loader's rectangle is mapped to the scene, where the window spans 0,0 to 360,640; a
        // popup that sticks out on any side fails.
        QVERIFY(window.contains(loader->mapRectToScene(QRectF(0, 0, loader->width(), loader->height()))));
        QVERIFY2(name->width() >= 200, qPrintable(QString::number(name->width())));
        QCOMPARE(name->property("text").toString(), QStringLiteral("norvel-diary-2026-03-05.csv"));
        QCOMPARE(item(QStringLiteral("chooserTitle"))->property("text").toString(),
                 QStringLiteral("Сохранить дневник"));
        QCOMPARE(chooser->folder(), start);
        // A file's size and date sit under its name, inside the list, never over it.
        const QList<QQuickItem*> names = LooksHarness::allNamed(root(), QStringLiteral("entryName"));
        const QList<QQuickItem*> details = LooksHarness::allNamed(root(), QStringLiteral("entryDetail"));
        // Documents holds just the earlier export, giving 1; the bare home holds that file and the
        // folder, giving 2.
        QCOMPARE(names.size(), documents ? 1 : 2);
        QCOMPARE(details.size(), names.size());
        const QRectF listBox = sceneRectOf(item(QStringLiteral("entryList")));
        // Pairs the two lists by index, which needs equal sizes and the same order of entries in
        // both; the size check above keeps details[i] in range.
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(!sceneRectOf(names[i]).intersects(sceneRectOf(details[i])));
            QVERIFY(listBox.contains(sceneRectOf(names[i])) && listBox.contains(sceneRectOf(details[i])));
        }

        // Into a folder and back up: the name stays.
        if (!documents) {
            QQuickItem* entry = item(QStringLiteral("entry"));
            QVERIFY(entry);
            // Confirms that the entry found is the folder and not the CSV file, since both carry
            // the same item name.
            QCOMPARE(entry->property("name").toString(), QStringLiteral("Папка"));
            looks->tapOn(entry);
            QCOMPARE(chooser->folder(), home.path() + QStringLiteral("/Папка"));
            QCOMPARE(name->property("text").toString(), QStringLiteral("norvel-diary-2026-03-05.csv"));
            looks->tapOn(item(QStringLiteral("upBtn")));
            QCOMPARE(chooser->folder(), home.path());
        }

        // An absolute name typed over the suggestion, taken as it is.
        const QString target = home.path() + QStringLiteral("/Папка/дневник.csv");
        looks->tapOn(name);
        // Selects the suggestion so that typing replaces it; without this the path would be
        // inserted into the suggested name.
        QTest::keyClick(looks->window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : target) // as typed, Cyrillic included
            QTest::sendKeyEvent(QTest::Click, looks->window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(chooser->name(), target);
        tapAndFinish(QStringLiteral("acceptBtn"));
        QVERIFY(!env->norvel->popup());
        QVERIFY(QFile::exists(target));
        QVERIFY(view->lastMessage().contains(QStringLiteral("сохранён")));
    }

    // A restore asks first; the back key answers "no" and closes only the question.
    void restoreAsksBeforeItReplaces() {
        looks->window()->resize(768, 900); // the whole screen in view, at a tablet's size
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        env->clock.advance(1000);
        looks->settle();
        const QString file = env->dataDir() + QStringLiteral("/copy.norvel-backup");
        // save() returns an error text, so empty means that the copy was written.
        QVERIFY(Backup::save(file).isEmpty());
        // The copy was saved with the permission on, so from here the flag tells whose data is
        // live: false is the current data, true is the copy's.
        Shared::AllowVKSO(false); // differs from the copy
        tapAndFinish(QStringLiteral("restoreBtn"));
        auto* chooser = qobject_cast<FileChooserPopUp*>(env->norvel->popup());
        QVERIFY(chooser);
        chooser->openFolder(env->dataDir());
        looks->settle();
        QQuickItem* entry = item(QStringLiteral("entry"));
        QVERIFY(entry);
        looks->tapOn(entry);
        // A tap on a file only fills in the name; the chooser stays open until it is accepted.
        QCOMPARE(chooser->name(), QStringLiteral("copy.norvel-backup"));
        tapAndFinish(QStringLiteral("acceptBtn"));
        QVERIFY(qobject_cast<ConfirmPopUp*>(env->norvel->popup()));
        QQuickItem* question = item(QStringLiteral("question"));
        QVERIFY(question);
        QCOMPARE(question->property("text").toString(),
                 QStringLiteral("Заменить текущие данные данными из копии?"));
        // The explanation must be readable in full before the user agrees to lose the current
        // data, so a text cut short fails.
        QVERIFY(!item(QStringLiteral("details"))->property("truncated").toBool());
        looks->shot(QStringLiteral("restore-confirm"));
        const int depth = env->norvel->navigator()->depth();
        QTest::keyClick(looks->window(), Qt::Key_Escape);
        looks->settle();
        QVERIFY(!env->norvel->popup());
        QCOMPARE(env->norvel->navigator()->depth(), depth);
        // Still the value set after the copy was saved, so answering with the back key restored
        // nothing.
        QCOMPARE(Shared::AllowVKSO(), false);

        // Asked again and answered yes: the copy's data is back.
        tapAndFinish(QStringLiteral("restoreBtn"));
        // Fetched again because the first chooser gave way to the question; the old pointer must
        // not be used.
        chooser = qobject_cast<FileChooserPopUp*>(env->norvel->popup());
        QVERIFY(chooser);
        chooser->openFolder(env->dataDir());
        // Sets the name directly, so this pass does not depend on which entry the list shows
        // first.
        chooser->setName(QStringLiteral("copy.norvel-backup"));
        looks->settle();
        tapAndFinish(QStringLiteral("acceptBtn"));
        tapAndFinish(QStringLiteral("yesBtn"));
        QVERIFY(!env->norvel->popup());
        QCOMPARE(Shared::AllowVKSO(), true);
    }

    void settingsSwitchAndExportButtons() {
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        env->clock.advance(1000);
        looks->settle();
        looks->shot(QStringLiteral("settings"));
        // The VK popup has a switch of the same name; no popup is open here, so the lookup finds
        // the one on the settings screen.
        tapAndFinish(QStringLiteral("myCheckBox"));
        QCOMPARE(Shared::AllowVKSO(), false);
        QVERIFY(!view->myCheckBox()->isCheck());
        // An export button asks for a file: the dialog comes up (without a warning) and goes on cancel.
        tapAndFinish(QStringLiteral("exportCsvBtn"));
        // The view remembers which export is waiting for a file name, and cancelling has to clear
        // that again.
        QCOMPARE(view->pendingDialog(), SettingsView::CSV);
        looks->settle();
        looks->shot(QStringLiteral("settings-dialog"));
        // Cancels through the view instead of a tap, so the way back from the dialog is tested
        // without relying on its buttons.
        view->dialogCancelled();
        looks->settle();
        QVERIFY(view->pendingDialog().isEmpty());
    }

    // The theme chips: a tap stores the choice and the open screen and the window take its palette.
    void themeChoiceRecolours() {
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        env->clock.advance(1000);
        looks->settle();
        QQuickItem* chips = item(QStringLiteral("themeChips"));
        QVERIFY(chips);
        bringIntoView(chips);
        QCOMPARE(view->themeIndex(), 0); // "system" while nothing is stored
        QQuickItem* title = item(QStringLiteral("themeTitle"));
        QVERIFY(title);
        // Both colours are kept from before the first tap, so that the return to the light theme
        // can be compared with what was really on screen.
        const QColor lightPage = looks->window()->color(),
                     lightTitle = title->property("color").value<QColor>();
        QCOMPARE(lightPage, QColor(0xFAFAFA));

        looks->tapOn(LooksHarness::find(chips, QStringLiteral("chip2")));
        QCOMPARE(Shared::ThemeSO(), QStringLiteral("dark"));
        // The chip's number is also the index: 0 for the system's choice, 1 for light and 2 for
        // dark.
        QCOMPARE(view->themeIndex(), 2);
        QCOMPARE(looks->window()->color(), QColor(0x121212));
        // The title was created under the light palette, so its new colour shows that existing
        // items are recoloured without reopening the screen.
        QCOMPARE(title->property("color").value<QColor>(), QColor(0xAED581));
        QCOMPARE(LooksHarness::find(chips, QStringLiteral("chip2"))->property("color").value<QColor>(),
                 QColor(0x3B7D23));
        looks->shot(QStringLiteral("settings-dark"));

        // A tap, not a double tap.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        looks->tapOn(LooksHarness::find(chips, QStringLiteral("chip1")));
        QCOMPARE(Shared::ThemeSO(), QStringLiteral("light"));
        QCOMPARE(looks->window()->color(), lightPage);
        QCOMPARE(title->property("color").value<QColor>(), lightTitle);
    }

    // The reminders: a switch turned on by a tap, times typed into a field, and the reminder that follows.
    void switchOnAndTypeTheTimes() {
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        env->clock.advance(1000);
        looks->settle();
        QQuickItem* box = item(QStringLiteral("waterReminderBox"));
        QVERIFY(box);
        bringIntoView(box);
        looks->tapOn(box);
        env->clock.advance(300); // the ripple, then the action
        looks->settle();
        QVERIFY(Shared::RemindersSO().water);
        // The store and the switch are checked separately, since either could change without the
        // other.
        QVERIFY(view->waterReminderBox()->isCheck());

        // 12:00:10 now; the field keeps what reads as times and shows them tidied.
        QQuickItem* times = item(QStringLiteral("waterTimes"));
        type(times, QStringLiteral("12:30 9:00, потом"));
        // The input order is not kept: 9:00 moves ahead of 12:30, and the word that is no time is
        // dropped without rejecting the rest.
        QCOMPARE(Shared::RemindersSO().waterTimes, (QList<QTime>{QTime(9, 0), QTime(12, 30)}));
        QCOMPARE(LooksHarness::find(times, QStringLiteral("input"))->property("text").toString(),
                 QStringLiteral("09:00, 12:30"));
        looks->shot(QStringLiteral("settings-reminders"));
        // Half an hour from just after 12:00 passes 12:30, while 9:00 is already behind for the
        // day, so a second notification would be an error.
        env->clock.advance(30 * 60000);
        QCOMPARE(env->notifier.shown.size(), size_t(1));
        // The size check above returns on a mismatch, so index 0 is read only when there is an
        // element.
        QCOMPARE(env->notifier.shown[0].second, Reminders::WATER_TEXT);
    }
};

QTEST_MAIN(tst_ServicesLooks)
#include "tst_ServicesLooks.moc"
