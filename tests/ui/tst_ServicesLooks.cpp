#include "LooksHarness.h"
#include "model/Reminders.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/SettingsView.h"
#include "views/popups/ConnectVKPopUp.h"
#include "views/popups/RateAppPopUp.h"
#include "views/ui/MyCoolButton.h"

#include <QKeyEvent>
#include <QQuickItem>

// The settings screen (its reminders too), the VK popup and the rate prompt in the app's own window,
// driven by taps.
class tst_ServicesLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    TestEnv* env = nullptr;

    QQuickItem* item(const QString& name) { return LooksHarness::find(looks->window()->contentItem(), name); }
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

    void rateMarksAndMail() {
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
        QVERIFY(item(QStringLiteral("star2"))->property("filled").toBool());
        QVERIFY(!item(QStringLiteral("star3"))->property("filled").toBool());
        looks->shot(QStringLiteral("rate-2"));

        // The scrim takes a tap beside the popup: it stays open.
        looks->tapOn(looks->window()->contentItem(), QPointF(10, 10));
        QCOMPARE(env->norvel->popup(), popup);

        tapAndFinish(QStringLiteral("rateBtn"));
        QVERIFY(!env->norvel->popup());
        QCOMPARE(env->urls.opened.value(0).scheme(), QStringLiteral("mailto"));
        QVERIFY(!item(QStringLiteral("rateTxt")));
    }

    void vkPopupShowsItsPictureAndSwitch() {
        env->norvel->makeConnectVKPopUp = [] { return new ConnectVKPopUp; };
        env->norvel->showConnectVKPopUp();
        looks->settle();
        QQuickItem* picture = item(QStringLiteral("helpPicture"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QVERIFY(item(QStringLiteral("vkBtn")) && item(QStringLiteral("backBtn")));
        looks->shot(QStringLiteral("vk-popup"));
        tapAndFinish(QStringLiteral("myCheckBox"));
        QCOMPARE(Shared::AllowVKSO(), false);
        tapAndFinish(QStringLiteral("backBtn"));
        QVERIFY(!env->norvel->popup());
    }

    void settingsSwitchAndExportButtons() {
        auto* view = qobject_cast<SettingsView*>(ScreenTable::push(Settings::SETTINGS_VIEW));
        QVERIFY(view);
        env->clock.advance(1000);
        looks->settle();
        looks->shot(QStringLiteral("settings"));
        tapAndFinish(QStringLiteral("myCheckBox"));
        QCOMPARE(Shared::AllowVKSO(), false);
        QVERIFY(!view->myCheckBox()->isCheck());
        // An export button asks for a file: the dialog comes up (without a warning) and goes on cancel.
        tapAndFinish(QStringLiteral("exportCsvBtn"));
        QCOMPARE(view->pendingDialog(), SettingsView::CSV);
        looks->settle();
        looks->shot(QStringLiteral("settings-dialog"));
        view->dialogCancelled();
        looks->settle();
        QVERIFY(view->pendingDialog().isEmpty());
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
        QVERIFY(view->waterReminderBox()->isCheck());

        // 12:00:10 now; the field keeps what reads as times and shows them tidied.
        QQuickItem* times = item(QStringLiteral("waterTimes"));
        type(times, QStringLiteral("12:30 9:00, потом"));
        QCOMPARE(Shared::RemindersSO().waterTimes, (QList<QTime>{QTime(9, 0), QTime(12, 30)}));
        QCOMPARE(LooksHarness::find(times, QStringLiteral("input"))->property("text").toString(),
                 QStringLiteral("09:00, 12:30"));
        looks->shot(QStringLiteral("settings-reminders"));
        env->clock.advance(30 * 60000);
        QCOMPARE(env->notifier.shown.size(), size_t(1));
        QCOMPARE(env->notifier.shown[0].second, Reminders::WATER_TEXT);
    }
};

QTEST_MAIN(tst_ServicesLooks)
#include "tst_ServicesLooks.moc"
