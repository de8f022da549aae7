// norvel-server: the reference app server (news API, device registration, test messages, product
// submissions, news pictures and recipe pages).
#include "HttpFront.h"
#include "NewsContent.h"
#include "NewsStore.h"
#include "ServerCli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <thread>

#ifndef NORVEL_VERSION
// Stands in when the build defines no version, so --version then prints "norvel-server unknown".
#define NORVEL_VERSION "unknown"
#endif

namespace {
const char USAGE[] =
    "usage: norvel-server [OPTION...]\n"
    "       norvel-server SUBCOMMAND ... (operator's tools)\n"
    "  --listen HOST:PORT     address to listen on (default 127.0.0.1:8765; port 0 picks a free one)\n"
    "  --db URL               sqlite:FILE or postgresql://USER@HOST:PORT/DB (default: an SQLite file\n"
    "                         in the server's data folder)\n"
    "  --content DIR          the content folder (default: the one shipped beside the program)\n"
    "  --public-url URL       base of the picture addresses handed out (default http://HOST:PORT)\n"
    "  --access-log FILE      where the access lines go (default standard output); SIGHUP reopens it\n"
    "  --workers N            threads serving requests, each with its own database connection\n"
    "                         (default: one per core)\n"
    "  --header-timeout S     seconds for a request's headers to arrive (default 10)\n"
    "  --body-timeout S       seconds for a request's body, and for a reply to be taken (default 30)\n"
    "  --idle-timeout S       seconds a kept-alive connection may wait for its next request (default 60)\n"
    "  --max-connections N    open connections before the longest-waiting idle ones are closed\n"
    "                         (default: from the open-file limit)\n"
    "  --trusted-proxy ADDR   a reverse proxy whose X-Forwarded-For names the client (repeatable)\n"
    "  --submit-limit N       submissions and test messages per client address and minute (default 30)\n"
    "  --message-max-age D    days a test message is kept (default 30)\n"
    "  --version              print the version\n"
    "  --help                 print this help\n"
    "SIGHUP reopens the access log and imports the content folder again; SIGTERM stops the server.\n";

// Prints the reason and then the whole help to standard error and gives back 2, so main can write
// `return usage(...)`. Status 2 marks a bad command line or setting; a port, log file or database
// that cannot be opened ends main with 1 instead.
int usage(const QString& why) {
    std::fprintf(stderr, "norvel-server: %s\n%s", qPrintable(why), USAGE);
    return 2;
}

// The shipped content: beside the program in the build folder, or under the install prefix.
QString defaultContent() {
    // applicationDirPath() needs the QCoreApplication object, so this may run only after main has
    // made it.
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {bin.filePath(QStringLiteral("content")),
                                     bin.filePath(QStringLiteral("../share/norvel-server/content"))})
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    // With neither folder there, the first candidate is still given back: main checks it again and
    // can then name a path in its message.
    return bin.filePath(QStringLiteral("content"));
}

// Splits at the last colon, so "[::1]:8765" gives the host "[::1]", then "::1" without its
// brackets, and the port 8765. The host must be a numeric address, as nothing here looks names up.
// `port` is written only on success.
bool parseListen(const QString& text, QHostAddress* host, quint16* port) {
    const qsizetype colon = text.lastIndexOf(u':');
    // -1 means no colon at all, 0 means nothing stands before it, as in ":8765"; both are refused.
    if (colon <= 0) return false;
    QString h = text.left(colon);
    if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    // An empty port text fails the conversion, so a trailing colon is refused too. Port 0 passes,
    // and front.port() later tells which port was really taken.
    if (!ok || p > 65535 || !host->setAddress(h)) return false;
    *port = quint16(p);
    return true;
}

// A whole number from `low` to `high`.
bool parseCount(const QString& text, int low, int high, int* value) {
    // `value` is written only on success, so a refused text leaves the caller's default alone.
    // Text such as "10x" and numbers too large for an int fail in toInt() itself, before the range
    // is looked at.
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    *value = v;
    return true;
}

// Seconds, fractions allowed (tests use short ones), as milliseconds.
bool parseSeconds(const QString& text, int* ms) {
    bool ok = false;
    const double s = text.toDouble(&ok);
    // Written as !(s > 0) so that NaN, for which every comparison is false, is refused as well.
    // The upper bound is a day, 86,400,000 ms, which still fits an int. A tiny value is raised to
    // one millisecond: 0.0004 s would otherwise be cut to 0.
    if (!ok || !(s > 0) || s > 86400) return false;
    *ms = qMax(1, int(s * 1000));
    return true;
}

