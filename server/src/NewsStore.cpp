/*
 * Keeps the news feed, device tokens, test messages and submitted products in SQLite or
 * PostgreSQL, over one named Qt connection per store. open() must succeed first: it connects,
 * creates or upgrades the tables and prepares the statements that later calls bind and run. When a
 * statement fails on PostgreSQL, exec() sets a flag, and reopenIfLost(), called before the next
 * database work, reconnects. news() answers requests near the head of the feed from a timed copy
 * in memory, which importNews() discards before it merges new items in one transaction.
 */
#include "NewsStore.h"

#include <QAtomicInt>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <cstdio>

namespace {
// Qt registers connections by name for the whole process, so each store needs a name of its own.
// The counter is atomic because stores may be created in different threads.
QAtomicInt connectionSerial;

// Types and statements that SQLite and PostgreSQL read alike.
const char* const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS news (position INTEGER PRIMARY KEY, title TEXT NOT NULL, "
    "text TEXT NOT NULL, image TEXT NOT NULL, width INTEGER NOT NULL, height INTEGER NOT NULL, "
    "item_key TEXT)",
    "CREATE TABLE IF NOT EXISTS devices (token TEXT PRIMARY KEY, first_seen TEXT NOT NULL, "
    "last_seen TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS test_messages (token TEXT NOT NULL, received_at TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS test_messages_received ON test_messages (received_at)",
};
// The review queue's id is the one column the two databases spell differently.
const char PRODUCT_COLUMNS[] = "name TEXT NOT NULL, kkal DOUBLE PRECISION NOT NULL, "
                               "fat DOUBLE PRECISION NOT NULL, prot DOUBLE PRECISION NOT NULL, "
                               "carb DOUBLE PRECISION NOT NULL, received_at TEXT NOT NULL, "
                               "status TEXT NOT NULL DEFAULT 'new'";
// The table name is a parameter so that migrate() can build the same table under a temporary name.
// Both id types are filled in by the database, which is why the inserts leave the id out.
QString productTable(const char* name, bool postgres) {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id %2 PRIMARY KEY, %3)")
        .arg(QLatin1String(name), QLatin1String(postgres ? "BIGSERIAL" : "INTEGER"),
             QLatin1String(PRODUCT_COLUMNS));
}

// Position counts as part of the item, so a moved item differs. A field added to News must be
// compared here too, or importNews() will not notice a change in it.
bool sameItem(const NewsStore::News& a, const NewsStore::News& b) {
    return a.position == b.position && a.key == b.key && a.title == b.title && a.text == b.text &&
           a.image == b.image && a.width == b.width && a.height == b.height;
}

// UTC text of fixed width sorts in time order, which lets pruneMessages() compare stamps as plain
// strings.
QString stamp(const QDateTime& t) {
    return t.toUTC().toString(Qt::ISODateWithMs);
}
} // namespace

NewsStore::NewsStore()
    : m_connection(QStringLiteral("norvel-store-%1").arg(connectionSerial.fetchAndAddRelaxed(1))) {}

