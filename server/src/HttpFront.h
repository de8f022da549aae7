#pragma once
#include "ServerHandlers.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

class NewsStore;

// One access line: host ident user [time] "request" status bytes.
QByteArray commonLogLine(const QByteArray& host, const QDateTime& when, const QByteArray& requestLine,
                         int status, qsizetype bytes);

// Where the access lines go: standard output, or a file that reopen() opens again under the same
// name (logrotate moves the old one away). The workers write whole batches of lines at once.
class AccessLog {
public:
    AccessLog() = default;
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    bool open(const QString& path, QString* error); // empty: standard output
    bool reopen(QString* error);
    void write(const char* data, size_t size);

private:
    std::mutex m_mutex;
    std::FILE* m_file = stdout;
    QString m_path;
};

// The HTTP side of the server: Boost.Beast's request parser over Boost.Asio sockets. One listening
// socket on the main thread hands each connection to the worker thread with the fewest; a worker
// runs its own event loop and its own database connection, so the workers never wait on each other.
class HttpFront {
public:
    struct Limits {
        int headerTimeoutMs = 10'000; // from the first byte of a request to the end of its headers
        int bodyTimeoutMs = 30'000;   // for the body, and for the client to take the reply
        int idleTimeoutMs = 60'000;   // a keep-alive connection between requests
        qsizetype maxHeader = 16 * 1024;
        qsizetype maxRequestLine = 8 * 1024;
        int maxConnections = 0; // 0: from the open-file limit
    };
    // Opens worker `index`'s database in that worker's thread; null (and `error`) when it cannot.
    using StoreOpener = std::function<std::unique_ptr<NewsStore>(int index, QString* error)>;

    HttpFront(ServerHandlers::Config config, Limits limits, AccessLog& log);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;

    // "OFFSET:MS,OFFSET:MS": news replies for those offsets wait MS milliseconds (tests use it to
    // make replies arrive out of order). Returns false when the text is malformed.
    bool setDelays(const QString& text);
    // Binds the listening socket (nothing else is done, so a port in use is found first).
    bool listen(const QString& host, quint16 port, QString* error);
    quint16 port() const;
    void setPublicUrl(const QByteArray& url);
    // Starts `count` workers, one after another (the first may create the schema), and with
    // `writerThread` one more that runs every request that may write, so that reads never wait on
    // a write lock; false when one cannot open its database.
    bool startWorkers(int count, bool writerThread, const StoreOpener& open, QString* error);
    // Serves until SIGTERM or SIGINT, then stops every worker; SIGHUP calls `onHangup`.
    void run(const std::function<void()>& onHangup);
    // Runs `task` on the first worker's thread with its database, and waits for it.
    void withFirstStore(const std::function<void(NewsStore&)>& task);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
