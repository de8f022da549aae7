/*
 * Launches the server, waits for the line that announces its address, and from then on reads its
 * standard output as the access log. An empty base URL marks a failed start, with the reason in
 * m_failure. accessLog() gathers complete lines, requests() parses the whole gathered log anew on
 * each call, and stop() collects what was printed last.
 */
#include "ReferenceServer.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef NORVEL_SERVER_BIN
// The empty default makes program() empty, which the constructor turns into a failure message
// instead of a launch.
#define NORVEL_SERVER_BIN ""
#define NORVEL_SERVER_CONTENT ""
#endif

QString ReferenceServer::program() {
    return QStringLiteral(NORVEL_SERVER_BIN);
}
QString ReferenceServer::shippedContent() {
    return QStringLiteral(NORVEL_SERVER_CONTENT);
}

ReferenceServer::ReferenceServer(const QProcessEnvironment& extra, const QString& contentDir,
                                 const QStringList& extraArguments)
    : m_process(std::make_unique<QProcess>()) {
    if (program().isEmpty() || !QFileInfo(program()).isExecutable()) {
        m_failure = QStringLiteral("norvel-server is not built (NORVEL_BUILD_SERVER=OFF?)");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inserted over the inherited environment, so a caller's value wins.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args = {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                        QStringLiteral("--content"), contentDir.isEmpty() ? shippedContent() : contentDir};
    // A caller's own "--db" replaces the temporary database.
    if (!extraArguments.contains(QStringLiteral("--db")))
        args << QStringLiteral("--db")
             << QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("server.sqlite"));
    args << extraArguments;
    m_process->start(program(), args);
    const QDeadlineTimer deadline(15000);
    // Ends on a whole line, the process's exit or 15 seconds in all. The minimum of 1 ms covers a
    // deadline that passes between the check and the wait.
    while (!m_process->canReadLine() && m_process->state() != QProcess::NotRunning && !deadline.hasExpired())
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    const QByteArray first = m_process->readLine().trimmed();
    constexpr char prefix[] = "listening on ";
    if (!first.startsWith(prefix)) {
        m_failure = QStringLiteral("norvel-server did not start: ") + QString::fromUtf8(first);
        stop(2000);
        return;
    }
    // sizeof counts the closing zero: the prefix has 13 characters, sizeof gives 14, so the URL
    // starts at index 13.
    m_baseUrl = QString::fromUtf8(first.mid(int(sizeof prefix) - 1));
}

ReferenceServer::~ReferenceServer() {
    stop();
}

bool ReferenceServer::isRunning() const {
    return !m_baseUrl.isEmpty() && m_process->state() == QProcess::Running;
}

QStringList ReferenceServer::accessLog() {
    m_partial += m_process->readAllStandardOutput();
    qsizetype nl;
    // Only complete lines move to the log; an unfinished tail waits in m_partial for the next
    // call.
    while ((nl = m_partial.indexOf('\n')) >= 0) {
        m_log.append(QString::fromUtf8(m_partial.left(nl)));
        m_partial.remove(0, nl + 1);
    }
    return m_log;
}

QByteArray ReferenceServer::Access::path() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray ReferenceServer::Access::query() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QList<ReferenceServer::Access> ReferenceServer::requests() {
    static const QRegularExpression line(
        QStringLiteral("\\] \"([A-Z]+) ([^ \"]+) HTTP/1\\.[01]\" (\\d{3}) "));
    QList<Access> out;
    for (const QString& text : accessLog()) {
        const QRegularExpressionMatch m = line.match(text);
        // A line that does not match still adds an entry, so indexes agree with accessLog().
        Access a;
        if (m.hasMatch()) {
            a.method = m.captured(1).toLatin1();
            a.target = m.captured(2).toLatin1();
            a.status = m.captured(3).toInt();
        }
        out.append(a);
    }
    return out;
}

int ReferenceServer::stop(int ms) {
    // A process that has already ended reports its exit code again, or -1 after a crash.
    if (m_process->state() == QProcess::NotRunning)
        return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    m_process->terminate();
    if (!m_process->waitForFinished(ms)) {
        m_process->kill();
        m_process->waitForFinished(2000);
        return -1;
    }
    // Picks up lines printed during shutdown, so the log can still be read afterwards.
    accessLog();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}