// The prepared queries hold on to the connection, so they must be gone before removeDatabase(), or
// Qt warns that the connection is still in use.
NewsStore::~NewsStore() {
    m_selectNews.reset();
    m_countNews.reset();
    m_insertNews.reset();
    m_upsertDevice.reset();
    m_removeDevice.reset();
    m_insertMessage.reset();
    m_insertProduct.reset();
    m_ping.reset();
    m_pruneMessages.reset();
    if (QSqlDatabase::contains(m_connection)) {
        // The false keeps database() from opening a closed connection only to close it. The handle
        // is a temporary, so none is left when the connection is removed.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool NewsStore::open(const QString& url, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QSqlDatabase db;
    if (url.startsWith(QLatin1String("sqlite:"))) {
        const QString file = url.mid(7);
        if (file.isEmpty()) return fail(QStringLiteral("sqlite: needs a file name"));
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(file);
        // A statement that meets another connection's lock waits up to five seconds instead of
        // failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (url.startsWith(QLatin1String("postgresql://")) ||
               url.startsWith(QLatin1String("postgres://"))) {
        const QUrl u(url, QUrl::StrictMode);
        // The path includes its leading slash, so fewer than two characters means no database
        // name: "/feed" becomes "feed" below.
        if (!u.isValid() || u.host().isEmpty() || u.path().size() < 2)
            return fail(QStringLiteral("expected postgresql://USER@HOST:PORT/DB"));
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
        db.setHostName(u.host());
        db.setPort(u.port(5432));
        db.setUserName(u.userName());
        // A password in the URL is used but never echoed; PGPASSWORD and ~/.pgpass work too.
        if (!u.password().isEmpty()) db.setPassword(u.password());
        db.setDatabaseName(u.path().mid(1));
        // A host that never answers must not hold the server (or a reconnect) for good.
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        m_postgres = true;
    } else {
        return fail(QStringLiteral("unknown database URL (sqlite:FILE or postgresql://USER@HOST:PORT/DB)"));
    }
    if (!db.isValid()) return fail(QStringLiteral("the Qt SQL driver for this database is not installed"));
    if (!db.open()) return fail(db.lastError().text());

    QSqlQuery q(db);
    // In WAL mode readers carry on while another connection writes. The result is not checked, so
    // open() goes on in the old mode if the switch fails.
    if (!m_postgres) q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const char* statement : SCHEMA)
        if (!q.exec(QString::fromLatin1(statement))) return fail(q.lastError().text());
    if (!q.exec(productTable("product_queue", m_postgres))) return fail(q.lastError().text());
    // CREATE TABLE IF NOT EXISTS leaves an older table as it was. Its missing columns must be
    // added before prepareAll(), whose statements name item_key.
    if (!migrate()) return fail(QStringLiteral("cannot bring the database up to this version's schema"));
    if (!prepareAll()) return fail(database().lastError().text());
    return true;
}

