/*
 * Writes a reminder's text to the trace and, when built with NORVEL_DBUS, also sends it to the
 * desktop's notification service. The trace comes first, so the text is recorded even when there
 * is no bus or the call fails. The answer is looked at for an error only.
 */
#include "Notifier.h"

#include "Trace.h"

#ifdef NORVEL_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#endif

void DesktopNotifier::notify(const QString& title, const QString& body) {
    Trace::line(QStringLiteral("reminder: ") + body);
#ifdef NORVEL_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
    call << QStringLiteral("Norvel PRO") << uint(0) << QStringLiteral("norvel") << title << body
         << QStringList() << QVariantMap() << int(-1);
    // Asynchronous: a missing or slow service never holds up the app's one thread.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher has no parent, so the handler must delete it. The handler captures nothing and
    // does not depend on the notifier still being there.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
        if (w->isError()) Trace::line(QStringLiteral("notification failed: ") + w->error().message());
        w->deleteLater();
    });
#else
    Q_UNUSED(title);
#endif
}
