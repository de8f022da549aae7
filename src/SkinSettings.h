#pragma once
#include <QObject>
#include <functional>
#include <QString>

// Look-and-feel values; the observable ones reach the looks through the instance.
class SkinSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MAIN_COLOR READ mainColor CONSTANT FINAL)
    Q_PROPERTY(int SELECT_MENU_ITEM_COLOR READ selectMenuItemColor CONSTANT FINAL)
    Q_PROPERTY(int HEADER_HEIGHT READ headerHeight CONSTANT FINAL)
    Q_PROPERTY(int globalRation READ ration NOTIFY globalRationChanged FINAL)
    Q_PROPERTY(int NAVIGATOR_DURATION READ navigatorDuration CONSTANT FINAL)
    Q_PROPERTY(int CLICK_IMAGE_DURATION READ clickImageDuration CONSTANT FINAL)
    // The colour theme: the stored choice ("system", "light", "dark") and whether the looks are dark.
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged FINAL)
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged FINAL)
public:
    static constexpr quint32 LIGHT_GREEN_500 = 0x8BC34A;
    static constexpr quint32 LIME_800 = 0x9E9D24;
    static inline quint32 MAIN_COLOR = LIGHT_GREEN_500;
    static inline quint32 SELECT_MENU_ITEM_COLOR = LIME_800;
    static inline int HEADER_HEIGHT = 54;
    static inline const QString DIRECTION_RIGHT = QStringLiteral("right");
    static inline const QString DIRECTION_LEFT = QStringLiteral("left");
    static constexpr int NAVIGATOR_DURATION = 220;
    static inline int CLICK_IMAGE_DURATION = 300;
    static constexpr quint32 COLORS[] = {0xE2B6B2, 0xB2B7E2, 0xBDE2B2, 0xE2DFB2, 0xB2D1E2, 0xE2C7B2};
    static inline int colorIndex = 0;

    static int globalRation() { return s_globalRation; }
    static void setGlobalRation(int v);

    static SkinSettings* instance();

    static inline const QString THEME_SYSTEM = QStringLiteral("system");
    static inline const QString THEME_LIGHT = QStringLiteral("light");
    static inline const QString THEME_DARK = QStringLiteral("dark");
    // Stores the choice and tells the looks.
    static void setTheme(const QString& choice);
    // The stored choice changed under the looks (a restore): they read it again.
    static void themeReloaded();
    // What the platform prefers, for the "system" choice.
    static void setSystemDark(bool dark);
    // Where the choice is kept: the application hands in the store's reader and writer; without them
    // the choice lives in memory.
    static void setThemeStore(std::function<QString()> read, std::function<void(const QString&)> write);
    QString theme() const;
    bool dark() const;

    int mainColor() const { return int(MAIN_COLOR); }
    int selectMenuItemColor() const { return int(SELECT_MENU_ITEM_COLOR); }
    int headerHeight() const { return HEADER_HEIGHT; }
    int ration() const { return s_globalRation; }
    int navigatorDuration() const { return NAVIGATOR_DURATION; }
    int clickImageDuration() const { return CLICK_IMAGE_DURATION; }

signals:
    void globalRationChanged();
    void themeChanged();

private:
    static inline int s_globalRation = 1;
    static inline bool s_systemDark = false;
    static inline QString s_theme = THEME_SYSTEM;
    static inline std::function<QString()> s_readTheme;
    static inline std::function<void(const QString&)> s_writeTheme;
};
