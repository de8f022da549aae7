/*
 * Alerts go straight to the installed handler, or queue in one shared static until install()
 * replays them in order.
 */
#include "StoreAlerts.h"

#include <QStringList>

namespace {
struct Handlers {
    StoreAlerts::Show show;
    StoreAlerts::Drop drop;
    QStringList waiting;
};
Handlers& handlers() {
    static Handlers h;
    return h;
}
} // namespace

void StoreAlerts::install(Show show, Drop dropPending) {
    Handlers& h = handlers();
    h.show = std::move(show);
    h.drop = std::move(dropPending);
    if (!h.show) return;
    // Emptied before the replay, so a handler calling dropPending() cannot clear the list being
    // walked.
    for (const QString& text : std::exchange(h.waiting, {}))
        h.show(text);
}

void StoreAlerts::alert(const QString& text) {
    Handlers& h = handlers();
    if (h.show) return h.show(text);
    // A text already waiting is not queued twice.
    if (!h.waiting.contains(text)) h.waiting.append(text);
}

void StoreAlerts::dropPending() {
    Handlers& h = handlers();
    h.waiting.clear();
    if (h.drop) h.drop();
}
