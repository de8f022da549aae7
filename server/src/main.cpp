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
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTcpServer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

int usage(const char* why) {
    if (why) std::fprintf(stderr, "norvel-server: %s\n", why);
    std::fprintf(stderr,
                 "usage: norvel-server [--listen HOST:PORT] [--db URL] [--content DIR] [--public-url URL]\n"
                 "  --listen      address to listen on (default 127.0.0.1:8765; port 0 picks a free one)\n"
                 "  --db          sqlite:FILE or postgresql://USER@HOST:PORT/DB (default: an SQLite file\n"
                 "                in the server's data folder)\n"
                 "  --content     the content folder (default: the one shipped beside the program)\n"
                 "  --public-url  base of the picture addresses handed out (default http://HOST:PORT)\n");
    return why ? 2 : 0;
}

// The shipped content: beside the program in the build folder, or under the install prefix.
QString defaultContent() {
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {bin.filePath(QStringLiteral("content")),
                                     bin.filePath(QStringLiteral("../share/norvel-server/content"))})
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    return bin.filePath(QStringLiteral("content"));
}

bool parseListen(const QString& text, QHostAddress* host, quint16* port) {
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0) return false;
    QString h = text.left(colon);
    if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    if (!ok || p > 65535 || !host->setAddress(h)) return false;
    *port = quint16(p);
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norvel-server"));
    std::setvbuf(stdout, nullptr, _IOLBF, 1 << 16);

    QString listen = QStringLiteral("127.0.0.1:8765"), db, content, publicUrl;
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && ServerCli::isSubcommand(args[0])) return ServerCli::run(args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return usage(nullptr);
        QString* slot = a == QLatin1String("--listen")       ? &listen
                        : a == QLatin1String("--db")         ? &db
                        : a == QLatin1String("--content")    ? &content
                        : a == QLatin1String("--public-url") ? &publicUrl
                                                             : nullptr;
        if (!slot) return usage(qPrintable(QStringLiteral("unknown argument ") + a));
        if (++i >= args.size()) return usage(qPrintable(a + QStringLiteral(" needs a value")));
        *slot = args[i];
    }
    QHostAddress host;
    quint16 port = 0;
    if (!parseListen(listen, &host, &port)) return usage("--listen needs HOST:PORT with a numeric address");
    if (db.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dir);
        db = QStringLiteral("sqlite:") + dir + QStringLiteral("/norvel-server.sqlite");
    }
    if (content.isEmpty()) content = defaultContent();

    NewsStore store;
    QString error;
    if (!store.open(db, &error)) {
        std::fprintf(stderr, "norvel-server: cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    if (store.newsCount() == 0) {
        const NewsContent::Loaded loaded = NewsContent::load(content);
        for (const QString& problem : loaded.problems)
            std::fprintf(stderr, "norvel-server: left out %s\n", qPrintable(problem));
        if (!loaded.items.isEmpty() && !store.importNews(loaded.items, &error))
            std::fprintf(stderr, "norvel-server: news not imported: %s\n", qPrintable(error));
        else
            std::fprintf(stderr, "norvel-server: imported %d news items from %s\n", int(loaded.items.size()),
                         qPrintable(content));
    }

    // How long the head of the feed may be served from memory (0: read for every request).
    if (qEnvironmentVariableIsSet("NORVEL_SERVER_FEED_CACHE_MS")) {
        bool ok = false;
        const int ms = qEnvironmentVariableIntValue("NORVEL_SERVER_FEED_CACHE_MS", &ok);
        if (!ok || ms < 0) return usage("NORVEL_SERVER_FEED_CACHE_MS must be a whole number of milliseconds");
        store.setFeedCacheMs(ms);
    }

    ServerHandlers::Config config;
    config.contentDir = content;
    HttpFront front(store, config);
    if (!front.setDelays(qEnvironmentVariable("NORVEL_SERVER_TEST_DELAYS")))
        return usage("NORVEL_SERVER_TEST_DELAYS must read OFFSET:MS,OFFSET:MS");
    auto* listener = new GuardedTcpServer(1024 * 1024);
    if (!listener->listen(host, port)) {
        std::fprintf(stderr, "norvel-server: cannot listen on %s: %s\n", qPrintable(listen),
                     qPrintable(listener->errorString()));
        return 1;
    }
    const quint16 bound = listener->serverPort();
    front.bind(listener);
    if (bound == 0) {
        std::fprintf(stderr, "norvel-server: cannot listen on %s\n", qPrintable(listen));
        return 1;
    }
    const QString hostText =
        host.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host.toString() + u']' : host.toString();
    const QString origin = QStringLiteral("http://%1:%2").arg(hostText).arg(bound);
    config.publicUrl = (publicUrl.isEmpty() ? origin : publicUrl).toUtf8();
    while (config.publicUrl.endsWith('/'))
        config.publicUrl.chop(1);
    front.setConfig(config);

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("listening on %s\n", qPrintable(origin));
    std::fflush(stdout);
    const int status = app.exec();
    std::fflush(stdout);
    return status;
}