// For fixed statements without bound values. Unlike exec(), a failure here does not ask for a
// reconnect.
bool NewsStore::run(const QString& sql) {
    QSqlQuery q(database());
    if (q.exec(sql)) return true;
    std::fprintf(stderr, "norvel-server: database: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// Brings a database made by an older server up to this schema, keeping every row.
bool NewsStore::migrate() {
    const QSqlDatabase db = database();
    // A new or current database already has both columns and returns here without taking the write
    // lock.
    if (db.record(QStringLiteral("news")).contains(QStringLiteral("item_key")) &&
        db.record(QStringLiteral("product_queue")).contains(QStringLiteral("status")))
        return true;
    // Taken with the write lock and checked again, for another process may have done it meanwhile.
    if (!run(QLatin1String(m_postgres ? "BEGIN" : "BEGIN IMMEDIATE"))) return false;
    bool ok = true;
    // On PostgreSQL, IF NOT EXISTS does the second check: a column that another process has added
    // meanwhile is skipped.
    if (m_postgres) {
        ok = run(QStringLiteral("ALTER TABLE news ADD COLUMN IF NOT EXISTS item_key TEXT")) &&
             run(QStringLiteral(
                 "ALTER TABLE product_queue ADD COLUMN IF NOT EXISTS id BIGSERIAL PRIMARY KEY")) &&
             run(QStringLiteral("ALTER TABLE product_queue ADD COLUMN IF NOT EXISTS status TEXT NOT NULL "
                                "DEFAULT 'new'"));
    } else {
        if (!db.record(QStringLiteral("news")).contains(QStringLiteral("item_key")))
            ok = run(QStringLiteral("ALTER TABLE news ADD COLUMN item_key TEXT"));
        // SQLite adds no key column to a table: the queue is copied into a new one, in its order.
        if (ok && !db.record(QStringLiteral("product_queue")).contains(QStringLiteral("status")))
            ok =
                run(productTable("product_queue_new", false)) &&
                run(QStringLiteral("INSERT INTO product_queue_new (name, kkal, fat, prot, carb, received_at) "
                                   "SELECT name, kkal, fat, prot, carb, received_at FROM product_queue "
                                   "ORDER BY rowid")) &&
                run(QStringLiteral("DROP TABLE product_queue")) &&
                run(QStringLiteral("ALTER TABLE product_queue_new RENAME TO product_queue"));
    }
    // A failed COMMIT also falls through to ROLLBACK, so no transaction stays open on the
    // connection. Both databases undo table changes too, which leaves the old tables as they were.
    if (ok && run(QStringLiteral("COMMIT"))) return true;
    run(QStringLiteral("ROLLBACK"));
    return false;
}

// Runs again after each reconnect, because prepared statements belong to the connection that was
// closed. It stops at the first failure; during open() the slots after that one stay null.
bool NewsStore::prepareAll() {
    const QSqlDatabase db = database();
    auto prepare = [&](std::unique_ptr<QSqlQuery>& slot, const char* sql) {
        slot = std::make_unique<QSqlQuery>(db);
        // Results are read once from first to last, so Qt need not keep earlier rows.
        slot->setForwardOnly(true);
        return slot->prepare(QString::fromLatin1(sql));
    };
    return prepare(m_selectNews, "SELECT position, title, text, image, width, height FROM news "
                                 "WHERE position >= ? ORDER BY position LIMIT ?") &&
           prepare(m_countNews, "SELECT COUNT(*) FROM news") &&
           prepare(m_insertNews, "INSERT INTO news (position, title, text, image, width, height, item_key) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)") &&
           prepare(m_upsertDevice, "INSERT INTO devices (token, first_seen, last_seen) VALUES (?, ?, ?) "
                                   "ON CONFLICT (token) DO UPDATE SET last_seen = excluded.last_seen") &&
           prepare(m_removeDevice, "DELETE FROM devices WHERE token = ?") &&
           prepare(m_insertMessage, "INSERT INTO test_messages (token, received_at) VALUES (?, ?)") &&
           prepare(m_insertProduct, "INSERT INTO product_queue (name, kkal, fat, prot, carb, received_at) "
                                    "VALUES (?, ?, ?, ?, ?, ?)") &&
           prepare(m_ping, "SELECT 1 FROM news LIMIT 1") &&
           prepare(m_pruneMessages, "DELETE FROM test_messages WHERE received_at < ?");
}

// Runs a query whose values are already bound. Queries made by the methods below go through here
// too, so that a lost connection is noticed whichever call meets it first.
bool NewsStore::exec(QSqlQuery& q) {
    if (q.exec()) return true;
    const QSqlError error = q.lastError();
    std::fprintf(stderr, "norvel-server: database: %s\n", qPrintable(error.text()));
    // A failed statement on PostgreSQL may mean a lost connection (a restarted server): the next
    // request opens it again. This one fails rather than risk running a write twice.
    m_reopen = m_postgres;
    return false;
}

// Must come before any use of a prepared query, since prepareAll() replaces the query objects.
// When reconnecting fails the flag is set again: the current call then fails in its own statement,
// and the next one tries once more.
void NewsStore::reopenIfLost() {
    if (!m_reopen) return;
    m_reopen = false;
    QSqlDatabase db = database();
    db.close();
    if (!db.open() || !prepareAll()) m_reopen = true;
}

// Returns -1 on failure, so that an empty feed's 0 stays distinct.
int NewsStore::newsCount() {
    reopenIfLost();
    if (!m_countNews || !exec(*m_countNews) || !m_countNews->next()) return -1;
    const int n = m_countNews->value(0).toInt();
    // Only one row was fetched, so the statement is still active; finish() ends it, and with it
    // SQLite's read transaction.
    m_countNews->finish();
    return n;
}

// When every item has a key, the items are merged with the stored feed; otherwise they are
// accepted only into an empty feed. Everything happens in one transaction, so a failure leaves the
// stored feed unchanged.
bool NewsStore::importNews(const QList<News>& items, QString* error, ImportCounts* counts) {
    // Only this store's copy is dropped. Other stores show the new feed once their own copies
    // expire.
    m_cacheLoaded = false;
    reopenIfLost();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        run(QStringLiteral("ROLLBACK"));
        return false;
    };
    // Writers queue here, readers go on: two servers starting together import one after the other.
    if (!run(QLatin1String(m_postgres ? "BEGIN" : "BEGIN IMMEDIATE"))) {
        if (error) *error = QStringLiteral("cannot start a transaction");
        return false;
    }
    // BEGIN alone locks nothing on PostgreSQL. This mode holds off other writers but still allows
    // plain SELECTs, and must be taken before the rows are read.
    if (m_postgres && !run(QStringLiteral("LOCK TABLE news IN EXCLUSIVE MODE")))
        return fail(QStringLiteral("cannot lock the feed"));

    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT position, title, text, image, width, height, item_key FROM news "
                               "ORDER BY position")))
        return fail(q.lastError().text());
    QList<News> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toInt(), q.value(5).toInt(), q.value(6).toString()});
    q.finish();

    // A single item without a key makes the whole import unkeyed, and an empty list counts as
    // unkeyed too.
    const bool keyed = !items.isEmpty() && std::all_of(items.cbegin(), items.cend(),
                                                       [](const News& n) { return !n.key.isEmpty(); });
    QList<News> feed;
    ImportCounts c;
    if (!keyed) {
        if (!rows.isEmpty()) return fail(QStringLiteral("the feed is not empty"));
        feed = items;
        c.added = int(items.size());
    } else {
        // The map's order becomes the feed's order. Keys sort as text, so "10.txt" comes before
        // "2.txt" unless the numbers are padded with zeros.
        QMap<QString, News> byKey;
        QHash<int, QString> keyAt; // an older server stored no keys: its rows are adopted by position
        QSet<QString> keys;
        for (const News& n : items) {
            if (keyAt.contains(n.position) || keys.contains(n.key))
                return fail(QStringLiteral("two items share the key or position of ") + n.key);
            keyAt.insert(n.position, n.key);
            keys.insert(n.key);
        }
        QList<News> keyless;
        // Works on copies: rows must stay as read for the comparison further down, where a newly
        // adopted key has to count as a change.
        for (News row : rows) {
            if (row.key.isEmpty() && keyAt.contains(row.position) && !byKey.contains(keyAt[row.position]))
                row.key = keyAt[row.position];
            // A second row under a taken key would replace the first in the map, so it is set
            // aside as well.
            if (row.key.isEmpty() || byKey.contains(row.key))
                keyless.append(row);
            else
                byKey.insert(row.key, row);
        }
        for (News n : items) {
            const auto old = byKey.constFind(n.key);
            if (old == byKey.cend()) {
                ++c.added;
            } else {
                n.position = old->position; // compared apart from its place, which is settled below
                ++(sameItem(n, *old) ? c.unchanged : c.updated);
            }
            byKey.insert(n.key, n);
        }
        // Stored rows that no imported item matched. With 5 keyed rows and 3 items, one of them
        // new, the map holds 6, so 6 - 3 = 3 are kept.
        c.kept = int(byKey.size() + keyless.size() - items.size());
        for (const News& n : std::as_const(byKey))
            feed.append(n);
        feed.append(keyless); // rows no key names stay, after the keyed ones, in their order
        // Numbers the merged feed from 0 without gaps. With "a" and "c" stored at 0 and 1,
        // importing "b" puts it at 1 and moves "c" to 2, though "c" is not counted as updated.
        for (qsizetype i = 0; i < feed.size(); ++i)
            feed[i].position = int(i);
    }

    // Importing the same content again finds no difference and writes nothing.
    const bool same =
        feed.size() == rows.size() && std::equal(feed.cbegin(), feed.cend(), rows.cbegin(), sameItem);
    if (!same) {
        // The table is rewritten whole because position is the primary key: shifting rows one by
        // one could collide with a number still in use. Other connections see the old feed until
        // COMMIT.
        if (!run(QStringLiteral("DELETE FROM news"))) return fail(database().lastError().text());
        for (const News& n : std::as_const(feed)) {
            // The values are bound by order alone, which must match the column list in
            // prepareAll().
            m_insertNews->addBindValue(n.position);
            // A null QString binds as SQL NULL; an item without a body is an empty text.
            m_insertNews->addBindValue(n.title.isNull() ? QStringLiteral("") : n.title);
            m_insertNews->addBindValue(n.text.isNull() ? QStringLiteral("") : n.text);
            m_insertNews->addBindValue(n.image.isNull() ? QStringLiteral("") : n.image);
            m_insertNews->addBindValue(n.width);
            m_insertNews->addBindValue(n.height);
            // An empty key is stored as NULL and reads back as an empty string, so such a row
            // still counts as keyless in the next import.
            m_insertNews->addBindValue(n.key.isEmpty() ? QVariant() : QVariant(n.key));
            if (!exec(*m_insertNews)) return fail(database().lastError().text());
        }
    }
    if (!run(QStringLiteral("COMMIT"))) return fail(database().lastError().text());
    // Set only after the commit; a failed import leaves the caller's counts untouched.
    if (counts) *counts = c;
    return true;
}

