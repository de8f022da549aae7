/*
 * Builds the objects that outlive a screen, brings the application up step by step and then
 * handles toasts, popups, the back key and swipes. The constructor publishes the instance and
 * connects store alerts and the theme store; start() creates the services, pushes the first screen
 * and only then lets waiting alerts through. Toasts, offers and alerts share one set of fields and
 * go through show(), where a generation number ties each hide timer to its own toast. State
 * changes reach the views through the change signals.
 */
#include "Norvel.h"

#include "Message.h"
#include "Settings.h"
#include "SkinSettings.h"
#include "model/GameModel.h"
#include "model/RecipeLinksDB.h"
#include "model/Reminders.h"
#include "net/GCM.h"
#include "net/Vkontakte.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "store/StoreAlerts.h"
#include "utils/Shared.h"
#include "views/EmptyView.h"
#include "views/Navigator.h"
#include "views/popups/PopUp.h"
#include "views/ui/Header.h"
#include "views/ui/SwipeMenu.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QUrl>
#include <utility>

Norvel::Norvel(QObject* parent)
    : QObject(parent), m_navigator(new Navigator(this)), m_header(new Header(this)),
      m_menu(new SwipeMenu(this)), m_gameModel(new GameModel(this)), m_reminders(new Reminders(this)) {
    // Set after the member initializers, so the children's constructors cannot yet reach this
    // object through Instance().
    s_instance = this;
    GameModel::setCurrent(m_gameModel);
    Reminders::setCurrent(m_reminders);
    // The callbacks capture nothing: Message looks the instance up at each call, so they hold no
    // pointer to this object.
    StoreAlerts::install([](const QString& text) { Message::alert(text); }, [] { Message::dropPendingAlerts(); });
    SkinSettings::setThemeStore([] { return Shared::ThemeSO(); }, [](const QString& t) { Shared::ThemeSO(t); });
    exitApp = [] { QCoreApplication::exit(0); };
}

Norvel::~Norvel() {
    delete m_navigator; // screens reach Instance() while they go
    // Cleared so that navigator() gives null, not a dangling pointer, while the popup is deleted.
    m_navigator = nullptr;
    delete m_popup;
    if (s_instance == this) s_instance = nullptr;
}

void Norvel::preInitialize() {
    const std::optional<int> density = Platform::screen().densityClass();
    if (!density) {
        Trace::line(QStringLiteral("error preInitHandler"));
        return;
    }
    const double ratio = *density / 160.0;
    // Density 120 gives 0.75 and 480 gives 3, and both set 2; 320 gives 2 and sets 1. These
    // quotients are exact in a double, so == works. Without a density the setting is left as it
    // was.
    SkinSettings::setGlobalRation(ratio == 0.75 || ratio == 3 ? 2 : 1);
}

void Norvel::start() {
    Trace::line(QStringLiteral("INIT NORVEL PRO 8"));
    startupLog << QStringLiteral("trace");

    m_tracker = Platform::makeTracker(Settings::GA_ID);
    startupLog << QStringLiteral("tracker");

    if (!TEST) {
        m_gcm = new GCM(this);
        startupLog << QStringLiteral("gcm");
    }

    m_vk = new Vkontakte(this);
    startupLog << QStringLiteral("vk");

    // The looks forward every key press to backKey(); the platform never closes the app by itself.
    startupLog << QStringLiteral("keys");

    const QSizeF area = Platform::screen().size();
    // The shorter side is passed first whatever the orientation: 800 x 480 is stored as 480, 800.
    if (area.width() < area.height())
        Settings::setScreen(int(area.width()), int(area.height()));
    else
        Settings::setScreen(int(area.height()), int(area.width()));
    startupLog << QStringLiteral("screen");

    // The delay is four minutes. Whether the user has already rated is checked when the timer
    // fires, not here.
    Platform::scheduler().after(RATE_DELAY_MS, [this] { showRateAppPopUp(); });
    startupLog << QStringLiteral("rateTimer");

    setTimeNavigatorSlide();
    startupLog << QStringLiteral("transitions");

    m_recipeLinks = std::make_unique<RecipeLinksDB>();
    startupLog << QStringLiteral("recipes");

    m_menu->init();
    startupLog << QStringLiteral("menu");

    m_navigator->push<EmptyView>();
    // Must be set before the next call: until then Message::alert() would put the text back on the
    // waiting list.
    m_started = true;
    Message::showPendingAlerts();
    m_reminders->apply();
}

void Norvel::analytic(const QString& category, const QString& action) {
    if (TEST || !m_tracker) return;
    try {
        m_tracker->trackEvent(category, action);
    } catch (const std::exception& e) {
        // A tracker that throws a std::exception costs one trace line and does not disturb the
        // caller.
        Trace::line(QStringLiteral("analytic error ") + QString::fromUtf8(e.what()));
    }
}

void Norvel::showRateAppPopUp() {
    if (Shared::RateSO()) return;
    if (makeRateAppPopUp)
        openPopUp(makeRateAppPopUp());
    else
        Trace::line(QStringLiteral("showRateAppPopUp"));
}

