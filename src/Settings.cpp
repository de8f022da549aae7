/*
 * Holds the process-wide settings as static values and announces changes through one shared
 * instance. The setters write the statics and emit on that instance, so static callers and
 * property bindings see the same state. load() looks up each deployment value in the environment,
 * then the ini file, then the built-in placeholder, and derives the server endpoints from the
 * result. Code that reads a deployment value needs load() to have run first, since those strings
 * start out empty.
 */
#include "Settings.h"

#include <QSettings>
#include <QStandardPaths>

Settings* Settings::instance() {
    static Settings s;
    return &s;
}

void Settings::setMaxDrunk(int v) {
    if (s_maxDrunk == v) return;
    s_maxDrunk = v;
    emit instance()->maxDrunkChanged();
}

void Settings::setScreen(int width, int heigth) {
    s_defaultWidth = width;
    // Both sizes are stored before the one signal goes out, so a binding never reads a new width
    // with an old height. There is no check for equal values here.
    s_defaultHeigth = heigth;
    emit instance()->screenChanged();
}

void Settings::setTablet(bool v) {
    if (s_isTablet == v) return;
    s_isTablet = v;
    emit instance()->isTabletChanged();
}

void Settings::load(const QString& configFile) {
    const QString file = !configFile.isEmpty()
                             ? configFile
                             : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                                   QStringLiteral("/norvel.conf");
    QSettings conf(file, QSettings::IniFormat);
    auto pick = [&](const char* name, const char* placeholder) {
        // An environment variable that is set but empty counts as absent, so the lookup falls
        // through to the file.
        const QByteArray env = qgetenv((QByteArray("NORVEL_") + name).constData());
        if (!env.isEmpty()) return QString::fromUtf8(env);
        return conf
            .value(QStringLiteral("deployment/") + QLatin1String(name), QString::fromLatin1(placeholder))
            .toString();
    };
    GA_ID = pick("GA_ID", "UA-00000000-0");
    GCM_PROGECT_ID = pick("GCM_PROGECT_ID", "000000000000");
    SERVER_PRODUCT = pick("SERVER", "http://127.0.0.1:8765/projects/norvel/");
    SERVER = SERVER_PRODUCT;
    // The script names are appended as they are, so a configured SERVER has to end in a slash, as
    // the placeholder does.
    SERVER_ADD_DEVICE_ID = SERVER + QStringLiteral("add_device2.php");
    SERVER_REMOVE_DEVICE_ID = SERVER + QStringLiteral("remove_device.php");
    SERVER_PUSH_SETTINGS_ID = SERVER + QStringLiteral("push_settings.php");
    NEWS_API = pick("NEWS_API", "http://127.0.0.1:8765/projects/api");
    RECIPE_FOLDER = pick("RECIPE_FOLDER", "http://127.0.0.1:8765/recipes/");
    RECIPE_SITE_NAME = pick("RECIPE_SITE_NAME", "prostaya-kuhnya.example");
    GOOGLE_PLAY_PATH = pick("GOOGLE_PLAY_PATH", "market://details?id=air.norvel.pro");
    FEEDBACK_MAIL = pick("FEEDBACK_MAIL", "feedback@norvel.example");
    STORE_WEB_PAGE = pick("STORE_WEB_PAGE", "https://play.google.com/store/apps/details?id=");
    UPDATE_PATH = QString();

    updateComlete = true;
    needUpdateWater = false;
    needUpdateKkal = false;
    lastNewsId = 0;
    activeNameView.clear();
    setMaxDrunk(1800);
}
