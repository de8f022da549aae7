/*
 * Keeps the light or dark flag in step with the portal: one asynchronous read gives the starting
 * value, change signals give the later ones, and both end in take(). That method unwraps the
 * value, compares it with m_dark and emits changed() when it differs. start() has to be called
 * first.
 */
#include "ColorScheme.h"

#ifndef Q_OS_ANDROID
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

PortalColorScheme::PortalColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {}

void PortalColorScheme::start() {
    if (!m_bus.isConnected()) return;
    // Subscribed before the read is sent, so a change made while the answer is under way still
    // arrives.
    m_bus.connect(SERVICE, PATH, INTERFACE, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("Read"));
    call << NAMESPACE << KEY;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) take(reply.value().variant());
    });
}

void PortalColorScheme::settingChanged(const QString& ns, const QString& key, const QDBusVariant& value) {
    if (ns == NAMESPACE && key == KEY) take(value.variant());
}
#else
void PortalColorScheme::start() {}
#endif

void PortalColorScheme::take(const QVariant& value) {
    // Read wraps the value in one more variant than SettingChanged does.
    QVariant v = value;
#ifndef Q_OS_ANDROID
    if (v.canConvert<QDBusVariant>()) v = qvariant_cast<QDBusVariant>(v).variant();
#endif
    const bool dark = v.toUInt() == 1;
    // m_dark starts false, so a first answer of "light" emits nothing.
    if (dark == m_dark) return;
    m_dark = dark;
    emit changed(dark);
}
