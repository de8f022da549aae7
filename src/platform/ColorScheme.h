#pragma once
#include <QObject>
#include <QtGlobal>
#ifndef Q_OS_ANDROID
#include <QDBusConnection>
#include <QDBusVariant>
#endif

// The desktop's light or dark preference, as the XDG desktop portal's settings tell it
// (org.freedesktop.appearance color-scheme: 1 prefers dark). Without a portal it stays light.
class PortalColorScheme : public QObject {
    Q_OBJECT
public:
    static inline const QString SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString PATH = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString INTERFACE = QStringLiteral("org.freedesktop.portal.Settings");
    static inline const QString NAMESPACE = QStringLiteral("org.freedesktop.appearance");
    static inline const QString KEY = QStringLiteral("color-scheme");

#ifndef Q_OS_ANDROID
    explicit PortalColorScheme(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);
#endif
    // Asks once (without waiting) and follows the portal's changes from then on.
    void start();
    bool prefersDark() const {
        return m_dark;
    }

signals:
    void changed(bool dark);

private slots:
#ifndef Q_OS_ANDROID
    void settingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
#endif

private:
    void take(const QVariant& value);
#ifndef Q_OS_ANDROID
    QDBusConnection m_bus;
#endif
    bool m_dark = false;
};
