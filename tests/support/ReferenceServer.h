#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The real norvel-server for a test: started on a free loopback port with the shipped content (or
// another content folder) and a fresh SQLite file in a temporary folder; stopped by SIGTERM when
// the object goes. Extra environment (e.g. NORVEL_SERVER_TEST_DELAYS) goes to the server.
class ReferenceServer {
public:
    explicit ReferenceServer(const QProcessEnvironment& extra = {}, const QString& contentDir = {},
                             const QStringList& extraArguments = {});
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;

    bool isRunning() const;
    QString baseUrl() const { return m_baseUrl; } // "http://127.0.0.1:PORT"
    QString failure() const { return m_failure; } // why it is not running
    // Access-log lines printed so far (reads what has arrived).
    QStringList accessLog();
    // One access-log line taken apart; target is the request target as logged (still encoded).
    struct Access {
        QByteArray method, target;
        int status = 0;
        QByteArray path() const;
        QByteArray query() const;
    };
    // The access log so far, a line that does not parse giving an empty method.
    QList<Access> requests();
    // Sends SIGTERM and waits up to `ms`; the exit code, or -1 when it did not exit in time.
    int stop(int ms = 5000);
    QProcess& process() { return *m_process; }

    static QString program();
    static QString shippedContent();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl, m_failure;
    QStringList m_log;
    QByteArray m_partial;
};

// In a Qt Test function: skips when the server is not built, fails when it is built but did not start.
#define NORVEL_REQUIRE_SERVER(server)                                                                        \
    do {                                                                                                     \
        if (ReferenceServer::program().isEmpty()) QSKIP("norvel-server is not built");                       \
        QVERIFY2((server).isRunning(), qPrintable((server).failure()));                                      \
    } while (false)