void Norvel::showConnectVKPopUp() {
    if (makeConnectVKPopUp)
        openPopUp(makeConnectVKPopUp());
    else
        Trace::line(QStringLiteral("showConnectVKPopUp"));
}

void Norvel::openPopUp(QObject* popup) {
    if (!popup) return;
    QObject* previous = m_popup;
    m_popup = popup;
    popup->setParent(this);
    emit popupChanged();
    // Its look lets go of it first.
    if (previous) previous->deleteLater();
}

void Norvel::closePopUp() {
    if (!m_popup) return;
    m_popup->deleteLater();
    // deleteLater() keeps the object alive until control is back in the event loop, so a popup may
    // call this from its own handler. The pointer is cleared before the signal, so listeners read
    // null.
    m_popup = nullptr;
    emit popupChanged();
}

void Norvel::setTimeNavigatorSlide() {
    m_navigator->setTransitions(SkinSettings::DIRECTION_LEFT, SkinSettings::DIRECTION_RIGHT,
                                SkinSettings::NAVIGATOR_DURATION);
}

void Norvel::toast(const QString& text, bool isLong) {
    // "Added …" right after a failed write must not hide that the data was not saved.
    if (m_alertVisible && m_toastVisible) return;
    show(text, isLong ? Message::LONG_MS : Message::SHORT_MS, false);
}

void Norvel::show(const QString& text, int ms, bool alert) {
    m_alertVisible = alert;
    m_toastMessage = text;
    m_toastVisible = true;
    m_toastAction.clear();
    m_toastRun = nullptr;
    // Say toast 1 is shown at 0 for 3000 ms and toast 2 at 2000 for 1500 ms. At 3000 the first
    // timer compares 1 with 2 and returns; the second hides its toast at 3500.
    const quint64 generation = ++m_toastGeneration;
    emit toastChanged();
    // Each toast gets its full time: an earlier toast's timer does not hide a later one.
    Platform::scheduler().after(ms, [this, generation] {
        if (generation != m_toastGeneration) return;
        // m_alertVisible keeps its value here, which is why toast() and offer() test it together
        // with m_toastVisible.
        m_toastVisible = false;
        m_toastAction.clear();
        m_toastRun = nullptr;
        emit toastChanged();
    });
}

void Norvel::offer(const QString& text, const QString& action, std::function<void()> run, int ms) {
    if (m_alertVisible && m_toastVisible) return; // as toast(): an alert is not hidden
    show(text, ms, false);
    // Set after show(), which clears both fields. The second signal is what announces the action
    // to the views.
    m_toastAction = action;
    m_toastRun = std::move(run);
    emit toastChanged();
}

void Norvel::toastActionTapped() {
    if (!m_toastVisible || !m_toastRun) return;
    // The action is taken out and the toast's state settled before it runs, so a second tap finds
    // nothing to run and the action may itself show a new toast.
    const std::function<void()> run = std::exchange(m_toastRun, nullptr);
    m_toastAction.clear();
    m_toastVisible = false;
    ++m_toastGeneration; // the hide timer of this toast has nothing left to do
    emit toastChanged();
    run();
}

void Norvel::alert(const QString& text) {
    show(text, Message::ALERT_MS, true);
}

// Tries the popup, then the sub-screen's back button, then leaving. On a main screen the first
// press shows the hint and the second calls exitApp. backCounter is static and is not reset here.
void Norvel::backKey() {
    // A modal popup takes the key for itself: it closes as its dismiss button would, and nothing else.
    if (auto* popup = qobject_cast<PopUp*>(m_popup)) {
        popup->dismiss();
        return;
    }
    Screen* active = m_navigator->active();
    if (active && active->isSubScreen()) {
        m_header->clickBackHandler();
        return;
    }
    ++backCounter;
    if (backCounter >= 2) {
        if (exitApp) exitApp();
        return;
    }
    Message::toast(QStringLiteral("Для выхода нажмите ещё раз"));
}

void Norvel::swipe(double offsetX) {
    if (offsetX == 0) return;
    // The screen's method is looked up by its signature text, so renaming it or changing its
    // parameter would send swipes to the menu without any build error.
    Screen* active = m_navigator->active();
    // The single news screen takes swipes for its gallery.
    if (active && active->metaObject()->indexOfMethod("Animation(double)") >= 0) {
        QMetaObject::invokeMethod(active, "Animation", Q_ARG(double, offsetX));
        return;
    }
    m_menu->gestureSwipeHandler(offsetX);
}

void Norvel::showUpdater() {
    m_updaterVisible = true;
    emit updaterChanged();
}

void Norvel::showHelper() {
    m_helperVisible = true;
    emit helperChanged();
}

void Norvel::hideHelper() {
    m_helperVisible = false;
    emit helperChanged();
}

// With no path set nothing is opened, but the prompt still closes and is recorded as done.
void Norvel::updaterOpen() {
    if (!Settings::UPDATE_PATH.isEmpty()) Platform::urlOpener().open(QUrl(Settings::UPDATE_PATH));
    updaterClose();
}

void Norvel::updaterClose() {
    m_updaterVisible = false;
    Settings::updateComlete = true;
    emit updaterChanged();
    Shared::setData(Shared::BACK_DOOR_UPDATE, true);
}