// Runs at start for the first worker's store and again from the reload callback in main. Every
// failure is reported and none is passed back, so a broken content folder does not stop the
// server: it goes on with the news its database already holds.
void importContent(NewsStore& store, const QString& content) {
    const NewsContent::Loaded loaded = NewsContent::load(content);
    for (const QString& problem : loaded.problems)
        std::fprintf(stderr, "norvel-server: left out %s\n", qPrintable(problem));
    QString error;
    // With no readable item the store is not touched, so an emptied or wholly broken folder leaves
    // the stored news as it is.
    if (loaded.items.isEmpty()) return;
    if (!store.importNews(loaded.items, &error))
        std::fprintf(stderr, "norvel-server: news not imported: %s\n", qPrintable(error));
    else
        std::fprintf(stderr, "norvel-server: imported %d news items from %s\n", int(loaded.items.size()),
                     qPrintable(content));
}
} // namespace

// The order matters: options are read and checked, the port is bound, the log and the stores are
// opened, and the public address is settled last because it may depend on the bound port.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The default database folder is derived from this name through AppDataLocation, so changing
    // it would make the server look for its data elsewhere.
    QCoreApplication::setApplicationName(QStringLiteral("norvel-server"));
    // Line buffering holds even when standard output is a file or a pipe, so each finished line
    // gets out at once. It has to be set before anything is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 1 << 16);

    const QStringList args = app.arguments().mid(1);
    // A subcommand counts only as the first argument. After an option, as in "--db URL import",
    // the word reaches the loop below and is refused as unknown.
    if (args.size() > 0 && ServerCli::isSubcommand(args[0])) return ServerCli::run(args);

    // An empty text means "not given" in the checks below. The loop refuses empty values, so the
    // two cannot be confused.
    QString listen = QStringLiteral("127.0.0.1:8765"), db, content, publicUrl, accessLog, workersText,
            headerTimeout, bodyTimeout, idleTimeout, maxConnections, submitLimit, messageMaxAge, proxy;
    ServerHandlers::Config config;
    // Name and value are separate arguments; "--workers=4" is unknown. When an option is repeated
    // the last value wins, except for --trusted-proxy, which collects them.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (a == QLatin1String("--version")) {
            std::printf("norvel-server %s\n", NORVEL_VERSION);
            return 0;
        }
        const std::pair<const char*, QString*> options[] = {
            {"--listen", &listen},
            {"--db", &db},
            {"--content", &content},
            {"--public-url", &publicUrl},
            {"--access-log", &accessLog},
            {"--workers", &workersText},
            {"--header-timeout", &headerTimeout},
            {"--body-timeout", &bodyTimeout},
            {"--idle-timeout", &idleTimeout},
            {"--max-connections", &maxConnections},
            {"--trusted-proxy", &proxy},
            {"--submit-limit", &submitLimit},
            {"--message-max-age", &messageMaxAge},
        };
        QString* slot = nullptr;
        for (const auto& [name, target] : options)
            if (a == QLatin1String(name)) slot = target;
        if (!slot) return usage(QStringLiteral("unknown argument ") + a);
        // Whatever follows an option is its value, even if it looks like an option: in "--db
        // --help" the text "--help" becomes the database URL and fails the check further down.
        if (++i >= args.size() || args[i].isEmpty()) return usage(a + QStringLiteral(" needs a value"));
        *slot = args[i];
        // `proxy` holds one value at a time, so each is added to the list before the next
        // overwrites it.
        if (slot == &proxy) config.trustedProxies.append(proxy.toUtf8());
    }

    // Everything is checked before anything is written or bound.
    QHostAddress host;
    quint16 port = 0;
    if (!parseListen(listen, &host, &port))
        return usage(QStringLiteral("--listen needs HOST:PORT with a numeric address"));
    if (!db.isEmpty() && !db.startsWith(QLatin1String("sqlite:")) &&
        !db.startsWith(QLatin1String("postgresql://")) && !db.startsWith(QLatin1String("postgres://")))
        return usage(QStringLiteral("unknown database URL (sqlite:FILE or postgresql://USER@HOST:PORT/DB)"));
    if (content.isEmpty()) content = defaultContent();
    if (!QFileInfo(content).isDir()) return usage(QStringLiteral("no content folder at ") + content);
    // hardware_concurrency() may return 0 when the number of cores is unknown, hence the floor of
    // one.
    int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    if (!workersText.isEmpty() && !parseCount(workersText, 1, 1024, &workers))
        return usage(QStringLiteral("--workers needs a whole number from 1 to 1024"));
    // Options that were not given leave the defaults of Limits in place, since the parsers write
    // only on success.
    HttpFront::Limits limits;
    if (!headerTimeout.isEmpty() && !parseSeconds(headerTimeout, &limits.headerTimeoutMs))
        return usage(QStringLiteral("--header-timeout needs a number of seconds"));
    if (!bodyTimeout.isEmpty() && !parseSeconds(bodyTimeout, &limits.bodyTimeoutMs))
        return usage(QStringLiteral("--body-timeout needs a number of seconds"));
    if (!idleTimeout.isEmpty() && !parseSeconds(idleTimeout, &limits.idleTimeoutMs))
        return usage(QStringLiteral("--idle-timeout needs a number of seconds"));
    if (!maxConnections.isEmpty() && !parseCount(maxConnections, 1, 1 << 20, &limits.maxConnections))
        return usage(QStringLiteral("--max-connections needs a whole number"));
    if (!submitLimit.isEmpty() && !parseCount(submitLimit, 0, 1 << 20, &config.submitLimitPerMinute))
        return usage(QStringLiteral("--submit-limit needs a whole number"));
    if (!messageMaxAge.isEmpty() && !parseCount(messageMaxAge, 0, 1 << 20, &config.messageMaxAgeDays))
        return usage(QStringLiteral("--message-max-age needs a whole number of days"));
    // How long the head of the feed may be served from memory (0: read for every request).
    int feedCacheMs = -1;
    // -1 stays when the variable is unset, and the stores then keep their own setting. 0 is a
    // valid value and is passed on.
    if (qEnvironmentVariableIsSet("NORVEL_SERVER_FEED_CACHE_MS")) {
        bool ok = false;
        feedCacheMs = qEnvironmentVariableIntValue("NORVEL_SERVER_FEED_CACHE_MS", &ok);
        if (!ok || feedCacheMs < 0)
            return usage(
                QStringLiteral("NORVEL_SERVER_FEED_CACHE_MS must be a whole number of milliseconds"));
    }
    // Each connection to an in-memory database is a database of its own.
    const bool inMemory = db == QLatin1String("sqlite::memory:");
    // This overrides --workers: only worker 0 imports the news, so a second one would serve an
    // empty database.
    if (inMemory) workers = 1;

    config.contentDir = content;
    AccessLog log;
    // The content folder must be in the config by now. The public address follows through
    // setPublicUrl(), once the port is known.
    HttpFront front(config, limits, log);
    if (!front.setDelays(qEnvironmentVariable("NORVEL_SERVER_TEST_DELAYS")))
        return usage(QStringLiteral("NORVEL_SERVER_TEST_DELAYS must read OFFSET:MS,OFFSET:MS"));
    QString error;
    // Binding comes before the log and the database, so a second server started on a taken port
    // ends here without having touched either.
    if (!front.listen(host.toString(), port, &error)) {
        std::fprintf(stderr, "norvel-server: cannot listen on %s: %s\n", qPrintable(listen),
                     qPrintable(error));
        return 1;
    }
    if (!log.open(accessLog, &error)) {
        std::fprintf(stderr, "norvel-server: cannot open %s: %s\n", qPrintable(accessLog), qPrintable(error));
        return 1;
    }
    // SQLite creates the file but not the folders above it, hence mkpath(). The worker function
    // below captures `db` by reference, so it must be final before startWorkers().
    if (db.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dir);
        db = QStringLiteral("sqlite:") + dir + QStringLiteral("/norvel-server.sqlite");
    }

    const bool started = front.startWorkers(
        workers, !inMemory,
        [&](int index, QString* why) {
            auto store = std::make_unique<NewsStore>();
            // An empty pointer reports the failure, with the reason left in `why`.
            if (!store->open(db, why)) return std::unique_ptr<NewsStore>();
            // Every start brings the content in: new items are added, changed ones updated.
            if (index == 0) importContent(*store, content);
            if (feedCacheMs >= 0) store->setFeedCacheMs(feedCacheMs);
            return store;
        },
        &error);
    if (!started) {
        std::fprintf(stderr, "norvel-server: cannot open the database: %s\n", qPrintable(error));
        return 1;
    }

    // In a URL an IPv6 address needs brackets, or its colons would run into the one before the
    // port.
    const QString hostText =
        host.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host.toString() + u']' : host.toString();
    // front.port() is the port really bound, which differs from the requested one when that was 0.
    const QString origin = QStringLiteral("http://%1:%2").arg(hostText).arg(front.port());
    QByteArray base = (publicUrl.isEmpty() ? origin : publicUrl).toUtf8();
    // Keeps the config's rule of no trailing '/', however many the operator typed.
    while (base.endsWith('/'))
        base.chop(1);
    front.setPublicUrl(base);
    // A client that hangs up during a reply would otherwise kill the process with SIGPIPE;
    // ignored, the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);

    // Printed once the port, the database and the public address are settled, so a program that
    // asked for port 0 can wait for this line and read the real port from it.
    std::printf("listening on %s\n", qPrintable(origin));
    std::fflush(stdout);
    // The callback does what SIGHUP asks for. A log that cannot be reopened is reported and the
    // import still goes ahead; the command line is not read again.
    front.run([&] {
        QString why;
        if (!log.reopen(&why))
            std::fprintf(stderr, "norvel-server: cannot reopen %s: %s\n", qPrintable(accessLog),
                         qPrintable(why));
        front.withFirstStore([&](NewsStore& store) { importContent(store, content); });
    });
    std::fflush(stdout);
    return 0;
}
