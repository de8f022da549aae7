#pragma once
#include <QObject>
#include <QString>

// Configuration and the few flags that screens share. Deployment values (server, account ids, store
// link, mail) come from the environment or a configuration file, with placeholders by default.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(int maxDrunk READ maxDrunk NOTIFY maxDrunkChanged FINAL)
    Q_PROPERTY(int defaultWidth READ defaultWidth NOTIFY screenChanged FINAL)
    Q_PROPERTY(int defaultHeigth READ defaultHeigth NOTIFY screenChanged FINAL)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY isTabletChanged FINAL)
    Q_PROPERTY(int FPC_WIDGET_COLOR READ fpcColor CONSTANT FINAL)
    Q_PROPERTY(int WATER_WIDGET_COLOR READ waterColor CONSTANT FINAL)
    Q_PROPERTY(double BUTTON_SELECT_ALPHA READ buttonSelectAlpha CONSTANT FINAL)
public:
    // Deployment settings (see load()).
    static inline QString GA_ID;
    static inline QString GCM_PROGECT_ID;
    static inline QString SERVER_PRODUCT;
    static inline QString SERVER;
    static inline QString SERVER_ADD_DEVICE_ID;
    static inline QString SERVER_REMOVE_DEVICE_ID;
    static inline QString SERVER_PUSH_SETTINGS_ID;
    static inline QString NEWS_API;
    static inline QString RECIPE_FOLDER;
    static inline QString RECIPE_SITE_NAME;
    static inline QString GOOGLE_PLAY_PATH;
    static inline QString FEEDBACK_MAIL;
    // Where a desktop opens the store link: the store's web page, the package id appended.
    static inline QString STORE_WEB_PAGE;
    static inline QString UPDATE_PATH;  // none: nothing shows the update prompt

    static inline bool updateComlete = true;
    static constexpr double BUTTON_SELECT_ALPHA = 0.7;
    static inline bool needUpdateWater = false;
    static inline bool needUpdateKkal = false;
    static constexpr quint32 FPC_WIDGET_COLOR = 0x86D27B;
    static constexpr quint32 WATER_WIDGET_COLOR = 0x3FD2E4;
    static constexpr int SEC_PER_DAY = 86400;
    static constexpr double RATION2 = 0.67889;
    static inline int lastNewsId = 0;
    static inline QString activeNameView;

    static inline const QString TASK_VIEW = QStringLiteral("task");
    static inline const QString NEWS_VIEW = QStringLiteral("news");
    static inline const QString PROFILE_VIEW = QStringLiteral("profile");
    static inline const QString STAT_VIEW = QStringLiteral("stat");
    static inline const QString RATION_VIEW = QStringLiteral("ration");
    static inline const QString CREATE_NEW_VIEW = QStringLiteral("create_new");
    static inline const QString PRO_VIEW = QStringLiteral("pro");
    static inline const QString FAV_VIEW = QStringLiteral("fav");
    static inline const QString SETTINGS_VIEW = QStringLiteral("settings");

    static int maxDrunk() { return s_maxDrunk; }
    static void setMaxDrunk(int v);
    static int defaultWidth() { return s_defaultWidth; }
    static int defaultHeigth() { return s_defaultHeigth; }
    static void setScreen(int width, int heigth);
    static bool isTablet() { return s_isTablet; }
    static void setTablet(bool v);

    // Deployment values: NORVEL_<NAME> in the environment wins over "<config>/norvel.conf" ([deployment]),
    // which wins over the placeholders. Also puts every flag back to its start value.
    static void load(const QString& configFile = QString());
    static Settings* instance();

    int fpcColor() const { return int(FPC_WIDGET_COLOR); }
    int waterColor() const { return int(WATER_WIDGET_COLOR); }
    double buttonSelectAlpha() const { return BUTTON_SELECT_ALPHA; }

signals:
    void maxDrunkChanged();
    void screenChanged();
    void isTabletChanged();

private:
    static inline int s_maxDrunk = 1800;
    static inline int s_defaultWidth = 360;
    static inline int s_defaultHeigth = 640;
    static inline bool s_isTablet = false;
};
