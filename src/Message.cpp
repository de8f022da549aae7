/*
 * Passes toasts and offers to the application object and drops them when there is none. Alerts
 * given before start-up is done wait in one list, without repeats. showPendingAlerts() joins them
 * into one alert; dropPendingAlerts() discards them.
 */
#include "Message.h"

#include "Norvel.h"

#include <QStringList>

namespace {
QStringList& pendingAlerts() {
    static QStringList p;
    return p;
}
} // namespace

void Message::toast(const QString& text, bool isLong) {
    if (Norvel* n = Norvel::Instance()) n->toast(text, isLong);
}

void Message::offer(const QString& text, const QString& action, std::function<void()> run, int ms) {
    if (Norvel* n = Norvel::Instance()) n->offer(text, action, std::move(run), ms);
}

void Message::alert(const QString& text) {
    Norvel* n = Norvel::Instance();
    if (n && n->started()) return n->alert(text);
    if (!pendingAlerts().contains(text)) pendingAlerts().append(text);
}

void Message::showPendingAlerts() {
    // The list is emptied first because alert() adds to it again while the application is not
    // started.
    const QStringList texts = std::exchange(pendingAlerts(), {});
    if (!texts.isEmpty()) alert(texts.join(QLatin1Char('\n')));
}

void Message::dropPendingAlerts() {
    pendingAlerts().clear();
}
