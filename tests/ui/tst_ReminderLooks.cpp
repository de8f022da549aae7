/*
 * Drives one reminder from switch to notification: the harness opens a window, the settings screen
 * is pushed, real input events change the stored reminders, and moving the clock brings the
 * notification. Delays run on env->clock, so a step that waits for one advances the clock first
 * and then settles the look. The stored values and the notifier's list are checked along with what
 * the screen shows.
 */
#include "LooksHarness.h"
#include "model/Reminders.h"
#include "views/ScreenTable.h"
#include "views/SettingsView.h"
#include "views/ui/MyCoolButton.h"

#include <QKeyEvent>
#include <QQuickItem>

// The reminders on the settings screen, in the app's own window: a switch turned on by a tap, times
// typed into a field, and the reminder that follows.
class tst_ReminderLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // Borrowed from looks, so it is valid only while that harness lives; init() sets both anew.
    TestEnv* env = nullptr;

    QQuickItem* item(const QString& name) { return LooksHarness::find(looks->window()->contentItem(), name); }
    // Scrolls the settings so that the item is in view.
    void bringIntoView(QQuickItem* target) {
        QQuickItem* scroll = item(QStringLiteral("settingsScroll"));
        QVERIFY(scroll);
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        // Measured in the content's own coordinates, so the current scroll position does not
        // matter. The item ends 100 px below the top edge: y 640 gives contentY 540, while y 60 is
        // clamped to 0.
        const double y = target->mapToItem(content, QPointF()).y();
        scroll->setProperty("contentY", std::max(0.0, y - 100));
        looks->settle();
    }
    void type(QQuickItem* field, const QString& text) {
        QQuickItem* input = LooksHarness::find(field, QStringLiteral("input"));
        QVERIFY(input);
        looks->tapOn(input);
        QVERIFY(input->hasActiveFocus());
        QTest::keySequence(looks->window(), QKeySequence::SelectAll);
        for (const QChar c : text) {
            // The text travels in the event and the key code stays 0, so Cyrillic letters need no
            // key of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(looks->window(), &press);
            QCoreApplication::sendEvent(looks->window(), &release);
        }
        QTest::keyClick(looks->window(), Qt::Key_Return);
        looks->settle();
    }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        QVERIFY(looks->openApp());
        env->start();
        env->clock.advance(10000);
        QVERIFY(QTest::qWaitForWindowExposed(looks->window()));
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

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
        QVERIFY(view->waterReminderBox()->isCheck());

        // 12:00:10 now; the field keeps what reads as times and shows them tidied.
        QQuickItem* times = item(QStringLiteral("waterTimes"));
        type(times, QStringLiteral("12:30 9:00, потом"));
        QCOMPARE(Shared::RemindersSO().waterTimes, (QList<QTime>{QTime(9, 0), QTime(12, 30)}));
        QCOMPARE(LooksHarness::find(times, QStringLiteral("input"))->property("text").toString(),
                 QStringLiteral("09:00, 12:30"));
        looks->shot(QStringLiteral("settings-reminders"));
        // From just after 12:00 this passes 12:30 but not the next 9:00, so exactly one reminder
        // is due.
        env->clock.advance(30 * 60000);
        QCOMPARE(env->notifier.shown.size(), size_t(1));
        QCOMPARE(env->notifier.shown[0].second, Reminders::WATER_TEXT);
    }
};

QTEST_MAIN(tst_ReminderLooks)
#include "tst_ReminderLooks.moc"
