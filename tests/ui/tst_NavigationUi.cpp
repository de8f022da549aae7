/*
 * Drives the running app's real window with synthetic touch, mouse and key events, then checks the
 * navigator, menu, header and toast both through their C++ objects and through the items drawn on
 * screen. Each test starts from a fresh harness with the first-run flag cleared and the feed title
 * showing. Two kinds of time are in play: env->clock is advanced by hand for the app's own delays,
 * while QTest::qWait and the QTRY macros let the event loop run so that slides and fades can
 * finish. Many steps aim at fixed or measured coordinates, so a movement must end before the next
 * press.
 */
#include "LooksHarness.h"
#include "Message.h"
#include "model/Diary.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/ui/Header.h"
#include "views/ui/SwipeMenu.h"

#include <QPointingDevice>
#include <functional>

// The whole window as the app shows it: a swipe opens the side menu, a tap on an entry opens its
// screen, and the header shows the new title.
class tst_NavigationUi : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // env and window are borrowed from looks and set again by init(), so neither pointer may be
    // carried from one test to the next.
    TestEnv* env = nullptr;
    QQuickWindow* window = nullptr;
    // Created once in initTestCase() and shared by the tests, unlike the harness, which is rebuilt
    // for each one.
    QPointingDevice* touch = nullptr;

    // Reads what the header item shows, not what was set on the Header object. A missing item
    // gives an empty string, so a QTRY_COMPARE on the title keeps polling instead of dereferencing
    // null.
    QString headerTitle() const {
        auto* t = window->findChild<QQuickItem*>(QStringLiteral("headerTitle"));
        return t ? t->property("text").toString() : QString();
    }
    // Each touchEvent() temporary sends its event when its statement ends, so press, moves and
    // release arrive separately. The offset is multiplied before it is divided, which keeps the
    // steps even and makes the last move land exactly on `to`: from (40, 320) to (260, 326) the
    // sixth move is at (150, 323).
    void swipe(QPoint from, QPoint to) {
        QTest::touchEvent(window, touch).press(0, from, window);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            QTest::touchEvent(window, touch).move(0, p, window);
            QTest::qWait(10);
        }
        QTest::touchEvent(window, touch).release(0, to, window);
    }
    // Without the button the point is (-1, -1), outside the window, so a click there opens nothing
    // and the caller's later checks fail.
    QPoint drinkButton() const {
        QQuickItem* b = LooksHarness::find(window->contentItem(), QStringLiteral("drinkButton"));
        return b ? LooksHarness::centreOf(b) : QPoint(-1, -1);
    }
    // Two statements on purpose: press and release must be two events, with no move between them
    // that could count as a swipe.
    void tap(QPoint p) {
        QTest::touchEvent(window, touch).press(0, p, window);
        QTest::touchEvent(window, touch).release(0, p, window);
    }