// Succeeds on an empty feed too, since only running the statement counts and not whether it finds
// a row.
bool NewsStore::ping() {
    reopenIfLost();
    if (!m_ping || !exec(*m_ping)) return false;
    m_ping->finish();
    return true;
}

// Returns up to count rows from position offset on. An empty list means there are none; nullopt
// means the database failed and no copy was at hand.
std::optional<QList<NewsStore::News>> NewsStore::news(int offset, int count) {
    // The sum is made in 64 bits, because a large offset plus count could overflow an int. A
    // window that reaches past the cached positions goes straight to the database.
    if (m_cacheMs <= 0 || qint64(offset) + count > CACHED_POSITIONS) return query(offset, count);
    if (!m_cacheLoaded || m_cacheAge.hasExpired(m_cacheMs)) {
        auto rows = query(0, CACHED_POSITIONS);
        // A database that fails for a moment leaves the last good copy in service.
        if (!rows && !m_cacheLoaded) return std::nullopt;
        if (rows) m_cache = std::move(*rows);
        m_cacheLoaded = true;
        // Restarted after a failed refresh as well, so with an old copy in service the database is
        // tried again only after another m_cacheMs.
        m_cacheAge.start();
    }
    // The binary search relies on the ORDER BY position of the query that filled the cache.
    auto it = std::lower_bound(m_cache.cbegin(), m_cache.cend(), offset,
                               [](const News& n, int position) { return n.position < position; });
    QList<News> rows;
    while (it != m_cache.cend() && rows.size() < count)
        rows.append(*it++);
    // Rows past the cached head may still exist.
    if (rows.size() < count && m_cache.size() == CACHED_POSITIONS) return query(offset, count);
    return rows;
}

