/*
 * Opens a screen by its id, comparing the id in turn with those in Settings and pushing the match
 * on the application's navigator. A menu screen has a line in both push() and ids(), so the two
 * are changed together.
 */
#include "ScreenTable.h"

#include "Norvel.h"
#include "Settings.h"
#include "views/CreateNewProductView.h"
#include "views/FavView.h"
#include "views/MyRationView.h"
#include "views/Navigator.h"
#include "views/NewsView.h"
#include "views/ProView.h"
#include "views/ProfilePre.h"
#include "views/SettingsView.h"
#include "views/StatView.h"
#include "views/TrackerView.h"
#include "views/subprofile/AddProductView.h"

Screen* ScreenTable::push(const QString& id) {
    Navigator* nav = Norvel::Instance()->navigator();
    // Screens are pushed here without arguments, so each type must be constructible from none.
    if (id == Settings::TASK_VIEW) return nav->push<TrackerView>();
    if (id == Settings::NEWS_VIEW) return nav->push<NewsView>();
    if (id == Settings::PROFILE_VIEW) return nav->push<ProfilePre>();
    if (id == Settings::PRO_VIEW) return nav->push<ProView>();
    if (id == Settings::FAV_VIEW) return nav->push<FavView>();
    if (id == Settings::SETTINGS_VIEW) return nav->push<SettingsView>();
    if (id == Settings::STAT_VIEW) return nav->push<StatView>();
    if (id == Settings::RATION_VIEW) return nav->push<MyRationView>();
    if (id == Settings::CREATE_NEW_VIEW) return nav->push<CreateNewProductView>();
    if (id == ADD_EATEN) {
        // The tracker goes underneath, so that closing the add screen leads back to it. Its
        // pointer is not kept, since the next push may discard it.
        nav->push<TrackerView>();
        return nav->push<AddProductView>();
    }
    return nullptr;
}

// ADD_EATEN is left out, though push() accepts it.
QStringList ScreenTable::ids() {
    // Menu order, one line per id.
    // clang-format off
    return {
        Settings::TASK_VIEW,
        Settings::RATION_VIEW,
        Settings::STAT_VIEW,
        Settings::CREATE_NEW_VIEW,
        Settings::PROFILE_VIEW,
        Settings::PRO_VIEW,
        Settings::NEWS_VIEW,
        Settings::FAV_VIEW,
        Settings::SETTINGS_VIEW,
    };
    // clang-format on
}
