#pragma once
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class MenuItem;

// The side menu that slides in from the left and lists the main screens. It counts as open exactly
// while its shadow shows; while open the navigator takes no input.
class SwipeMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged FINAL)
    Q_PROPERTY(bool shadowVisible READ isOpen NOTIFY openChanged FINAL)
    Q_PROPERTY(int menuWidth READ menuWidth NOTIFY geometryChanged FINAL)
    Q_PROPERTY(int valueTrue READ valueTrue NOTIFY geometryChanged FINAL)
    Q_PROPERTY(double panelX READ panelX NOTIFY panelChanged FINAL)
    Q_PROPERTY(bool following READ following NOTIFY panelChanged FINAL)
    Q_PROPERTY(bool isSwipe READ isSwipe NOTIFY panelChanged FINAL)
    Q_PROPERTY(bool needShow READ needShow NOTIFY panelChanged FINAL)
    Q_PROPERTY(QVariantList items READ itemObjects CONSTANT FINAL)
public:
    static constexpr int RELEASE_CHECK_MS = 400;
    static constexpr double FOLLOW_ZONE = 0.3; // of the menu's width, from the left edge

    // The nine entry pictures.
    static inline const QString trackerIcon = QStringLiteral("icons/tracker.svg");
    static inline const QString newsIcon = QStringLiteral("icons/news.svg");
    static inline const QString profileIcon = QStringLiteral("icons/profile.svg");
    static inline const QString dietIcon = QStringLiteral("icons/diet.svg");
    static inline const QString favoritesIcon = QStringLiteral("icons/favorites.svg");
    static inline const QString settingsIcon = QStringLiteral("icons/settings.svg");
    static inline const QString statIcon = QStringLiteral("icons/stat.svg");
    static inline const QString myRationIcon = QStringLiteral("icons/ration.svg");
    static inline const QString addNewIcon = QStringLiteral("icons/add_new.svg");

    explicit SwipeMenu(QObject* parent = nullptr);

    // Geometry for the layout: called once by the start-up sequence.
    void init();
    // The look reports the menu's size (it spans the screen); before that the screen's width is used.
    Q_INVOKABLE void setSize(double w, double h);
    Q_INVOKABLE void showMenu();
    Q_INVOKABLE void hideMenu();
    // A horizontal swipe; offset positive to the right.
    Q_INVOKABLE void gestureSwipeHandler(double offset);
    // Where the pointer is, in the menu's coordinates.
    Q_INVOKABLE void setPointer(double x);
    // One pointer-following step (see the source for the zone rule).
    Q_INVOKABLE void followStep();
    void setFollowing(bool v);

    bool isOpen() const { return m_open; }
    int menuWidth() const { return m_menuWidth; }
    int valueTrue() const { return m_valueTrue; }
    double panelX() const { return m_panelX; }
    bool following() const { return m_following; }
    bool isSwipe() const { return m_isSwipe; }
    bool needShow() const { return m_needShow; }

    // Entries in menu order.
    const QList<MenuItem*>& entries() const { return m_entries; }
    QVariantList itemObjects() const;
    MenuItem* entry(const QString& idTab) const;
    MenuItem *menu1, *menu2, *menu3, *menu4, *menu5, *menu6, *menu7, *menu8, *menu9;

signals:
    void openChanged();
    void geometryChanged();
    void panelChanged();

private:
    bool inFollowZone() const;
    void releaseCheck();
    void setPanelX(double x);

    QList<MenuItem*> m_entries;
    bool m_open = false;
    double m_width = 0;
    int m_menuWidth = 0;
    int m_valueTrue = 0;
    double m_panelX = 0;
    double m_pointerX = 0;
    bool m_following = false;
    bool m_isSwipe = false;
    bool m_needShow = false;
};