// Reads from the database, bypassing the cache. The key is not selected, so the returned items
// have an empty one.
std::optional<QList<NewsStore::News>> NewsStore::query(int offset, int count) {
    reopenIfLost();
    QSqlQuery& q = *m_selectNews;
    q.addBindValue(offset);
    q.addBindValue(count);
    if (!exec(q)) return std::nullopt;
    QList<News> rows;
    while (q.next())
        rows.append({q.value(0).toInt(),
                     q.value(1).toString(),
                     q.value(2).toString(),
                     q.value(3).toString(),
                     q.value(4).toInt(),
                     q.value(5).toInt(),
                     {}});
    q.finish();
    return rows;
}

// The current time is bound twice, for first_seen and last_seen. For a known token the conflict
// clause changes last_seen alone, so the first sighting is kept.
bool NewsStore::upsertDevice(const QString& token, const QDateTime& now) {
    reopenIfLost();
    m_upsertDevice->addBindValue(token);
    m_upsertDevice->addBindValue(stamp(now));
    m_upsertDevice->addBindValue(stamp(now));
    return exec(*m_upsertDevice);
}

// An unknown token deletes 0 rows and still counts as success; only a database failure gives
// false.
bool NewsStore::removeDevice(const QString& token) {
    return forgetDevice(token) >= 0;
}

