#include "ServerCli.h"

#include "NewsContent.h"
#include "NewsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace ServerCli {
namespace {

const char USAGE[] =
    "usage: norvel-server import --content DIR [--db URL]\n"
    "       norvel-server products list|accept ID|reject ID [--db URL]\n"
    "       norvel-server products export --accepted [--db URL]\n"
    "       norvel-server devices list|remove TOKEN [--db URL]\n"
    "  import           adds new news items of the content folder and updates changed ones; device\n"
    "                   tokens, test messages and submitted products are kept\n"
    "  products list    every submitted product: id, status (new, accepted, rejected), time received,\n"
    "                   then name|kkal|prot|fat|carb\n"
    "  products export  the accepted ones as catalogue cells, name|kkal|prot|fat|carb, one a line\n"
    "  devices list     every registered push token with its first and last registration\n"
    "  --db             sqlite:FILE or postgresql://USER@HOST:PORT/DB (default: the server's own)\n";

void print(FILE* f, const QString& line) {
    const QByteArray utf8 = (line + u'\n').toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), f);
}

int usage(const QString& why) {
    print(stderr, QStringLiteral("norvel-server: ") + why);
    std::fputs(USAGE, stderr);
    return 2;
}

int failure(const QString& why) {
    print(stderr, QStringLiteral("norvel-server: ") + why);
    return 1;
}

QString defaultDatabase() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return QStringLiteral("sqlite:") + dir + QStringLiteral("/norvel-server.sqlite");
}

// Numbers as the catalogue writes them: shortest form, a point, no exponent.
QString decimal(double v) {
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString cell(const NewsStore::Product& p) {
    return QStringList{p.name, decimal(p.kkal), decimal(p.prot), decimal(p.fat), decimal(p.carb)}.join(u'|');
}

struct Line {
    QStringList words; // the subcommand and its operands
    QString db, content;
    bool accepted = false, help = false;
};

// Options may stand anywhere after the subcommand; nullopt (with `why`) on a bad command line.
std::optional<Line> parse(const QStringList& args, QString* why) {
    Line line;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            line.help = true;
        } else if (a == QLatin1String("--accepted")) {
            line.accepted = true;
        } else if (a == QLatin1String("--db") || a == QLatin1String("--content")) {
            if (++i >= args.size() || args[i].isEmpty())
                return *why = a + QStringLiteral(" needs a value"), std::nullopt;
            (a == QLatin1String("--db") ? line.db : line.content) = args[i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return *why = QStringLiteral("unknown option ") + a, std::nullopt;
        } else {
            line.words.append(a);
        }
    }
    return line;
}

std::optional<qint64> productId(const QString& text) {
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0 || text.startsWith(u'+')) return std::nullopt;
    return id;
}

// What is wrong with the command line, or an empty text; settled before the database is opened.
QString problem(const Line& line) {
    const QString command = line.words.value(0), verb = line.words.value(1);
    const qsizetype operands = line.words.size() - 2;
    if (!line.content.isEmpty() && command != QLatin1String("import"))
        return QStringLiteral("--content belongs to import");
    if (line.accepted && !(command == QLatin1String("products") && verb == QLatin1String("export")))
        return QStringLiteral("--accepted belongs to products export");
    if (command == QLatin1String("import")) {
        if (line.words.size() != 1) return QStringLiteral("import takes no operand");
        if (line.content.isEmpty()) return QStringLiteral("import needs --content DIR");
        return {};
    }
    const bool products = command == QLatin1String("products");
    if (verb == QLatin1String("list") || (products && verb == QLatin1String("export"))) {
        if (operands != 0) return command + u' ' + verb + QStringLiteral(" takes no operand");
        if (verb == QLatin1String("export") && !line.accepted)
            return QStringLiteral("products export needs --accepted");
        return {};
    }
    if (products && (verb == QLatin1String("accept") || verb == QLatin1String("reject"))) {
        if (operands != 1) return QStringLiteral("products ") + verb + QStringLiteral(" needs one ID");
        if (!productId(line.words[2]))
            return QStringLiteral("a product ID is a whole number above 0, not ") + line.words[2];
        return {};
    }
    if (!products && verb == QLatin1String("remove"))
        return operands == 1 ? QString() : QStringLiteral("devices remove needs one TOKEN");
    if (verb.isEmpty())
        return products ? QStringLiteral("products needs list, accept, reject or export")
                        : QStringLiteral("devices needs list or remove");
    return QStringLiteral("unknown ") + command + QStringLiteral(" command ") + verb;
}

