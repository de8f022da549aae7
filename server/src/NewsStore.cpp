#include "NewsStore.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <cstdio>

namespace {
QAtomicInt connectionSerial;

// Types and statements that SQLite and PostgreSQL read alike.
const char* const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS news (position INTEGER PRIMARY KEY, title TEXT NOT NULL, "
    "text TEXT NOT NULL, image TEXT NOT NULL, width INTEGER NOT NULL, height INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS devices (token TEXT PRIMARY KEY, first_seen TEXT NOT NULL, "
    "last_seen TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS test_messages (token TEXT NOT NULL, received_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS product_queue (name TEXT NOT NULL, kkal DOUBLE PRECISION NOT NULL, "
    "fat DOUBLE PRECISION NOT NULL, prot DOUBLE PRECISION NOT NULL, carb DOUBLE PRECISION NOT NULL, "
    "received_at TEXT NOT NULL)",
};

QString stamp(const QDateTime& t) {
    return t.toUTC().toString(Qt::ISODateWithMs);
}
} // namespace

NewsStore::NewsStore()
    : m_connection(QStringLiteral("norvel-store-%1").arg(connectionSerial.fetchAndAddRelaxed(1))) {}

NewsStore::~NewsStore() {
    m_selectNews.reset();
    m_countNews.reset();
    m_insertNews.reset();
    m_upsertDevice.reset();
    m_removeDevice.reset();
    m_insertMessage.reset();
    m_insertProduct.reset();
    if (QSqlDatabase::contains(m_connection)) {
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
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (url.startsWith(QLatin1String("postgresql://")) ||
               url.startsWith(QLatin1String("postgres://"))) {
        const QUrl u(url, QUrl::StrictMode);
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
    if (!m_postgres) q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const char* statement : SCHEMA)
        if (!q.exec(QString::fromLatin1(statement))) return fail(q.lastError().text());
    if (!prepareAll()) return fail(database().lastError().text());
    return true;
}

bool NewsStore::prepareAll() {
    const QSqlDatabase db = database();
    auto prepare = [&](std::unique_ptr<QSqlQuery>& slot, const char* sql) {
        slot = std::make_unique<QSqlQuery>(db);
        slot->setForwardOnly(true);
        return slot->prepare(QString::fromLatin1(sql));
    };
    return prepare(m_selectNews, "SELECT position, title, text, image, width, height FROM news "
                                 "WHERE position >= ? ORDER BY position LIMIT ?") &&
           prepare(m_countNews, "SELECT COUNT(*) FROM news") &&
           prepare(
               m_insertNews,
               "INSERT INTO news (position, title, text, image, width, height) VALUES (?, ?, ?, ?, ?, ?)") &&
           prepare(m_upsertDevice, "INSERT INTO devices (token, first_seen, last_seen) VALUES (?, ?, ?) "
                                   "ON CONFLICT (token) DO UPDATE SET last_seen = excluded.last_seen") &&
           prepare(m_removeDevice, "DELETE FROM devices WHERE token = ?") &&
           prepare(m_insertMessage, "INSERT INTO test_messages (token, received_at) VALUES (?, ?)") &&
           prepare(m_insertProduct, "INSERT INTO product_queue (name, kkal, fat, prot, carb, received_at) "
                                    "VALUES (?, ?, ?, ?, ?, ?)");
}

bool NewsStore::exec(QSqlQuery& q) {
    if (q.exec()) return true;
    const QSqlError error = q.lastError();
    std::fprintf(stderr, "norvel-server: database: %s\n", qPrintable(error.text()));
    // A failed statement on PostgreSQL may mean a lost connection (a restarted server): the next
    // request opens it again. This one fails rather than risk running a write twice.
    m_reopen = m_postgres;
    return false;
}

void NewsStore::reopenIfLost() {
    if (!m_reopen) return;
    m_reopen = false;
    QSqlDatabase db = database();
    db.close();
    if (!db.open() || !prepareAll()) m_reopen = true;
}

int NewsStore::newsCount() {
    reopenIfLost();
    if (!m_countNews || !exec(*m_countNews) || !m_countNews->next()) return -1;
    const int n = m_countNews->value(0).toInt();
    m_countNews->finish();
    return n;
}

bool NewsStore::importNews(const QList<News>& items, QString* error) {
    m_cacheLoaded = false;
    QSqlDatabase db = database();
    if (!db.transaction()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    // Counted inside the transaction so two processes starting together do not both import.
    const int existing = newsCount();
    bool ok = existing == 0;
    for (qsizetype i = 0; ok && i < items.size(); ++i) {
        const News& n = items[i];
        m_insertNews->addBindValue(n.position);
        // A null QString binds as SQL NULL; an item without a body is an empty text.
        m_insertNews->addBindValue(n.title.isNull() ? QStringLiteral("") : n.title);
        m_insertNews->addBindValue(n.text.isNull() ? QStringLiteral("") : n.text);
        m_insertNews->addBindValue(n.image.isNull() ? QStringLiteral("") : n.image);
        m_insertNews->addBindValue(n.width);
        m_insertNews->addBindValue(n.height);
        ok = exec(*m_insertNews);
    }
    if (ok && db.commit()) return true;
    if (error) *error = existing > 0 ? QStringLiteral("the feed is not empty") : db.lastError().text();
    db.rollback();
    return false;
}

std::optional<QList<NewsStore::News>> NewsStore::news(int offset, int count) {
    if (m_cacheMs <= 0 || qint64(offset) + count > CACHED_POSITIONS) return query(offset, count);
    if (!m_cacheLoaded || m_cacheAge.hasExpired(m_cacheMs)) {
        auto rows = query(0, CACHED_POSITIONS);
        // A database that fails for a moment leaves the last good copy in service.
        if (!rows && !m_cacheLoaded) return std::nullopt;
        if (rows) m_cache = std::move(*rows);
        m_cacheLoaded = true;
        m_cacheAge.start();
    }
    auto it = std::lower_bound(m_cache.cbegin(), m_cache.cend(), offset,
                               [](const News& n, int position) { return n.position < position; });
    QList<News> rows;
    while (it != m_cache.cend() && rows.size() < count)
        rows.append(*it++);
    // Rows past the cached head may still exist.
    if (rows.size() < count && m_cache.size() == CACHED_POSITIONS) return query(offset, count);
    return rows;
}

std::optional<QList<NewsStore::News>> NewsStore::query(int offset, int count) {
    reopenIfLost();
    QSqlQuery& q = *m_selectNews;
    q.addBindValue(offset);
    q.addBindValue(count);
    if (!exec(q)) return std::nullopt;
    QList<News> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toInt(), q.value(5).toInt()});
    q.finish();
    return rows;
}

bool NewsStore::upsertDevice(const QString& token, const QDateTime& now) {
    reopenIfLost();
    m_upsertDevice->addBindValue(token);
    m_upsertDevice->addBindValue(stamp(now));
    m_upsertDevice->addBindValue(stamp(now));
    return exec(*m_upsertDevice);
}

bool NewsStore::removeDevice(const QString& token) {
    reopenIfLost();
    m_removeDevice->addBindValue(token);
    return exec(*m_removeDevice);
}

bool NewsStore::addTestMessage(const QString& token, const QDateTime& now) {
    reopenIfLost();
    m_insertMessage->addBindValue(token);
    m_insertMessage->addBindValue(stamp(now));
    return exec(*m_insertMessage);
}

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