// Each call adds a row, even for a token seen before. The stamp decides when pruneMessages()
// deletes it.
bool NewsStore::addTestMessage(const QString& token, const QDateTime& now) {
    reopenIfLost();
    m_insertMessage->addBindValue(token);
    m_insertMessage->addBindValue(stamp(now));
    return exec(*m_insertMessage);
}

// The id and the status are left to the database, so a submission starts as 'new'. Sending the
// same product twice queues two rows.
bool NewsStore::queueProduct(const Product& p, const QDateTime& now) {
    reopenIfLost();
    m_insertProduct->addBindValue(p.name);
    m_insertProduct->addBindValue(p.kkal);
    m_insertProduct->addBindValue(p.fat);
    m_insertProduct->addBindValue(p.prot);
    m_insertProduct->addBindValue(p.carb);
    m_insertProduct->addBindValue(stamp(now));
    return exec(*m_insertProduct);
}

bool NewsStore::pruneMessages(const QDateTime& before, const QDateTime& now) {
    // Deletes at most once a minute: 59 seconds after the last run this returns true without
    // touching the database, at 60 it deletes again. If the clock was set back, it runs at once
    // rather than pausing until the old time is reached.
    if (m_lastPrune.isValid() && now >= m_lastPrune && m_lastPrune.msecsTo(now) < 60 * 1000) return true;
    reopenIfLost();
    m_pruneMessages->addBindValue(stamp(before));
    if (!exec(*m_pruneMessages)) return false;
    // Recorded only after success, so a failed run is tried again on the next call.
    m_lastPrune = now;
    return true;
}

// Lists the queue by id; an empty status means all submissions.
std::optional<QList<NewsStore::Submission>> NewsStore::submissions(const QString& status) {
    reopenIfLost();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT id, status, received_at, name, kkal, fat, prot, carb FROM product_queue ") +
        QLatin1String(status.isEmpty() ? "" : "WHERE status = ? ") + QLatin1String("ORDER BY id"));
    // The placeholder exists only when a status is given, so the value is bound under the same
    // condition.
    if (!status.isEmpty()) q.addBindValue(status);
    if (!exec(q)) return std::nullopt;
    QList<Submission> out;
    while (q.next())
        out.append({q.value(0).toLongLong(),
                    q.value(1).toString(),
                    q.value(2).toString(),
                    {q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble(),
                     q.value(6).toDouble(), q.value(7).toDouble()}});
    return out;
}

// Returns 1 when the submission was updated, 0 when no row has this id and -1 when the database
// failed. The status text is stored as given.
int NewsStore::setSubmissionStatus(qint64 id, const QString& status) {
    reopenIfLost();
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE product_queue SET status = ? WHERE id = ?"));
    q.addBindValue(status);
    q.addBindValue(id);
    return exec(q) ? q.numRowsAffected() : -1;
}

std::optional<QList<NewsStore::Device>> NewsStore::devices() {
    reopenIfLost();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // The token settles the order of devices first seen in the same millisecond.
    q.prepare(QStringLiteral("SELECT token, first_seen, last_seen FROM devices ORDER BY first_seen, token"));
    if (!exec(q)) return std::nullopt;
    QList<Device> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

// The token is the primary key, so the result is 1 or 0 rows deleted, or -1 on failure.
int NewsStore::forgetDevice(const QString& token) {
    reopenIfLost();
    m_removeDevice->addBindValue(token);
    return exec(*m_removeDevice) ? m_removeDevice->numRowsAffected() : -1;
}
