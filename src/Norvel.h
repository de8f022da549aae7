#pragma once
#include "platform/Tracker.h"
#include "vo/ProductVO.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class Navigator;
class Header;
class SwipeMenu;
class GameModel;
class Reminders;
class Vkontakte;
class GCM;
class RecipeLinksDB;

// The application object: owns what outlives a screen, runs the start-up sequence, the back key,
// swipes and toasts. Reached as Norvel::Instance().
class Norvel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/SwipeMenu.h")
    Q_MOC_INCLUDE("views/ui/Header.h")
    Q_MOC_INCLUDE("views/Navigator.h")
    Q_PROPERTY(Navigator* navigator READ navigator CONSTANT FINAL)
    Q_PROPERTY(Header* header READ header CONSTANT FINAL)
    Q_PROPERTY(SwipeMenu* menu READ menu CONSTANT FINAL)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastChanged FINAL)
    Q_PROPERTY(bool toastVisible READ toastVisible NOTIFY toastChanged FINAL)
    Q_PROPERTY(bool toastIsAlert READ toastIsAlert NOTIFY toastChanged FINAL)
    // The caption of the toast's one action ("Вернуть"); empty when the toast offers none.
    Q_PROPERTY(QString toastAction READ toastAction NOTIFY toastChanged FINAL)
    Q_PROPERTY(bool updaterVisible READ updaterVisible NOTIFY updaterChanged FINAL)
    Q_PROPERTY(bool helperVisible READ helperVisible NOTIFY helperChanged FINAL)
    Q_PROPERTY(QObject* popup READ popup NOTIFY popupChanged FINAL)
public:
    static inline bool TEST = false;
    static inline int backCounter = 0;
    static constexpr int RATE_DELAY_MS = 240000;

    explicit Norvel(QObject* parent = nullptr);
    ~Norvel() override;
    static Norvel* Instance() { return s_instance; }

    // Density class → globalRation.
    void preInitialize();
    // The start-up sequence, in its order, then the navigator's first screen.
    void start();

    void analytic(const QString& category, const QString& action);
    void showRateAppPopUp();
    void showConnectVKPopUp();
    void setTimeNavigatorSlide();
    void toast(const QString& text, bool isLong);
    // A toast with one action, offered for ms; a later toast or the end of its time withdraws it.
    void offer(const QString& text, const QString& action, std::function<void()> run, int ms);
    // The toast's action tapped: it runs once and the toast goes.
    Q_INVOKABLE void toastActionTapped();
    // A toast shown long enough to read a folder's path, that ordinary toasts do not replace while it shows.
    void alert(const QString& text);
    bool started() const { return m_started; }

    Q_INVOKABLE void backKey();
    Q_INVOKABLE void swipe(double offsetX);
    // Nothing in the app shows the update prompt or the hint overlay yet; these are their openings.
    Q_INVOKABLE void showUpdater();
    Q_INVOKABLE void showHelper();
    Q_INVOKABLE void hideHelper();   // a tap anywhere on the overlay
    Q_INVOKABLE void updaterOpen();  // the update prompt's first button
    Q_INVOKABLE void updaterClose(); // its second button
    Q_INVOKABLE void closePopUp();

    Navigator* navigator() const { return m_navigator; }
    Header* header() const { return m_header; }
    SwipeMenu* menu() const { return m_menu; }
    GameModel* gameModel() const { return m_gameModel; }
    Reminders* reminders() const { return m_reminders; }
    Vkontakte* VK() const { return m_vk; }
    GCM* gcm() const { return m_gcm; }
    Tracker* tracker() const { return m_tracker.get(); }
    RecipeLinksDB* recipeLinks() const { return m_recipeLinks.get(); }

    // The loaded catalogue; absent until the add-eaten screen has loaded it.
    std::optional<QList<ProductVO>> findProduct;

    QString toastMessage() const { return m_toastMessage; }
    bool toastVisible() const { return m_toastVisible; }
    bool toastIsAlert() const { return m_alertVisible; }
    QString toastAction() const { return m_toastAction; }
    bool updaterVisible() const { return m_updaterVisible; }
    bool helperVisible() const { return m_helperVisible; }
    QObject* popup() const { return m_popup; }
    void openPopUp(QObject* popup); // modal, centred; takes ownership

    // Seams of the shell: what leaving the app does, and how popups of later screens are made.
    std::function<void()> exitApp;
    std::function<QObject*()> makeRateAppPopUp;
    std::function<QObject*()> makeConnectVKPopUp;
    // Where the start-up sequence is: tests read the order of its steps here.
    QStringList startupLog;

signals:
    void toastChanged();
    void updaterChanged();
    void helperChanged();
    void popupChanged();

private:
    void show(const QString& text, int ms, bool alert);
    static inline Norvel* s_instance = nullptr;
    Navigator* m_navigator;
    Header* m_header;
    SwipeMenu* m_menu;
    GameModel* m_gameModel;
    Reminders* m_reminders;
    Vkontakte* m_vk = nullptr;
    GCM* m_gcm = nullptr;
    std::unique_ptr<Tracker> m_tracker;
    std::unique_ptr<RecipeLinksDB> m_recipeLinks;
    QString m_toastMessage;
    QString m_toastAction;
    std::function<void()> m_toastRun;
    bool m_toastVisible = false;
    quint64 m_toastGeneration = 0;
    bool m_alertVisible = false;
    bool m_started = false;
    bool m_updaterVisible = false;
    bool m_helperVisible = false;
    QObject* m_popup = nullptr;
};
