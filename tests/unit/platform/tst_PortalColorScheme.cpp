#include "PrivateBus.h"
#include "SkinSettings.h"
#include "TestEnv.h"
#include "platform/ColorScheme.h"
#include "utils/Shared.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QScopeGuard>
#include <QtTest>

namespace {
// A desktop portal's settings on a private bus, with one colour scheme value.
class FakeSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 0;

public slots:
    // The value leaves in two variants, one put in by hand inside the one that is the return type,
    // so a reader has to unwrap twice. An unknown key gets an empty string wrapped the same way,
    // not an error.
    QDBusVariant Read(const QString& ns, const QString& key) {
        if (ns == PortalColorScheme::NAMESPACE && key == PortalColorScheme::KEY)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
    }
};
} // namespace

// The "system" theme against the portal's color-scheme: read at start, then followed.
class tst_PortalColorScheme : public QObject {
    Q_OBJECT
    PrivateBus bus;
    QString address;

    // Sends only the signal: the value that Read() returns stays as it was. The key is the colour
    // scheme's on each call, so a listener can tell a foreign setting only by its namespace.
    static void announce(QDBusConnection& bus, const QString& ns, uint value) {
        QDBusMessage signal = QDBusMessage::createSignal(
            PortalColorScheme::PATH, PortalColorScheme::INTERFACE, QStringLiteral("SettingChanged"));
        signal << ns << PortalColorScheme::KEY << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(bus.send(signal));
    }

private slots:
    void initTestCase() {
        // Skipping here skips every test of the class, since none can run without the daemon.
        if (!PrivateBus::installed()) QSKIP("dbus-daemon is not installed");
        QVERIFY(bus.start());
        address = bus.address();
    }

    void noPortalStaysLight() {
        PortalColorScheme scheme(QDBusConnection::connectToBus(address, QStringLiteral("lonely")));
        QSignalSpy changed(&scheme, &PortalColorScheme::changed);
        scheme.start();
        // That nothing happens can't be waited for as an event, so a fixed pause gives a late
        // answer time to show up.
        QTest::qWait(200);
        QVERIFY(!scheme.prefersDark());
        QCOMPARE(changed.count(), 0);
    }

    void readsThenFollowsThePortal() {
        QDBusConnection portalBus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        FakeSettings portal;
        portal.scheme = 1;
        // The object goes on the bus before the service name, so whoever sees the name can already
        // call it.
        QVERIFY(portalBus.registerObject(PortalColorScheme::PATH, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(PortalColorScheme::SERVICE));
        // Declared after the portal object, so it runs first and the bus lets go of the object
        // before it is destroyed.
        const auto gone = qScopeGuard([&] {
            portalBus.unregisterService(PortalColorScheme::SERVICE);
            portalBus.unregisterObject(PortalColorScheme::PATH);
        });

        TestEnv env;
        PortalColorScheme scheme(QDBusConnection::connectToBus(address, QStringLiteral("app")));
        QObject::connect(&scheme, &PortalColorScheme::changed, &SkinSettings::setSystemDark);
        // The system's choice is static state that would outlast this test, also when a failed
        // check returns early.
        const auto reset = qScopeGuard([] { SkinSettings::setSystemDark(false); });
        scheme.start();
        // The fake portal lives on this same thread and can answer only while the event loop runs,
        // which this macro sees to.
        QTRY_VERIFY(scheme.prefersDark());
        QVERIFY(SkinSettings::instance()->dark()); // nothing stored: "system"

        // A choice of the user's own wins over the desktop.
        SkinSettings::setTheme(SkinSettings::THEME_LIGHT);
        QVERIFY(!SkinSettings::instance()->dark());
        SkinSettings::setTheme(SkinSettings::THEME_SYSTEM);

        // Another setting's change is not the scheme's; the scheme's own is followed.
        announce(portalBus, QStringLiteral("org.gnome.desktop.interface"), 0);
        QTest::qWait(100);
        QVERIFY(scheme.prefersDark());
        // The fake's own scheme is still 1, so a turn to light can come only from the value in the
        // signal, not from a second read.
        announce(portalBus, PortalColorScheme::NAMESPACE, 2); // prefers light
        QTRY_VERIFY(!scheme.prefersDark());
        QVERIFY(!SkinSettings::instance()->dark());
    }
};

QTEST_GUILESS_MAIN(tst_PortalColorScheme)
#include "tst_PortalColorScheme.moc"
