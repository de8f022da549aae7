#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon on a socket in a temporary folder, stopped with the
// object, where a test plays the desktop's services.
class PrivateBus {
public:
    ~PrivateBus();
    static bool installed();
    // False when the daemon did not come up.
    bool start();
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
