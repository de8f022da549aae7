/*
 * Picks the screen that follows at start: the profile on a first run, the news otherwise,
 * reporting the same choice to the tracker before moving on.
 */
#include "EmptyView.h"

#include "Norvel.h"
#include "Settings.h"
#include "platform/Trace.h"
#include "utils/Shared.h"
#include "views/ScreenTable.h"

#include <exception>

void EmptyView::created() {
    const bool first = Shared::FirstRunSO().firstRun;
    // Straight to the tracker: the test switch does not stop these two.
    try {
        if (Tracker* t = Norvel::Instance()->tracker())
            t->trackEvent(QStringLiteral("layout"),
                          first ? QStringLiteral("profile") : QStringLiteral("news"));
    } catch (const std::exception& e) {
        // A tracker failure is traced and goes no further, so the push below still happens.
        Trace::line(QStringLiteral("fotter tracker error ") + QString::fromUtf8(e.what()));
    } catch (...) {
        Trace::line(QStringLiteral("fotter tracker error unknown"));
    }
    ScreenTable::push(first ? Settings::PROFILE_VIEW : Settings::NEWS_VIEW);
}
