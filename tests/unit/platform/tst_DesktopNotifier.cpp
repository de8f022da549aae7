/*
 * Sends one reminder through DesktopNotifier over a real D-Bus daemon and checks what the
 * notification service receives. initTestCase starts the daemon and publishes its address in the
 * environment, the test puts FakeNotifications on that bus and calls notify, and cleanupTestCase
 * stops the daemon. The address has to be set before the first use of the session bus, because Qt
 * opens that connection once and keeps it.
 */
#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The notification service's one method that a reminder calls, recording what it was given.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app, icon, summary, body;
        int timeout = 0;
    };
    QList<Call> calls;
public slots:
    // The parameter types form the D-Bus signature by which Qt finds the slot, so the unused ones
    // have to stay.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int timeout) {
        calls.append({app, icon, summary, body, timeout});
        // Gives each call its own id, starting at 1 because the call has already been added.
        return uint(calls.size());
    }
};
} // namespace

// The desktop notifier against a private session bus (its own dbus-daemon on a socket in a temporary
// folder) with a stand-in for the freedesktop notification service.
class tst_DesktopNotifier : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Declared after dir, so the process object goes before the folder that holds its socket.
    QProcess daemon;
    QString address;

private slots:
    void initTestCase() {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (exe.isEmpty()) QSKIP("dbus-daemon is not installed (scripts/setup installs it)");
        // Without forking, the daemon stays this object's child and can be ended through it. It
        // prints its address to standard output, where it is read below.
        daemon.start(exe, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1"),
                           QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus"))});
        QVERIFY(daemon.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(daemon.canReadLine(), 5000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
        // Before anything asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void cleanupTestCase() {
        // Not running if the executable was missing and the tests were skipped.
        if (daemon.state() == QProcess::Running) {
            daemon.terminate();
            daemon.waitForFinished(5000);
        }
    }

    void aReminderReachesTheNotificationService() {
        // A named connection of its own, apart from the shared session bus, so the message really
        // crosses the daemon.
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        QVERIFY2(service.isConnected(), qPrintable(service.lastError().message()));
        FakeNotifications fake;
        // The object comes before the name: once the service can be found, it can also answer.
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

        DesktopNotifier notifier;
        notifier.notify(QStringLiteral("Norvel PRO"), QStringLiteral("Пора выпить воды"));
        QTRY_COMPARE_WITH_TIMEOUT(fake.calls.size(), 1, 5000);
        QCOMPARE(fake.calls[0].app, QStringLiteral("Norvel PRO"));
        QCOMPARE(fake.calls[0].summary, QStringLiteral("Norvel PRO"));
        QCOMPARE(fake.calls[0].body, QStringLiteral("Пора выпить воды"));
        // -1 leaves it to the service how long the message stays.
        QCOMPARE(fake.calls[0].timeout, -1);
        service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        // Qt keeps a named connection open beyond the local variable, so it is closed by name.
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    }
};

QTEST_GUILESS_MAIN(tst_DesktopNotifier)
#include "tst_DesktopNotifier.moc"
