/*
 * Writes a bus configuration into the temporary folder, runs dbus-daemon on it as a child process
 * and takes the bus address from the first line the daemon prints.
 */
#include "PrivateBus.h"

#include <QFile>
#include <QStandardPaths>

namespace {
QString daemonPath() {
    return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
}
} // namespace

PrivateBus::~PrivateBus() {
    // Covers a daemon that was never started or has already ended.
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

bool PrivateBus::installed() {
    return !daemonPath().isEmpty();
}

bool PrivateBus::start() {
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write("<busconfig><type>session</type><listen>unix:dir=" + m_dir.path().toUtf8() +
                 "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
    config.close();
    // With --nofork the daemon stays this very process, so terminate() reaches it.
    m_daemon.start(daemonPath(), {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                  QStringLiteral("--config-file=") + config.fileName()});
    if (!m_daemon.waitForStarted()) return false;
    // The 5 seconds apply to each wait for more output, not to the whole start.
    while (!m_daemon.canReadLine())
        if (!m_daemon.waitForReadyRead(5000)) return false;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}
