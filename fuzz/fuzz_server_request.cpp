// Raw query strings and bodies into the server's handler functions, on an in-memory feed. Every
// reply must be 2xx or 4xx (a 4xx being one line of text), a news reply must read as the client
// reads it, and nothing that breaks the server's own rules may ever reach the database.
#include "FormCodec.h"
#include "NewsStore.h"
#include "ServerHandlers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Aborting is what makes the fuzzer keep the input as a crash. The text goes through %s, so a
// reply or input with a zero byte prints only up to it.
[[noreturn]] void fail(const char* what, const QByteArray& text = QByteArray()) {
    std::fprintf(stderr, "server property broken: %s\n%s\n", what, text.constData());
    std::abort();
}

// One World serves every input of the process. Rows added by accepted requests therefore stay for
// later inputs, until the clean-up at the end of a run removes them.
struct World {
    QTemporaryDir dir;
    NewsStore store;
    ServerHandlers::Config config;
    World() {
        QDir(dir.path()).mkpath(QStringLiteral("recipes/Суп из тыквы"));
        QDir(dir.path()).mkpath(QStringLiteral("news/pictures"));
        QFile page(dir.filePath(QStringLiteral("recipes/Суп из тыквы/суп.htm")));
        page.open(QIODevice::WriteOnly);
        page.write("<html>суп</html>");
        // This file lies beside the recipes folder, one level above what route 5 serves. Its text
        // appears in no other file made here, so finding it in a 2xx body means a path climbed out
        // of the folder.
        QFile secret(dir.filePath(QStringLiteral("secret.txt")));
        secret.open(QIODevice::WriteOnly);
        secret.write("SECRET");
        QString error;
        if (!store.open(QStringLiteral("sqlite::memory:"), &error)) fail("no database");
        QList<NewsStore::News> feed;
        // The rows carry Cyrillic, a <br> and double quotes, so a news reply has to quote and
        // encode them properly to remain readable JSON.
        for (int i = 0; i < 12; ++i)
            feed.append({i, QStringLiteral("Новость %1").arg(i), QStringLiteral("абзац<br>\"второй\""),
                         QStringLiteral("p %1.png").arg(i), 640 + i, 480});
        if (!store.importNews(feed, &error)) fail("no feed");
        config = {"http://127.0.0.1:8765", dir.path()};
    }
    // The table name is joined into the SQL, so pass only literals. A result of -1 means no row
    // came back, which keeps a failed query apart from an empty table.
    int count(const char* table) {
        QSqlQuery q(store.database());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

World& world() {
    // QCoreApplication keeps references to argc and argv for its whole life, so they are static
    // rather than locals of the first call.
    static int argc = 1;
    static char name[] = "fuzz_server_request";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt SQL's registry must outlive them, and the process ends right after.
    static auto* app = new QCoreApplication(argc, argv);
    // Built after the application object, which Qt expects to exist before database drivers are
    // loaded.
    static auto* w = new World;
    Q_UNUSED(app);
    return *w;
}

// Accepts 0x21 to 0x7e, so a space and DEL both fail. Only ASCII passes, hence the length in
// UTF-16 units equals the length in characters.
bool printableToken(const QString& t) {
    if (t.isEmpty() || t.size() > ServerHandlers::MAX_TOKEN) return false;
    for (QChar c : t)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return false;
    return true;
}

// Reads the whole tables after each input, whatever the route, so a bad row is caught in the same
// run that stored it.
void checkStored(World& w) {
    QSqlQuery q(w.store.database());
    q.exec(QStringLiteral("SELECT name, kkal, fat, prot, carb FROM product_queue"));
    while (q.next()) {
        // The limit counts code points: an emoji outside the basic plane is one here, though
        // QString::size() would say two.
        const QString name = q.value(0).toString();
        if (name.isEmpty() || name.toUcs4().size() > ServerHandlers::MAX_NAME)
            fail("bad name stored", name.toUtf8());
        for (QChar c : name)
            if (c.category() == QChar::Other_Control) fail("control character stored", name.toUtf8());
        for (int i = 1; i <= 4; ++i) {
            const double d = q.value(i).toDouble();
            if (!std::isfinite(d) || d < 0) fail("bad number stored");
        }
    }
    for (const char* sql : {"SELECT token FROM devices", "SELECT token FROM test_messages"}) {
        q.exec(QLatin1String(sql));
        while (q.next())
            if (!printableToken(q.value(0).toString())) fail("bad token stored", q.value(0).toByteArray());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    World& w = world();
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // The first byte picks the route and the rest is its input: 0 to 5 call one handler directly,
    // while 6 goes through handle(). A byte of 13 gives 13 % 7 = 6.
    const int route = data[0] % 7;
    // Same table order as in after[] below, since the two are compared index by index.
    const int before[] = {w.count("news"), w.count("devices"), w.count("test_messages"),
                          w.count("product_queue")};
    // A fixed time instead of the clock, so a saved input replays the same way.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1766545200, Qt::UTC);

    ServerHandlers::Reply r;
    switch (route) {
    case 0:
        r = ServerHandlers::news(input, w.store, w.config);
        break;
    case 1:
        r = ServerHandlers::addDevice(input, w.store, now);
        break;
    case 2:
        r = ServerHandlers::removeDevice(input, w.store);
        break;
    case 3:
        r = ServerHandlers::testMessage(input, w.store, now);
        break;
    case 4:
        r = ServerHandlers::sendProduct(input, w.store, now);
        break;
    case 5:
        r = ServerHandlers::staticFile(w.config.contentDir + QStringLiteral("/recipes"), input);
        break;
    default: {
        // A whole request: method, path, query and body on the first three lines and the rest.
        const QList<QByteArray> parts = input.split('\n');
        // The body starts after three lines and their three line breaks: "GET\n/x\na=1\nbody"
        // gives 3 + 2 + 3 + 3 = 11. Cutting it from input keeps its own line breaks. With fewer
        // lines, value() yields empty arrays and qMin stops the offset at the end: "GET" alone
        // gives 6, cut to 3, an empty body.
        ServerHandlers::Request req{
            parts.value(0), parts.value(1), parts.value(2),
            input.mid(qMin(input.size(),
                           parts.value(0).size() + parts.value(1).size() + parts.value(2).size() + 3))};
        r = ServerHandlers::handle(req, w.store, w.config, now);
    }
    }

    const bool ok2xx = r.status >= 200 && r.status < 300, is4xx = r.status >= 400 && r.status < 500;
    if (!ok2xx && !is4xx) fail("status neither 2xx nor 4xx", QByteArray::number(r.status));
    // The size test refuses a lone line break, which would meet the other two conditions.
    if (is4xx && (!r.body.endsWith('\n') || r.body.count('\n') != 1 || r.body.size() < 2))
        fail("4xx body is not one line", r.body);
    if (ok2xx && r.body.contains("SECRET")) fail("a file outside the served folder was served", input);
    // One byte is dropped in front and two at the end, as the client does. For ({"news":[]}); that
    // is 14 - 3 = 11 bytes of JSON.
    if (ok2xx && r.contentType.startsWith("text/plain") && r.body.startsWith('(')) {
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(r.body.mid(1, r.body.size() - 3), &e);
        if (e.error != QJsonParseError::NoError || !doc.object().value(QLatin1String("news")).isArray())
            fail("news reply does not read as the client reads it", r.body);
    }
    const int after[] = {w.count("news"), w.count("devices"), w.count("test_messages"),
                         w.count("product_queue")};
    // Checked on accepted requests too, because no route may alter the feed. The loop below can
    // then start at index 1.
    if (after[0] != before[0]) fail("the feed changed");
    if (!ok2xx)
        for (int i = 1; i < 4; ++i)
            if (after[i] != before[i]) fail("a refused request changed the database", input);
    // Must come before the clean-up, or rows added by this input could be deleted unseen.
    checkStored(w);
    // Keep the tables small so the checks stay fast.
    if (after[3] + after[2] + after[1] > 200)
        for (const char* t :
             {"DELETE FROM devices", "DELETE FROM test_messages", "DELETE FROM product_queue"})
            QSqlQuery(w.store.database()).exec(QLatin1String(t));
    return 0;
}