int import(NewsStore& store, const QString& content) {
    if (!QFileInfo(content + QStringLiteral("/news/items")).isDir())
        return failure(QStringLiteral("no news/items folder in ") + content);
    const NewsContent::Loaded loaded = NewsContent::load(content);
    for (const QString& problem : loaded.problems)
        print(stderr, QStringLiteral("norvel-server: left out ") + problem);
    if (loaded.items.isEmpty()) return failure(QStringLiteral("no news items in ") + content);
    QString error;
    NewsStore::ImportCounts c;
    if (!store.importNews(loaded.items, &error, &c))
        return failure(QStringLiteral("news not imported: ") + error);
    print(stdout,
          QStringLiteral("imported from %1: %2 added, %3 updated, %4 unchanged, %5 kept that the folder "
                         "does not hold")
              .arg(content)
              .arg(c.added)
              .arg(c.updated)
              .arg(c.unchanged)
              .arg(c.kept));
    return 0;
}

int products(NewsStore& store, const Line& line) {
    const QString verb = line.words[1];
    if (verb == QLatin1String("accept") || verb == QLatin1String("reject")) {
        const qint64 id = *productId(line.words[2]);
        const bool accept = verb == QLatin1String("accept");
        const int changed = store.setSubmissionStatus(id, QLatin1String(accept ? "accepted" : "rejected"));
        if (changed < 0) return failure(QStringLiteral("the database did not answer"));
        if (changed == 0) return failure(QStringLiteral("no product %1").arg(id));
        print(stdout,
              QStringLiteral("product %1 %2").arg(id).arg(QLatin1String(accept ? "accepted" : "rejected")));
        return 0;
    }
    const bool exporting = verb == QLatin1String("export");
    const auto rows = store.submissions(exporting ? QStringLiteral("accepted") : QString());
    if (!rows) return failure(QStringLiteral("the database did not answer"));
    for (const NewsStore::Submission& s : *rows) {
        if (!exporting) {
            print(stdout,
                  QStringLiteral("%1\t%2\t%3\t%4").arg(s.id).arg(s.status, s.receivedAt, cell(s.product)));
        } else if (s.product.name.contains(u'|') || s.product.name.startsWith(u'=')) {
            // A cell splits at '|', and a leading '=' would read as a formula.
            print(stderr,
                  QStringLiteral("norvel-server: left out product %1: its name holds '|' or starts with '='")
                      .arg(s.id));
        } else {
            print(stdout, cell(s.product));
        }
    }
    return 0;
}

int devices(NewsStore& store, const Line& line) {
    if (line.words[1] == QLatin1String("list")) {
        const auto rows = store.devices();
        if (!rows) return failure(QStringLiteral("the database did not answer"));
        for (const NewsStore::Device& d : *rows)
            print(stdout, d.token + u'\t' + d.firstSeen + u'\t' + d.lastSeen);
        return 0;
    }
    const int removed = store.forgetDevice(line.words[2]);
    if (removed < 0) return failure(QStringLiteral("the database did not answer"));
    if (removed == 0) return failure(QStringLiteral("no device with that token"));
    print(stdout, QStringLiteral("device removed"));
    return 0;
}

} // namespace

bool isSubcommand(const QString& first) {
    return first == QLatin1String("import") || first == QLatin1String("products") ||
           first == QLatin1String("devices");
}

int run(const QStringList& args) {
    QString why;
    const auto line = parse(args, &why);
    if (!line) return usage(why);
    if (line->help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const QString command = line->words.value(0);
    if (!isSubcommand(command)) return usage(QStringLiteral("unknown command ") + command);
    if (const QString bad = problem(*line); !bad.isEmpty()) return usage(bad);

    NewsStore store;
    QString error;
    if (!store.open(line->db.isEmpty() ? defaultDatabase() : line->db, &error))
        return failure(QStringLiteral("cannot open the database: ") + error);
    if (command == QLatin1String("import")) return import(store, line->content);
    if (command == QLatin1String("products")) return products(store, *line);
    return devices(store, *line);
}

} // namespace ServerCli