private slots:
    void initTestCase() { touch = QTest::createTouchDevice(); }

    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        // The stored flag is changed before openApp() and start() run, so the app comes up as on a
        // later launch; the tests rely on the feed being the screen they start from.
        FirstRunVO f = Shared::FirstRunSO();
        f.firstRun = false;
        Shared::FirstRunSO(f);
        QVERIFY(looks->openApp());
        window = looks->window();
        env->start();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The title is polled because the header item may follow the navigator a little later.
        // From here on a test can take the current depth as its baseline.
        QTRY_COMPARE(headerTitle(), QStringLiteral("Лента"));
    }

    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    // Follows one navigation from gesture to title. The navigator must stop taking input while the
    // menu is open and take it again once the new screen is in place.
    void swipeOpensTheMenuAndAnEntryOpensItsScreen() {
        SwipeMenu* menu = env->norvel->menu();
        const int depth = env->norvel->navigator()->depth();
        swipe(QPoint(40, 320), QPoint(260, 326));
        QVERIFY(menu->isOpen());
        QVERIFY(!env->norvel->navigator()->interactive());
        // The tap below uses fixed coordinates, so the panel has to be at rest. Rows are 52 high
        // and start at 112 + 8 = 120, so the third spans 224 to 276 and the tap at y = 250 hits
        // its middle.
        QTest::qWait(350); // the panel slides in
        // Entries start under the panel's green band; the third is "Статистика".
        tap(QPoint(100, 112 + 8 + 2 * 52 + 26));
        QVERIFY(!menu->isOpen());
        // The menu is already closed at this point, but the depth is compared after the app's
        // clock has moved, which leaves room for a delayed opening of the screen.
        env->clock.advance(300);
        QCOMPARE(env->norvel->navigator()->depth(), depth + 1);
        QTRY_COMPARE(headerTitle(), QStringLiteral("Статистика"));
        QVERIFY(env->norvel->navigator()->interactive());
    }

    void aTapIsNotASwipeAndALeftSwipeCloses() {
        SwipeMenu* menu = env->norvel->menu();
        tap(QPoint(200, 300));
        QVERIFY(!menu->isOpen());
        swipe(QPoint(60, 300), QPoint(300, 300));
        QVERIFY(menu->isOpen());
        QTest::qWait(300);
        // The screen beneath the shadow ignores taps, and so does the shadow.
        tap(QPoint(330, 300));
        // A full second on the app's clock lets a delayed reaction to the tap fire before the menu
        // is checked to be still open.
        env->clock.advance(1000);
        QVERIFY(menu->isOpen());
        swipe(QPoint(320, 300), QPoint(60, 310));
        QVERIFY(!menu->isOpen());
    }

    // The swipe watcher lies over every control: a mouse drag that starts on a button still opens the
    // menu, and a plain click on that button still reaches it.
    void mouseSwipeFromAButtonAndAClickOnIt() {
        ScreenTable::push(Settings::TASK_VIEW);
        env->clock.advance(400); // the widget arrives
        QTest::qWait(300);       // the screen slides in
        // Measured once the screen has stopped sliding, and reused for the click after the menu
        // has closed again.
        const QPoint onDrinkButton = drinkButton();
        QTest::mousePress(window, Qt::LeftButton, {}, onDrinkButton);
        // Ten moves of 24 pixels carry the pointer 240 to the right and 1 down, the same point
        // where the button is released.
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(window, onDrinkButton + QPoint(24 * i, 1));
            QTest::qWait(10);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, onDrinkButton + QPoint(240, 1));
        QVERIFY(env->norvel->menu()->isOpen());
        env->norvel->menu()->hideMenu();
        QTest::qWait(300);
        env->clock.advance(1000); // the drag's press on the button has run its course

        // Taken after the drag has fully played out, so the + 1 below counts the screen opened by
        // the click and nothing left over from the drag.
        const int depth = env->norvel->navigator()->depth();
        QTest::mouseClick(window, Qt::LeftButton, {}, onDrinkButton);
        env->clock.advance(300);
        QCOMPARE(env->norvel->navigator()->depth(), depth + 1);
        QVERIFY(env->norvel->header()->isBack());
        QVERIFY(!env->norvel->menu()->isOpen());
    }

    // A left swipe that starts on an entry closes the menu and opens nothing.
    void aSwipeStartingOnAnEntryIsNotATap_data() {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("touch") << false;
        QTest::newRow("mouse") << true;
    }
    void aSwipeStartingOnAnEntryIsNotATap() {
        QFETCH(bool, mouse);
        SwipeMenu* menu = env->norvel->menu();
        const int depth = env->norvel->navigator()->depth();
        // Opens the menu by touch in both rows; the `mouse` column changes the closing gesture
        // alone.
        swipe(QPoint(40, 320), QPoint(260, 326));
        QVERIFY(menu->isOpen());
        QTest::qWait(350);
        // On "Статистика", to the left within the entry.
        const QPoint from(230, 112 + 8 + 2 * 52 + 26), to(40, 112 + 8 + 2 * 52 + 30);
        // The path runs from (230, 250) to (40, 254), inside the third row's span of 224 to 276.
        // Press and release therefore hit the same entry, and the distance moved is what tells
        // this from a tap.
        if (mouse) {
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            for (int i = 1; i <= 12; ++i) {
                QTest::mouseMove(window, from + (to - from) * i / 12);
                QTest::qWait(10);
            }
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
        } else {
            swipe(from, to);
        }
        QVERIFY(!menu->isOpen());
        // An entry opens its screen after a delay, so an unchanged depth means something only once
        // that delay has passed on the app's clock and the event loop has run.
        env->clock.advance(1000);
        QTest::qWait(50);
        QCOMPARE(env->norvel->navigator()->depth(), depth);
        QCOMPARE(headerTitle(), QStringLiteral("Лента"));
    }

    // The back key acts wherever focus is: in a text field, or after a tap on the header.
    void theBackKeyWorksWhereverFocusIs_data() {
        QTest::addColumn<QString>("focusOn");
        QTest::newRow("the portion field") << "stepperField";
        QTest::newRow("the header") << "headerTitle";
    }
    void theBackKeyWorksWhereverFocusIs() {
        QFETCH(QString, focusOn);
        ScreenTable::push(Settings::TASK_VIEW);
        env->clock.advance(400);
        QTest::qWait(300);
        // Goes one screen deeper, to one whose header has a back arrow, so that the key has
        // somewhere to return to.
        QTest::mouseClick(window, Qt::LeftButton, {}, drinkButton());
        env->clock.advance(300);
        QTest::qWait(300);
        QVERIFY(env->norvel->header()->isBack());
        const int depth = env->norvel->navigator()->depth();
        QQuickItem* target = LooksHarness::find(window->contentItem(), focusOn);
        QVERIFY(target);
        QTest::mouseClick(window, Qt::LeftButton, {}, LooksHarness::centreOf(target));
        // Focus is awaited for the text field alone, since that row is about a key pressed while a
        // field is being edited. The header row needs just the click.
        if (focusOn == QLatin1String("stepperField")) QTRY_VERIFY(target->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Escape);
        // Compared without advancing the clock: the key must pop the screen at once, and by
        // exactly one level.
        QCOMPARE(env->norvel->navigator()->depth(), depth - 1);
        QVERIFY(!env->norvel->header()->isBack());
        QTRY_COMPARE(headerTitle(), QStringLiteral("Трекер питания"));
        // The field that had focus is gone with its screen; the key still reaches the app.
        QTest::qWait(300);
        // backCounter is static and outlives a key press, so it is zeroed before each of the two
        // presses below; a count of 1 then belongs to that key alone.
        Norvel::backCounter = 0;
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(Norvel::backCounter, 1);
        QCOMPARE(env->norvel->toastMessage(), QStringLiteral("Для выхода нажмите ещё раз"));
        // And so does the platform's back key.
        Norvel::backCounter = 0;
        QTest::keyClick(window, Qt::Key_Back);
        QCOMPARE(Norvel::backCounter, 1);
    }

    // The toast and its label once they show `text`.
    void waitForToast(const QString& text, QQuickItem*& toast, QQuickItem*& label) {
        // The toast is looked up again on each try, as it may not exist yet. A failed check
        // returns from this helper and not from the test, so callers must look at
        // QTest::currentTestFailed() before using the pointers, which may still be null.
        QTRY_VERIFY((toast = LooksHarness::find(window->contentItem(), QStringLiteral("toast"))));
        QVERIFY((label = LooksHarness::find(toast, QStringLiteral("toastText"))));
        QTRY_COMPARE(label->property("text").toString(), text);
    }

    // Every pointer or text target the window shows that the toast overlaps.
    QStringList controlsUnderTheToast() {
        QQuickItem* toast = LooksHarness::find(window->contentItem(), QStringLiteral("toast"));
        // A missing or hidden toast is reported as a hit, so that a caller expecting an empty list
        // fails instead of passing with nothing measured.
        if (!toast || !toast->isVisible()) return {QStringLiteral("no toast")};
        const QRectF at = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        QStringList hits;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            // Returning here skips the whole subtree: hidden items cannot be pressed, and the
            // toast's own action must not count as covered by the toast.
            if (!i->isVisible() || i == toast) return;
            const QByteArray cls = i->metaObject()->className();
            // Compared by prefix because a type extended in QML gets a generated suffix on its
            // class name.
            const bool control = cls.startsWith("QQuickMouseArea") || cls.startsWith("QQuickTextInput") ||
                                 cls.startsWith("QQuickTextEdit") || cls.startsWith("TapArea");
            const QRectF r = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            // Whole-window covers (the menu's shadow, the modal prompts) are not controls of a screen.
            const bool cover = r.width() >= window->width() && r.height() >= window->height() - 60;
            // Rectangles are in scene coordinates, so items from different parents compare
            // directly. Edges that merely touch do not intersect, so a toast may sit flush against
            // a control.
            if (control && i->isEnabled() && !cover && r.intersects(at))
                hits << QString::fromLatin1(cls) + QLatin1Char(' ') + i->objectName();
            // Children are visited even when the item is a cover or a control itself, because real
            // controls can lie inside either.
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(window->contentItem());
        return hits;
    }

    void theToastCoversNoControl_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("tracker, its first hint") << Settings::TASK_VIEW;
        QTest::newRow("new product, the name asked for") << Settings::CREATE_NEW_VIEW;
        // "water" is no ScreenTable key: the test opens the tracker for it and goes on through the
        // drink button.
        QTest::newRow("water, a portion drunk") << QStringLiteral("water");
    }
    void theToastCoversNoControl() {
        QFETCH(QString, screen);
        FirstRunVO f = Shared::FirstRunSO();
        // Set before the screen is pushed, so that the tracker still has its first hint to give;
        // that hint is the toast the first row measures.
        f.firstRunTasks = true;
        Shared::FirstRunSO(f);
        ScreenTable::push(screen == QLatin1String("water") ? Settings::TASK_VIEW : screen);
        env->clock.advance(400);
        QTest::qWait(300);
        if (screen == Settings::TASK_VIEW) {
            env->clock.advance(1000); // the hint
        } else if (screen == Settings::CREATE_NEW_VIEW) {
            QQuickItem* add = nullptr;
            // Keeps the last of the items with this name. The form is left untouched, so the tap
            // brings up the toast asking for a name.
            for (QQuickItem* i : LooksHarness::allNamed(window->contentItem(), QStringLiteral("addButton")))
                add = i;
            QVERIFY(add);
            looks->tapOn(add);
            env->clock.advance(300);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, drinkButton());
            env->clock.advance(300);
            QTest::qWait(300);
            QQuickItem* add = LooksHarness::find(window->contentItem(), QStringLiteral("addButton"));
            QVERIFY(add);
            looks->tapOn(add);
            env->clock.advance(300);
        }
        // Asks the app's own state first, which separates "no toast was raised" from "the toast is
        // in the wrong place".
        QVERIFY(env->norvel->toastVisible());
        QTest::qWait(250); // the fade-in
        looks->shot(QStringLiteral("toast-") + screen);
        const QStringList hits = controlsUnderTheToast();
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(QStringLiteral(", "))));
    }

    // A toast names products of the catalogue workbook and of the stored diary, and the data folder:
    // outside text, shown as it is and never as markup.
    void theToastShowsItsTextAsPlainText() {
        const QString markup = QStringLiteral("Добавили <b>Хлеб</b><img src=\"http://127.0.0.1:9/x.png\">");
        Message::toast(markup, true);
        QQuickItem *toast = nullptr, *label = nullptr;
        waitForToast(markup, toast, label);
        if (QTest::currentTestFailed()) return;
        // The text property returns its source string even when it is rendered as rich text, so
        // the comparison in waitForToast() proves nothing about markup; the format has to be
        // checked as well.
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // A store alert names a folder and files: it is shown whole, inside the window.
    void anAlertIsShownWhole() {
        const QString text = QStringLiteral("Не удалось прочитать дневник. Повреждённые файлы сохранены в папке "
                                            "/home/someone/.local/share/Norvel/NorvelPRO: "
                                            "norvel.db.corrupt-20261224043426765, norvel.db.corrupt-20261224043426765-wal");
        Message::alert(text);
        QQuickItem *toast = nullptr, *label = nullptr;
        waitForToast(text, toast, label);
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY(toast->isVisible());
        QVERIFY(!label->property("truncated").toBool());
        // More than two lines shows that the long paths were wrapped instead of running on in one
        // line.
        QVERIFY(label->property("lineCount").toInt() > 2);
        const QRectF box = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        QVERIFY2(box.left() >= 0 && box.right() <= window->width(), qPrintable(QString::number(box.width())));
        // An ordinary toast does not replace it while it shows.
        Message::toast(QStringLiteral("Добавили Хлеб"), false);
        // Checked straight after the second message, while the alert is still up.
        QCOMPARE(env->norvel->toastMessage(), text);
    }

    // A long toast (a failed export names the file) and a long alert wrap inside the window, whole.
    void aLongToastIsShownWhole_data() {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("width");
        QTest::newRow("toast at 360") << false << 360;
        QTest::newRow("toast at 768") << false << 768;
        QTest::newRow("toast at 1280") << false << 1280;
        QTest::newRow("alert at 360") << true << 360;
    }
    void aLongToastIsShownWhole() {
        QFETCH(bool, alert);
        QFETCH(int, width);
        // The window gets its size before the message is raised, so the toast is laid out for the
        // width under test.
        window->resize(width, 640);
        looks->settle();
        const QString text =
            QStringLiteral("Не удалось сохранить файл /home/someone/Документы/Питание/2026/norvel-diary-2026-12-25.csv: "
                           "нет такой папки. Выберите другую папку и сохраните дневник ещё раз.") +
            (alert ? QStringLiteral(" Данные не изменены, повторите попытку позже или выберите другой диск.") : QString());
        if (alert)
            Message::alert(text);
        else
            Message::toast(text, true);
        QQuickItem *toast = nullptr, *label = nullptr;
        waitForToast(text, toast, label);
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY(toast->isVisible());
        looks->shot(QStringLiteral("long-toast-%1-%2").arg(alert).arg(width));
        QVERIFY(!label->property("truncated").toBool());
        // Unlike the alert test above, this compares all four sides, so a toast that grows too
        // tall for the 640-high window fails too.
        const QRectF inside(0, 0, window->width(), window->height());
        const QRectF box = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        const QRectF words = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        QVERIFY2(inside.contains(box), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(box.contains(words));
        // A Text that does not elide can overflow without ever being `truncated`, so the height of
        // the laid-out lines is compared with the item's own. Half a pixel is allowed for
        // fractional line heights.
        QVERIFY(label->property("contentHeight").toDouble() <= label->height() + 0.5);
    }

    // A delete on the ration list: the toast says what went and offers "Вернуть", inside the window and
    // over no control of the screen; a tap on it puts the row back where it was.
    void theDeleteToastGivesTheEntryBack() {
        // The list shows the newest entry first while the diary stores them in the order added.
        // Row 1 on screen is therefore "Овсянка", which is products[0] in the store.
        Diary::add(ProductVO(QStringLiteral("Овсянка"), 150, 5, 5, 20, 150, TextUtil::date()));
        Diary::add(ProductVO(QStringLiteral("Яблоко"), 78, 2.25, 0.75, 21, 150, TextUtil::date()));
        ScreenTable::push(Settings::RATION_VIEW);
        QTRY_COMPARE(LooksHarness::allNamed(window->contentItem(), QStringLiteral("deleteIcon")).size(), 2);
        // The screen has slid in.
        QTRY_VERIFY(LooksHarness::centreOf(
                        LooksHarness::allNamed(window->contentItem(), QStringLiteral("deleteIcon")).value(1))
                        .x() < window->width());
        looks->settle();
        looks->tapOn(LooksHarness::allNamed(window->contentItem(), QStringLiteral("deleteIcon")).value(1));
        // The row leaves the stored diary at once; the toast offers to restore it and does not
        // hold the deletion back.
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1);
        QQuickItem* toast = LooksHarness::find(window->contentItem(), QStringLiteral("toast"));
        QVERIFY(toast);
        QQuickItem* action = LooksHarness::find(toast, QStringLiteral("toastAction"));
        QVERIFY(action);
        // Full opacity means the fade-in is over, so the geometry below is final and the action
        // can be tapped.
        QTRY_VERIFY(toast->isVisible() && toast->opacity() == 1);
        QCOMPARE(action->property("text").toString(), QStringLiteral("Вернуть"));
        QCOMPARE(LooksHarness::find(toast, QStringLiteral("toastText"))->property("text").toString(),
                 QStringLiteral("Удалено: Овсянка"));
        const QRectF box = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        const QRectF tapBox = action->mapRectToScene(QRectF(0, 0, action->width(), action->height()));
        QVERIFY(box.left() >= 0 && box.right() <= window->width());
        // The rectangle takes its left and width from the action but its top and height from the
        // toast, so just the horizontal fit is tested; the action's tap area may be taller than
        // the toast.
        QVERIFY(box.contains(QRectF(tapBox.left(), box.top(), tapBox.width(), box.height())));
        QVERIFY(!LooksHarness::find(toast, QStringLiteral("toastText"))->property("truncated").toBool());
        const QStringList hits = controlsUnderTheToast();
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(QStringLiteral(", "))));
        looks->shot(QStringLiteral("toast-undo"));
        tap(LooksHarness::centreOf(action));
        QStringList names;
        for (const ProductVO& e : Shared::PFCTaskSO().products)
            names << e.name;
        // The order matters as much as the content: an undo that appended the entry would give
        // "Яблоко", "Овсянка".
        QCOMPARE(names, QStringList({"Овсянка", "Яблоко"}));
        QTRY_COMPARE(LooksHarness::allNamed(window->contentItem(), QStringLiteral("deleteIcon")).size(), 2);
        // The same check on screen, where the restored entry must be the second row again.
        QCOMPARE(LooksHarness::allNamed(window->contentItem(), QStringLiteral("entryName"))
                     .value(1)
                     ->property("text")
                     .toString(),
                 QStringLiteral("Овсянка"));
        QTRY_VERIFY(!toast->isVisible());
    }

    // The menu must report itself open right after the release, before its panel has had time to
    // slide in.
    void headerIconOpensTheMenu() {
        tap(QPoint(27, 27));
        QVERIFY(env->norvel->menu()->isOpen());
    }
};

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included after it for the
// test to link.
QTEST_MAIN(tst_NavigationUi)
#include "tst_NavigationUi.moc"
