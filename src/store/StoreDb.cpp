#include "StoreDb.h"

#include "StoreAlerts.h"
#include "platform/Trace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
quint64 g_revisions = 1u << 30; // apart from LocalStore's, so a cached record never matches the other

const char* const SCHEMA = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                           "CREATE TABLE IF NOT EXISTS rows(list TEXT NOT NULL, pos INTEGER NOT NULL,"
                           " value TEXT NOT NULL, PRIMARY KEY(list, pos)) WITHOUT ROWID;"
                           "CREATE TABLE IF NOT EXISTS journal(name TEXT PRIMARY KEY, before TEXT NOT NULL,"
                           " after TEXT NOT NULL);";
// The rows of one day, found without reading the others: an index on each element's "date", named in
// the query (without statistics the planner walks the whole list instead).
#define NORVEL_DAY_OF_ROW "(CASE WHEN json_valid(value) THEN json_extract(value, '$.date') END)"
const char* const DAY_INDEX = "CREATE INDEX IF NOT EXISTS rows_day ON rows(list, " NORVEL_DAY_OF_ROW ")";
const char* const DAY_ROWS =
    "SELECT pos, value FROM rows INDEXED BY rows_day WHERE list=?1 AND " NORVEL_DAY_OF_ROW "=?2 ORDER BY pos";
#undef NORVEL_DAY_OF_ROW
// Each list's length, kept by the database itself as rows come and go, so that a list not in memory is
// not counted row by row at every start (thirty years are 109,500 rows).
const char* const SIZES =
    "DROP TRIGGER IF EXISTS rows_added; DROP TRIGGER IF EXISTS rows_taken; DROP TABLE IF EXISTS sizes;"
    "CREATE TABLE sizes(list TEXT PRIMARY KEY, n INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT INTO sizes(list, n) SELECT list, count(*) FROM rows GROUP BY list;"
    "CREATE TRIGGER rows_added AFTER INSERT ON rows BEGIN INSERT INTO sizes(list, n) VALUES(NEW.list, 1)"
    " ON CONFLICT(list) DO UPDATE SET n=n+1; END;"
    "CREATE TRIGGER rows_taken AFTER DELETE ON rows BEGIN UPDATE sizes SET n=n-1 WHERE list=OLD.list; END;";
const char* const JOURNAL_SCHEMA = "CREATE TABLE IF NOT EXISTS journal(name TEXT PRIMARY KEY,"
                                   " before TEXT NOT NULL, after TEXT NOT NULL)";

// The older document once it has been copied in: kept, under a name that says what it holds. Its
// backup keeps its name; beside this copy it is read only as part of it.
const QString OLDER_COPY = QStringLiteral("norvel.json.before-8.0");

// A full disk passes; a store that could not be opened because of it is opened again later.
bool passes(int err) {
    return err == ENOSPC || err == EDQUOT;
}

void syncDirOf(const QString& file) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString stamp() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr); }
    ~Stmt() { sqlite3_finalize(m_s); }
    bool ok() const { return m_s != nullptr; }
    Stmt& text(int i, const QByteArray& t) {
        sqlite3_bind_text(m_s, i, t.constData(), int(t.size()), SQLITE_STATIC);
        return *this;
    }
    Stmt& integer(int i, qint64 v) {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    // Runs a statement without rows, ready to run again.
    bool run() {
        if (!m_s) return false;
        const int rc = sqlite3_step(m_s);
        sqlite3_reset(m_s);
        return rc == SQLITE_DONE;
    }
    int step() { return m_s ? sqlite3_step(m_s) : SQLITE_ERROR; }
    QByteArray column(int i) const {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_s, i)),
                          sqlite3_column_bytes(m_s, i));
    }
    qint64 columnInt(int i) const { return sqlite3_column_int64(m_s, i); }
    sqlite3_stmt* stmt() const { return m_s; }

private:
    sqlite3_stmt* m_s = nullptr;
};

const std::vector<QByteArray> NO_ROWS;
} // namespace

struct StoreDb::Op {
    enum Kind { Update, Insert, DeleteRange, Shift } kind;
    qint64 pos = 0, to = 0; // Shift: rows at pos and after move by `to`
    QByteArray text;
};

struct StoreDb::Streamed {
    bool open = false;   // its transaction is open in the database
    bool failed = false; // a row did not go in
    int code = 0, err = 0;
    std::map<QString, qint64> next;                // the lists written so, and where the next row goes
    std::map<QString, std::optional<Head>> before; // the keys replaced, as they were
    std::unique_ptr<Stmt> insert;
};

StoreDb::StoreDb(LocalStore::ShapeCheck shape) : m_shape(std::move(shape)) {}
StoreDb::~StoreDb() {
    closeDb();
}

const std::vector<StoreDb::ListField>& StoreDb::listFields() {
    static const std::vector<ListField> f{
        {"pfctask", "products"}, {"pfctask", "pfc"}, {"game", "waterTasks"}};
    return f;
}

QString StoreDb::path() const {
    return m_dir + QStringLiteral("/norvel.db");
}

void StoreDb::closeDb() {
    // A statement still open somewhere must not keep the connection (and its file) alive for good.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool StoreDb::exec(const char* sql) {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool StoreDb::openDb() {
    closeDb();
    const QByteArray file = QFile::encodeName(path());
    const int rc =
        sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        m_sqlError = m_db ? sqlite3_extended_errcode(m_db) : rc;
        m_sysError = m_db ? sqlite3_system_errno(m_db) : errno;
        closeDb();
        return false;
    }
    // Each commit is on disk before it returns; a killed process loses no acknowledged write.
    if (exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL")) return true;
    m_sqlError = sqlite3_extended_errcode(m_db);
    m_sysError = sqlite3_system_errno(m_db);
    return false;
}

bool StoreDb::isDamage(int code) {
    // What the bytes themselves are to blame for; anything else (a file beside it that could not be
    // opened, a failed read, memory) may well pass on the next start.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
        return true;
    default:
        return false;
    }
}

bool StoreDb::load() {
    {
        Stmt v(m_db, "PRAGMA user_version");
        m_sqlError = 0;
        if (!v.ok() || v.step() != SQLITE_ROW) {
            m_sysError = sqlite3_system_errno(m_db);
            return m_sqlError = sqlite3_extended_errcode(m_db), false;
        }
        if (v.columnInt(0) != 1) return false;
    }
    std::map<QString, Head> heads;
    std::map<QString, List> lists;
    Stmt kv(m_db, "SELECT key, value FROM kv");
    int rc;
    while ((rc = kv.step()) == SQLITE_ROW) {
        Head h;
        h.value = LocalStore::parseText(kv.column(1));
        h.revision = ++g_revisions;
        heads[QString::fromUtf8(kv.column(0))] = std::move(h);
    }
    if (rc != SQLITE_DONE) return m_sqlError = sqlite3_extended_errcode(m_db), false;
    // The rows are read when their list is first asked for: a start that shows no diary reads none.
    for (const ListField& f : listFields())
        lists[listName(QLatin1String(f.key), QLatin1String(f.field))].loaded = false;
    m_heads = std::move(heads);
    m_lists = std::move(lists);
    loadJournal();
    return true;
}

void StoreDb::loadJournal() {
    m_journal.clear();
    Stmt j(m_db, "SELECT name, before, after FROM journal");
    if (!j.ok()) return; // a database made before the journal had none
    while (j.step() == SQLITE_ROW)
        m_journal[QString::fromUtf8(j.column(0))] = Journal{j.column(1), j.column(2), false};
}

bool StoreDb::openLater(int err) {
    // Read as it is, without the files the engine makes beside it (there is no room for them), and
    // opened for writing again at the next write.
    const QByteArray file = "file:" + QUrl::toPercentEncoding(path(), "/");
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        closeDb();
        const QByteArray uri = file + how;
        if (sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
                SQLITE_OK ||
            !load())
            continue;
        loadAllLists();
        closeDb();
        if (m_mustNotWrite) return false;
        m_reopen = true;
        m_lastError = storeErrorText(err);
        m_failing = true;
        Trace::line(QStringLiteral("store norvel: cannot open norvel.db for writing (") +
                    QString::fromLocal8Bit(std::strerror(err)) +
                    QStringLiteral("); read it, and it is opened again at the next write"));
        tellUnsaved(m_lastError, true);
        return true;
    }
    closeDb();
    return false;
}

void StoreDb::keepOlderCopy() {
    // The older document is never read again as the store: it keeps a name that says what it is.
    const QString src = m_dir + QStringLiteral("/norvel.json"), dst = m_dir + QLatin1Char('/') + OLDER_COPY;
    if (!QFileInfo::exists(src) || QFileInfo::exists(dst)) return;
    if (QFile::rename(src, dst)) {
        syncDirOf(dst);
        Trace::line(QStringLiteral("store norvel: norvel.json kept as ") + OLDER_COPY);
    }
}

void StoreDb::setAsideDb(const QString& why) {
    closeDb();
    const QString aside = path() + QStringLiteral(".corrupt-") + stamp();
    QStringList kept;
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (!QFileInfo::exists(path() + suffix)) continue;
        if (QFile::rename(path() + suffix, aside + suffix)) kept << QFileInfo(aside + suffix).fileName();
    }
    QFile::remove(path() + QStringLiteral("-shm"));
    if (QFileInfo::exists(path())) {
        m_mustNotWrite = true; // it could not be moved: writing now would replace it
        Trace::line(QStringLiteral("store norvel: unreadable database (") + why +
                    QStringLiteral(") could not be set aside; the store is not written this run"));
    } else {
        Trace::line(QStringLiteral("store norvel: unreadable database (") + why +
                    QStringLiteral(") set aside as ") + kept.join(QStringLiteral(", ")));
    }
    // Told once the older copy has been looked for: what is shown then is said in the same words.
    m_damaged = QStringLiteral("Не удалось прочитать дневник. Повреждённые файлы сохранены в папке ") +
                QDir::toNativeSeparators(m_dir) + QStringLiteral(": ") +
                (kept.isEmpty() ? QFileInfo(path()).fileName() : kept.join(QStringLiteral(", ")));
    if (m_mustNotWrite) {
        StoreAlerts::alert(m_damaged);
        m_damaged.clear();
    }
}

void StoreDb::leaveAlone(const QString& why, int err) {
    // Not damaged: it stays as it is, and nothing is written over it this run.
    closeDb();
    m_mustNotWrite = true;
    m_failing = true; // told here: a write that fails for it says nothing more
    Trace::line(QStringLiteral("store norvel: cannot open norvel.db (") + why +
                QStringLiteral("); not written this run"));
    StoreAlerts::alert(QStringLiteral("Не удалось открыть дневник (") + QDir::toNativeSeparators(path()) +
                       QStringLiteral(")") + (err ? QStringLiteral(": ") + storeErrorText(err) : QString()) +
                       QStringLiteral(". Файл оставлен как есть; изменения до перезапуска не сохранятся."));
}

void StoreDb::cannotOpen(const QString& why) {
    if (passes(m_sysError) && openLater(m_sysError)) return;
    leaveAlone(why, m_sysError);
}

void StoreDb::open(const QString& dir) {
    m_dir = dir;
    m_heads.clear();
    m_lists.clear();
    m_mustNotWrite = m_failing = m_needDb = m_migrating = m_reopen = false;
    m_depth = 0;
    m_touched.clear();
    m_work.clear();
    m_journal.clear();
    m_journalGone.clear();
    m_damaged.clear();
    m_sysError = 0;
    m_back = BackCursor();
    m_sizesKept = false;
    closeDb();
    if (!QFileInfo::exists(dir) && QDir().mkpath(dir)) Trace::line(QStringLiteral("store: made ") + dir);
    LocalStore::removeLeftovers(dir, QStringLiteral("norvel"));
    if (QFileInfo::exists(path())) {
        QFile probe(path());
        errno = 0;
        if (QFileInfo(path()).isDir() || !probe.open(QIODevice::ReadWrite))
            return leaveAlone(probe.errorString(), QFileInfo(path()).isDir() ? 0 : errno);
        probe.close();
        if (openDb()) {
            if (load()) {
                // A database made before the index gets it once; without it a day's read still works.
                if (!exec(DAY_INDEX))
                    Trace::line(QStringLiteral("store norvel: no day index (") +
                                QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(")"));
                keepSizes();
                return keepOlderCopy();
            }
            if (m_sqlError && !isDamage(m_sqlError))
                return cannotOpen(QString::fromUtf8(sqlite3_errmsg(m_db)));
            int version = -1;
            {
                // Finalised before the connection may be closed below, or closing it would fail.
                Stmt v(m_db, "PRAGMA user_version");
                if (v.ok() && v.step() == SQLITE_ROW) version = v.columnInt(0);
            }
            if (version == 0 && QFileInfo(path()).size() < 65536) {
                // A first copy that was killed before it committed: nothing of it counts.
                closeDb();
                for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                    QFile::remove(path() + suffix);
            } else {
                setAsideDb(QString::fromUtf8(sqlite3_errmsg(m_db)));
            }
        } else {
            const QString why =
                m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
            if (!isDamage(m_sqlError)) return cannotOpen(why);
            setAsideDb(why);
        }
        if (m_mustNotWrite) return;
    }
    migrate();
}

void StoreDb::migrate() {
    // The older JSON documents, read by their own rules; they are never written again. Once copied in
    // they keep a name of their own, read only when the database is lost.
    LocalStore legacy(QStringLiteral("norvel"));
    legacy.setShapeCheck(m_shape);
    const QString older = m_dir + QLatin1Char('/') + OLDER_COPY;
    const bool afterDamage = !m_damaged.isEmpty();
    // With the kept copy beside it, whatever is read here is from before the update.
    const bool olderCopy = QFileInfo::exists(older);
    if (olderCopy) legacy.setFiles(older, m_dir + QStringLiteral("/norvel.json.bak"));
    legacy.open(m_dir);
    const QJsonObject image = legacy.image();
    if (afterDamage || (olderCopy && !image.isEmpty())) {
        QString told = std::exchange(m_damaged, QString());
        if (told.isEmpty())
            told = QStringLiteral("Не удалось найти дневник (") + QDir::toNativeSeparators(path()) +
                   QStringLiteral(")");
        if (!image.isEmpty()) {
            const QString from = legacy.loadedFrom();
            told += QStringLiteral(". Показаны данные из копии, сделанной до обновления приложения, от ") +
                    QFileInfo(from).lastModified().toString(QStringLiteral("dd.MM.yyyy")) +
                    QStringLiteral(" (") + QFileInfo(from).fileName() +
                    QStringLiteral("): записей, сделанных после обновления, в ней нет.");
            Trace::line(QStringLiteral("store norvel: shows the copy from before the update, ") +
                        QFileInfo(from).fileName());
        }
        StoreAlerts::alert(told);
    }
    for (auto it = image.constBegin(); it != image.constEnd(); ++it)
        putImage(it.key(), it.value());
    if (legacy.readOnly()) {
        // An older document that could not be opened must not be hidden behind a new, empty store.
        m_mustNotWrite = true;
        return;
    }
    // Copied at once when there is something to copy; a first start writes nothing until it changes.
    m_needDb = true;
    m_migrating = !image.isEmpty();
    if (m_migrating) flush();
}

bool StoreDb::isSplit(const QString& key) {
    for (const ListField& f : listFields())
        if (key == QLatin1String(f.key)) return true;
    return false;
}

// A split key's kv text keeps each of its lists as [] in its place: the rows hold the elements.
void StoreDb::putImage(const QString& key, const QJsonValue& value) {
    Head& h = m_heads[key];
    h.whole = QJsonValue(QJsonValue::Undefined);
    h.revision = ++g_revisions;
    h.dirty = true;
    h.value = value;
    if (!isSplit(key)) return;
    QJsonObject head = value.toObject();
    for (const ListField& f : listFields()) {
        if (key != QLatin1String(f.key)) continue;
        List& l = m_lists[listName(key, QLatin1String(f.field))];
        l = List();
        l.rewrite = true;
        const auto it = head.find(QLatin1String(f.field));
        if (!value.isObject() || it == head.end() || !it->isArray()) continue;
        for (const QJsonValue& e : it->toArray()) {
            l.pos.push_back(qint64(l.text.size()));
            l.text.push_back(LocalStore::serialize(e));
        }
        *it = QJsonArray();
    }
    if (value.isObject()) h.value = head;
}

QJsonValue StoreDb::head(const QString& key) const {
    const auto it = m_heads.find(key);
    return it == m_heads.end() ? QJsonValue(QJsonValue::Undefined) : it->second.value;
}

QJsonValue StoreDb::value(const QString& key) const {
    const auto it = m_heads.find(key);
    if (it == m_heads.end()) return QJsonValue(QJsonValue::Undefined);
    const Head& h = it->second;
    if (!h.value.isObject() || !isSplit(key)) return h.value;
    if (h.whole.isUndefined()) {
        QJsonObject o = h.value.toObject();
        for (const ListField& f : listFields()) {
            if (key != QLatin1String(f.key) || !o.value(QLatin1String(f.field)).isArray()) continue;
            QJsonArray a;
            for (const QByteArray& t : rows(key, QLatin1String(f.field)))
                a.append(LocalStore::parseText(t));
            o.insert(QLatin1String(f.field), a);
        }
        h.whole = o;
    }
    return h.whole;
}

QStringList StoreDb::keys() const {
    QStringList out;
    for (const auto& [k, h] : m_heads)
        out << k;
    return out;
}

quint64 StoreDb::revision(const QString& key) const {
    const auto it = m_heads.find(key);
    return it == m_heads.end() ? 0 : it->second.revision;
}

StoreDb::List& StoreDb::list(const QString& name) const {
    List& l = m_lists[name];
    if (l.loaded) return l;
    l.loaded = true;
    if (!m_db) return l;
    Stmt rows(m_db, "SELECT pos, value FROM rows WHERE list=?1 ORDER BY pos");
    const QByteArray n = name.toUtf8();
    rows.text(1, n);
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        l.pos.push_back(rows.columnInt(0));
        l.text.push_back(rows.column(1));
    }
    if (rc != SQLITE_DONE) {
        cannotRead(name);
        return l;
    }
    // Row changes made while the list was not read are not on disk yet (the change is open, or its
    // write failed and was rolled back): the image gets them as the disk will.
    for (const Work* work : {m_inFlight, &m_work})
        if (work)
            for (const auto& [listName, ops] : *work)
                if (listName == n) applyOps(l, ops);
    return l;
}

void StoreDb::cannotRead(const QString& name) const {
    // What could not be read must not be written over as if it were empty.
    const_cast<StoreDb*>(this)->m_mustNotWrite = true;
    const_cast<StoreDb*>(this)->m_failing = true; // told here, once
    Trace::line(QStringLiteral("store norvel: cannot read ") + name + QStringLiteral(" (") +
                QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral("); not written this run"));
    StoreAlerts::alert(QStringLiteral("Не удалось прочитать дневник (") + QDir::toNativeSeparators(path()) +
                       QStringLiteral("). Файл оставлен как есть; изменения до перезапуска не сохранятся."));
}

bool StoreDb::changesWaitFor(const QString& name) const {
    const QByteArray n = name.toUtf8();
    for (const Work* work : {m_inFlight, &m_work})
        if (work)
            for (const auto& w : *work)
                if (w.first == n) return true;
    return false;
}

const StoreDb::List* StoreDb::unread(const QString& name) const {
    const auto it = m_lists.find(name);
    if (!m_db || it == m_lists.end() || it->second.loaded) return nullptr;
    if (changesWaitFor(name)) {
        // The database does not hold them yet: from here on the image answers.
        list(name);
        return nullptr;
    }
    return &it->second;
}

std::optional<qsizetype> StoreDb::sizeOf(const QString& name) const {
    const List* l = unread(name);
    if (!l) return std::nullopt;
    if (l->size >= 0) return l->size;
    const QByteArray nameText = name.toUtf8();
    if (m_sizesKept) {
        Stmt kept(m_db, "SELECT n FROM sizes WHERE list=?1");
        kept.text(1, nameText);
        const int rc = kept.step();
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) // no row: no row was ever added
            return m_lists[name].size = rc == SQLITE_ROW ? qsizetype(kept.columnInt(0)) : 0;
    }
    // Counted on the day index: a fraction of the table's pages.
    Stmt n(m_db, "SELECT count(*) FROM rows INDEXED BY rows_day WHERE list=?1");
    n.text(1, nameText);
    if (n.step() != SQLITE_ROW) return std::nullopt;
    return m_lists[name].size = qsizetype(n.columnInt(0));
}

bool StoreDb::eachRow(const QString& key, const QString& field,
                      const std::function<void(const QByteArray&)>& each) const {
    if (!isSplit(key)) return true;
    const QString name = listName(key, field);
    if (!unread(name)) {
        for (const QByteArray& t : list(name).text)
            each(t);
        return true;
    }
    Stmt rows(m_db, "SELECT value FROM rows WHERE list=?1 ORDER BY pos");
    const QByteArray n = name.toUtf8();
    rows.text(1, n);
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW)
        each(rows.column(0));
    if (rc == SQLITE_DONE) return true;
    cannotRead(name);
    return false;
}

void StoreDb::keepSizes() {
    {
        Stmt has(m_db, "SELECT count(*) FROM sqlite_master WHERE (type='table' AND name='sizes') OR"
                       " (type='trigger' AND name IN ('rows_added', 'rows_taken'))");
        m_sizesKept = has.step() == SQLITE_ROW && has.columnInt(0) == 3;
    }
    if (m_sizesKept) return;
    // A database made before the lengths were kept gets them once, all together or not at all; without
    // them a list is counted.
    m_sizesKept = exec("BEGIN IMMEDIATE") && exec(SIZES) && exec("COMMIT");
    if (m_sizesKept) return;
    Trace::line(QStringLiteral("store norvel: list lengths not kept (") +
                QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(")"));
    exec("ROLLBACK");
}

void StoreDb::loadAllLists() {
    for (const ListField& f : listFields())
        list(listName(QLatin1String(f.key), QLatin1String(f.field)));
}

const std::vector<QByteArray>& StoreDb::rows(const QString& key, const QString& field) const {
    if (!isSplit(key)) return NO_ROWS;
    return list(listName(key, field)).text;
}

std::optional<std::vector<QByteArray>> StoreDb::rowsOfDay(const QString& key, const QString& field,
                                                          const QString& day) const {
    const auto placed = placedRowsOfDay(key, field, day);
    if (!placed) return std::nullopt;
    std::vector<QByteArray> out;
    out.reserve(placed->size());
    for (const auto& [pos, text] : *placed)
        out.push_back(text);
    return out;
}

std::optional<std::vector<std::pair<qint64, QByteArray>>>
StoreDb::placedRowsOfDay(const QString& key, const QString& field, const QString& day) const {
    const QString listName = StoreDb::listName(key, field);
    if (!isSplit(key) || !unread(listName)) return std::nullopt;
    Stmt rows(m_db, DAY_ROWS);
    const QByteArray name = listName.toUtf8(), d = day.toUtf8();
    rows.text(1, name).text(2, d);
    std::vector<std::pair<qint64, QByteArray>> out;
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW)
        out.emplace_back(rows.columnInt(0), rows.column(1));
    if (rc != SQLITE_DONE) return std::nullopt; // the whole list's read has the say on what is wrong
    return out;
}

std::optional<qsizetype> StoreDb::indexOfRow(const QString& key, const QString& field, qint64 pos) const {
    const QString name = listName(key, field);
    const auto size = isSplit(key) ? sizeOf(name) : std::nullopt;
    if (!size) return std::nullopt;
    // Counted from the end: the rows a change looks for are the newest.
    Stmt after(m_db, "SELECT count(*) FROM rows WHERE list=?1 AND pos>=?2");
    const QByteArray n = name.toUtf8();
    after.text(1, n).integer(2, pos);
    if (after.step() != SQLITE_ROW) return std::nullopt;
    return *size - qsizetype(after.columnInt(0));
}

std::optional<qsizetype> StoreDb::rowCount(const QString& key, const QString& field) const {
    const QString name = listName(key, field);
    const auto size = isSplit(key) ? sizeOf(name) : std::nullopt;
    // The usual next step reads the last rows: from there without counting again.
    if (size) m_back = BackCursor{name, *size, std::numeric_limits<qint64>::max()};
    return size;
}

std::optional<std::vector<QByteArray>> StoreDb::rowsBefore(const QString& key, const QString& field,
                                                           qsizetype end, qsizetype count) const {
    const QString listName = StoreDb::listName(key, field);
    const auto size = isSplit(key) ? sizeOf(listName) : std::nullopt;
    if (!size) return std::nullopt;
    const QByteArray name = listName.toUtf8();
    std::vector<QByteArray> out;
    end = std::min(end, *size);
    if (count <= 0 || end <= 0) return out;
    const bool goesOn = m_back.list == listName && m_back.index == end;
    Stmt rows(m_db, goesOn
                        ? "SELECT pos, value FROM rows WHERE list=?1 AND pos<?2 ORDER BY pos DESC LIMIT ?3"
                        : "SELECT pos, value FROM rows WHERE list=?1 ORDER BY pos DESC LIMIT ?3 OFFSET ?2");
    rows.text(1, name).integer(2, goesOn ? m_back.pos : *size - end).integer(3, std::min(count, end));
    int rc;
    qint64 last = 0;
    while ((rc = rows.step()) == SQLITE_ROW) {
        last = rows.columnInt(0);
        out.push_back(rows.column(1));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    m_back = out.empty() ? BackCursor() : BackCursor{listName, end - qsizetype(out.size()), last};
    return out;
}

bool StoreDb::dirty() const {
    if (m_needDb) return !m_heads.empty() || !m_journal.empty();
    if (!m_journalGone.empty()) return true;
    for (const auto& [k, j] : m_journal)
        if (j.dirty) return true;
    for (const auto& [k, h] : m_heads)
        if (h.dirty) return true;
    for (const auto& [k, l] : m_lists)
        if (l.rewrite) return true;
    return false;
}

bool StoreDb::set(const QString& key, const QJsonValue& value) {
    bool listsOk = value.isObject();
    for (const ListField& f : listFields())
        if (key == QLatin1String(f.key) && !value.toObject().value(QLatin1String(f.field)).isArray())
            listsOk = false;
    if (!isSplit(key) || !listsOk) {
        putImage(key, value);
        std::vector<QString> touched;
        for (const ListField& f : listFields())
            if (key == QLatin1String(f.key)) touched.push_back(listName(key, QLatin1String(f.field)));
        if (m_depth > 0) {
            m_touched.insert(m_touched.end(), touched.begin(), touched.end());
            return true;
        }
        return write(touched, [] { return true; });
    }
    // A list changes by the elements that differ from the ones before; the rest stay as rows.
    QJsonObject head = value.toObject();
    std::vector<Splice> splices;
    for (const ListField& f : listFields()) {
        if (key != QLatin1String(f.key)) continue;
        const QJsonArray a = head.take(QLatin1String(f.field)).toArray();
        std::vector<QByteArray> now;
        now.reserve(size_t(a.size()));
        for (const QJsonValue& e : a)
            now.push_back(LocalStore::serialize(e));
        const std::vector<QByteArray>& was = rows(key, QLatin1String(f.field));
        size_t p = 0;
        while (p < was.size() && p < now.size() && was[p] == now[p])
            ++p;
        size_t q = 0;
        while (q < was.size() - p && q < now.size() - p && was[was.size() - 1 - q] == now[now.size() - 1 - q])
            ++q;
        Splice s;
        s.field = QLatin1String(f.field);
        s.at = qsizetype(p);
        s.removed = qsizetype(was.size() - p - q);
        s.inserted.assign(now.begin() + qsizetype(p), now.end() - qsizetype(q));
        splices.push_back(std::move(s));
    }
    return setSpliced(key, head, std::move(splices));
}

std::vector<StoreDb::Op> StoreDb::applySplice(List& l, Splice& s) {
    std::vector<Op> ops;
    const qsizetype n = qsizetype(l.text.size());
    s.at = std::clamp<qsizetype>(s.at, 0, n);
    s.removed = std::clamp<qsizetype>(s.removed, 0, n - s.at);
    const qsizetype k = qsizetype(s.inserted.size());
    const qsizetype same = std::min(s.removed, k);
    for (qsizetype i = 0; i < same; ++i) {
        l.text[size_t(s.at + i)] = s.inserted[size_t(i)];
        ops.push_back({Op::Update, l.pos[size_t(s.at + i)], 0, s.inserted[size_t(i)]});
    }
    if (s.removed > k) {
        const auto from = size_t(s.at + k), to = size_t(s.at + s.removed);
        ops.push_back({Op::DeleteRange, l.pos[from], l.pos[to - 1], {}});
        l.pos.erase(l.pos.begin() + qsizetype(from), l.pos.begin() + qsizetype(to));
        l.text.erase(l.text.begin() + qsizetype(from), l.text.begin() + qsizetype(to));
    } else if (k > s.removed) {
        const qsizetype where = s.at + s.removed; // new rows go before this element
        const qsizetype more = k - s.removed;
        const qint64 lo = where > 0 ? l.pos[size_t(where - 1)] : -1;
        // At the end there is always room; in the middle the rows after make room when there is none.
        const qint64 hi = where < n ? l.pos[size_t(where)] : 0;
        if (where < n && hi - lo - 1 < more) {
            const qint64 shift = more - (hi - lo - 1);
            ops.push_back({Op::Shift, hi, shift, {}});
            for (size_t i = size_t(where); i < l.pos.size(); ++i)
                l.pos[i] += shift;
        }
        std::vector<qint64> newPos;
        for (qsizetype i = 0; i < more; ++i) {
            newPos.push_back(lo + 1 + i);
            ops.push_back({Op::Insert, lo + 1 + i, 0, s.inserted[size_t(same + i)]});
        }
        l.pos.insert(l.pos.begin() + where, newPos.begin(), newPos.end());
        l.text.insert(l.text.begin() + where, s.inserted.begin() + same, s.inserted.end());
    }
    return ops;
}

void StoreDb::applyOps(List& l, const std::vector<Op>& ops) {
    for (const Op& op : ops) {
        const auto at = std::lower_bound(l.pos.begin(), l.pos.end(), op.pos);
        const qsizetype i = at - l.pos.begin();
        switch (op.kind) {
        case Op::Update:
            if (at != l.pos.end() && *at == op.pos) l.text[size_t(i)] = op.text;
            break;
        case Op::Insert:
            l.pos.insert(at, op.pos);
            l.text.insert(l.text.begin() + i, op.text);
            break;
        case Op::DeleteRange: {
            const qsizetype j = std::upper_bound(l.pos.begin(), l.pos.end(), op.to) - l.pos.begin();
            if (j <= i) break;
            l.pos.erase(at, l.pos.begin() + j);
            l.text.erase(l.text.begin() + i, l.text.begin() + j);
            break;
        }
        case Op::Shift:
            for (auto p = at; p != l.pos.end(); ++p)
                *p += op.to;
            break;
        }
    }
}

std::optional<std::vector<StoreDb::Op>> StoreDb::spliceUnread(const QString& name, Splice& s) {
    if (!writesRows()) return std::nullopt;
    const auto size = sizeOf(name);
    if (!size) return std::nullopt;
    s.at = std::clamp<qsizetype>(s.at, 0, *size);
    s.removed = std::clamp<qsizetype>(s.removed, 0, *size - s.at);
    // The rows around the change (one before it, the removed ones, one after) stand for the list: the
    // same row changes come out as from the whole of it.
    const qsizetype from = std::max<qsizetype>(0, s.at - 1), to = std::min(*size - 1, s.at + s.removed);
    List around;
    if (to >= from) {
        Stmt p(m_db, "SELECT pos FROM rows WHERE list=?1 ORDER BY pos DESC LIMIT ?2 OFFSET ?3");
        const QByteArray n = name.toUtf8();
        p.text(1, n).integer(2, to - from + 1).integer(3, *size - 1 - to);
        int rc;
        while ((rc = p.step()) == SQLITE_ROW)
            around.pos.push_back(p.columnInt(0));
        if (rc != SQLITE_DONE || qsizetype(around.pos.size()) != to - from + 1) return std::nullopt;
        std::reverse(around.pos.begin(), around.pos.end());
        around.text.resize(around.pos.size());
    }
    Splice local = s;
    local.at = s.at - from;
    std::vector<Op> ops = applySplice(around, local);
    m_lists[name].size += qsizetype(s.inserted.size()) - s.removed;
    return ops;
}

std::optional<std::vector<StoreDb::Op>> StoreDb::appendUnread(const QString& name, const Splice& s) {
    const auto it = m_lists.find(name);
    if (it == m_lists.end() || it->second.loaded || !writesRows()) return std::nullopt;
    // After the last row, as the open change leaves it; the length is not counted for it.
    Stmt last(m_db, "SELECT max(pos) FROM rows WHERE list=?1");
    const QByteArray n = name.toUtf8();
    last.text(1, n);
    if (last.step() != SQLITE_ROW) return std::nullopt;
    qint64 pos = sqlite3_column_type(last.stmt(), 0) == SQLITE_NULL ? -1 : last.columnInt(0);
    for (const auto& [list, ops] : m_work) {
        if (list != n) continue;
        for (const Op& op : ops) {
            if (op.kind == Op::Insert) pos = std::max(pos, op.pos);
            if (op.kind == Op::Shift && pos >= op.pos) pos += op.to;
        }
    }
    std::vector<Op> ops;
    for (const QByteArray& t : s.inserted)
        ops.push_back({Op::Insert, ++pos, 0, t});
    if (it->second.size >= 0) it->second.size += qsizetype(s.inserted.size());
    return ops;
}

bool StoreDb::setSpliced(const QString& key, const QJsonObject& head, std::vector<Splice> splices) {
    Head& h = m_heads[key];
    QJsonObject withPlaces = head;
    for (const Splice& sp : splices)
        withPlaces.insert(sp.field, QJsonArray());
    h.value = withPlaces;
    h.whole = QJsonValue(QJsonValue::Undefined);
    h.revision = ++g_revisions;
    h.dirty = true;
    std::vector<QString> touched;
    const bool open = m_depth > 0;
    for (Splice& s : splices) {
        const QString name = listName(key, s.field);
        touched.push_back(name);
        std::optional<std::vector<Op>> ops;
        // An add at the end needs only the last position, also after other changes of the list.
        if (s.at == END && s.removed == 0) ops = appendUnread(name, s);
        if (!ops && unread(name)) ops = spliceUnread(name, s);
        if (!ops) ops = applySplice(list(name), s);
        // Kept with the change at once, so a later splice of the same list sees it.
        if (!m_lists[name].rewrite) m_work.emplace_back(name.toUtf8(), std::move(*ops));
    }
    if (open) {
        m_touched.insert(m_touched.end(), touched.begin(), touched.end());
        return true;
    }
    return writeWork(touched, std::exchange(m_work, {}));
}

bool StoreDb::writeWork(const std::vector<QString>& lists, const Work& work) {
    m_inFlight = &work;
    const bool ok = write(lists, [&] { return runOps(work); });
    m_inFlight = nullptr;
    return ok;
}

void StoreDb::replaceHead(const QString& key, const QJsonObject& head) {
    if (!isSplit(key)) return void(set(key, head));
    if (!m_streamed) m_streamed = std::make_unique<Streamed>();
    Streamed& st = *m_streamed;
    const auto was = m_heads.find(key);
    if (!st.before.count(key))
        st.before[key] = was == m_heads.end() ? std::nullopt : std::optional<Head>(was->second);
    struct stat now {};
    if (!st.open && m_depth > 0 && m_db && !m_needDb && !m_reopen && !m_mustNotWrite &&
        ::stat(QFile::encodeName(path()).constData(), &now) == 0 && exec("BEGIN IMMEDIATE")) {
        st.open = true;
        st.insert = std::make_unique<Stmt>(m_db, "INSERT INTO rows(list, pos, value) VALUES(?1, ?2, ?3)");
    }
    QJsonObject withPlaces = head;
    std::vector<QString> names;
    for (const ListField& f : listFields()) {
        if (key != QLatin1String(f.key)) continue;
        withPlaces.insert(QLatin1String(f.field), QJsonArray());
        names.push_back(listName(key, QLatin1String(f.field)));
    }
    Head& h = m_heads[key];
    h.value = withPlaces;
    h.whole = QJsonValue(QJsonValue::Undefined);
    h.revision = ++g_revisions;
    h.dirty = true;
    for (const QString& name : names) {
        const QByteArray n = name.toUtf8();
        // The rows written here replace whatever the transaction did to the list before.
        std::erase_if(m_work, [&](const auto& w) { return w.first == n; });
        m_touched.push_back(name);
        List& l = m_lists[name];
        l = List();
        if (!st.open) {
            l.rewrite = true;
            st.next.erase(name);
            continue;
        }
        l.loaded = false;
        st.next[name] = 0;
        Stmt del(m_db, "DELETE FROM rows WHERE list=?1");
        if (!st.failed && !del.text(1, n).run()) {
            st.failed = true;
            st.code = sqlite3_extended_errcode(m_db);
            st.err = sqlite3_system_errno(m_db);
        }
    }
}

void StoreDb::appendRow(const QString& key, const QString& field, const QByteArray& text) {
    const QString name = listName(key, field);
    Streamed* st = m_streamed.get();
    const auto next = st && st->open ? st->next.find(name) : decltype(st->next)::iterator();
    if (!st || !st->open || next == st->next.end()) {
        List& l = list(name);
        l.pos.push_back(l.pos.empty() ? 0 : l.pos.back() + 1);
        l.text.push_back(text);
        l.rewrite = true;
        return;
    }
    const qint64 pos = next->second++;
    if (!st->failed && !st->insert->text(1, name.toUtf8()).integer(2, pos).text(3, text).run()) {
        st->failed = true;
        st->code = sqlite3_extended_errcode(m_db);
        st->err = sqlite3_system_errno(m_db);
    }
    List& l = m_lists[name];
    if (!l.loaded) return;
    l.pos.push_back(pos);
    l.text.push_back(text);
}

void StoreDb::endStream(bool failedCommit) {
    const std::unique_ptr<Streamed> st = std::move(m_streamed);
    if (!st || !st->open) return;
    st->insert.reset();
    if (!failedCommit) return;
    if (!st->failed) {
        // Read back before the rollback: the image keeps the change, as after any failed write.
        for (const auto& [name, next] : st->next)
            list(name).rewrite = true;
    } else {
        // The rows that went in are not the list: the keys go back to what the disk holds.
        for (const auto& [key, h] : st->before) {
            if (!h) {
                m_heads.erase(key);
                continue;
            }
            m_heads[key] = *h;
            m_heads[key].revision = ++g_revisions;
        }
        for (const auto& [name, next] : st->next) {
            m_lists[name] = List();
            m_lists[name].loaded = false;
        }
    }
    exec("ROLLBACK");
}

void StoreDb::begin() {
    ++m_depth;
}

bool StoreDb::commit() {
    if (m_depth == 0 || --m_depth > 0) return true;
    const std::vector<QString> touched = std::exchange(m_touched, {});
    const Work work = std::exchange(m_work, {});
    if (!dirty()) return true;
    const bool ok = writeWork(touched, work);
    endStream(!ok); // whichever way the write left, nothing of the transaction stays open
    return ok;
}

void StoreDb::setJournal(const QString& name, QByteArray before, QByteArray after) {
    m_journal[name] = Journal{std::move(before), std::move(after), true};
    std::erase(m_journalGone, name);
}

bool StoreDb::clearJournal(const QString& name) {
    if (m_journal.erase(name) == 0) return true;
    m_journalGone.push_back(name);
    if (m_depth > 0 || !m_db) return true; // goes with the next commit
    return write({}, [] { return true; });
}

bool StoreDb::runOps(const std::vector<std::pair<QByteArray, std::vector<Op>>>& work) {
    Stmt upd(m_db, "UPDATE rows SET value=?3 WHERE list=?1 AND pos=?2");
    Stmt ins(m_db, "INSERT INTO rows(list, pos, value) VALUES(?1, ?2, ?3)");
    Stmt del(m_db, "DELETE FROM rows WHERE list=?1 AND pos BETWEEN ?2 AND ?3");
    // Moved through negative positions so that no two rows meet on the way.
    Stmt out(m_db, "UPDATE rows SET pos=-(pos+?2)-1 WHERE list=?1 AND pos>=?3");
    Stmt back(m_db, "UPDATE rows SET pos=-pos-1 WHERE list=?1 AND pos<0");
    for (const auto& [name, ops] : work) {
        // A list to be written whole makes its row changes moot.
        if (m_lists[QString::fromUtf8(name)].rewrite) continue;
        for (const Op& op : ops) {
            bool ok = false;
            switch (op.kind) {
            case Op::Update:
                ok =
                    upd.text(1, name).integer(2, op.pos).text(3, op.text).run() && sqlite3_changes(m_db) == 1;
                break;
            case Op::Insert:
                ok = ins.text(1, name).integer(2, op.pos).text(3, op.text).run();
                break;
            case Op::DeleteRange:
                ok = del.text(1, name).integer(2, op.pos).integer(3, op.to).run();
                break;
            case Op::Shift:
                ok = out.text(1, name).integer(2, op.to).integer(3, op.pos).run() && back.text(1, name).run();
                break;
            }
            if (!ok) return false;
        }
    }
    return true;
}

bool StoreDb::putHead(const QString& key, const Head& h) {
    Stmt put(m_db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
    return put.text(1, key.toUtf8()).text(2, LocalStore::serialize(h.value)).run();
}

bool StoreDb::rewriteList(const QString& name, List& l) {
    const QByteArray n = name.toUtf8();
    Stmt del(m_db, "DELETE FROM rows WHERE list=?1");
    if (!del.text(1, n).run()) return false;
    Stmt ins(m_db, "INSERT INTO rows(list, pos, value) VALUES(?1, ?2, ?3)");
    for (size_t i = 0; i < l.text.size(); ++i) {
        l.pos[i] = qint64(i);
        if (!ins.text(1, n).integer(2, qint64(i)).text(3, l.text[i]).run()) return false;
    }
    return true;
}

bool StoreDb::failed(const QString& why, int err) {
    Trace::line(QStringLiteral("SetData error: ") + why + QStringLiteral(" (") +
                QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(")"));
    m_lastError = storeErrorText(err);
    // A store that is not written this run promises no later save.
    if (!m_failing) tellUnsaved(m_lastError, !m_mustNotWrite);
    m_failing = true;
    return false;
}

bool StoreDb::write(const std::vector<QString>& lists, const std::function<bool()>& changes) {
    if (m_mustNotWrite) {
        endStream(true);
        return failed(QStringLiteral("the database could not be opened"), EACCES);
    }
    const bool streamed = m_streamed && m_streamed->open;
    auto sqlFailed = [&](int rcFallback) {
        const int lastErrno = errno; // SQLite does not keep it for every failed call
        int code = m_db ? sqlite3_extended_errcode(m_db) : rcFallback;
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
        int err = m_db ? sqlite3_system_errno(m_db) : 0;
        if (m_streamed && m_streamed->failed) code = m_streamed->code, err = m_streamed->err;
        endStream(true);
        if (!err) err = lastErrno;
        if ((code & 0xff) == SQLITE_FULL)
            err = ENOSPC;
        else if ((code & 0xff) == SQLITE_READONLY && !err)
            err = EROFS;
        if (m_db) exec("ROLLBACK");
        for (const QString& l : lists) {
            // A list changed by its rows alone is read now, as it is on disk, with the change applied.
            if (!m_lists[l].loaded && changesWaitFor(l)) list(l);
            if (m_lists[l].loaded) m_lists[l].rewrite = true; // one left unread is as the disk has it
        }
        return failed(why, err);
    };
    if (m_db) {
        // The folder was removed or replaced under the open database: its writes would go nowhere.
        struct stat now {};
        if (::stat(QFile::encodeName(path()).constData(), &now) != 0) {
            const int err = errno;
            endStream(true);
            loadAllLists(); // still readable through the open handle; the next database gets them all
            closeDb();
            m_needDb = true;
            for (const QString& l : lists)
                m_lists[l].rewrite = true;
            return failed(QStringLiteral("norvel.db is gone"), err);
        }
    }
    auto openFailed = [&](int err) {
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
        for (const QString& l : lists)
            list(l).rewrite = true;
        closeDb();
        return failed(why, err);
    };
    if (m_reopen && !m_db) {
        // Opened at last: the image holds everything the run changed, and this write takes it all.
        errno = 0;
        if (!openDb()) return openFailed(m_sysError ? m_sysError : (errno ? errno : EIO));
        m_reopen = false;
        Trace::line(QStringLiteral("store norvel: norvel.db opened for writing"));
    }
    if (m_needDb) loadAllLists();
    if (m_needDb && !m_db) {
        if (QFileInfo::exists(path())) QFile::remove(path()); // an empty first copy of an earlier try
        QFile::remove(path() + QStringLiteral("-wal"));
        QFile::remove(path() + QStringLiteral("-shm"));
        errno = 0;
        if (!openDb() || !exec(SCHEMA) || !exec(DAY_INDEX)) return openFailed(errno ? errno : EACCES);
    }
    if (streamed ? m_streamed->failed : !exec("BEGIN IMMEDIATE")) return sqlFailed(SQLITE_ERROR);
    if (m_needDb) {
        // The first write copies the whole image: the older documents' content and this change.
        if (!exec("DELETE FROM kv") || !exec("DELETE FROM rows") || !exec("PRAGMA user_version=1"))
            return sqlFailed(SQLITE_ERROR);
        for (auto& [k, h] : m_heads)
            h.dirty = true;
        for (auto& [k, l] : m_lists)
            l.rewrite = true;
    } else if (!changes()) {
        return sqlFailed(SQLITE_ERROR);
    }
    for (auto& [k, h] : m_heads)
        if (h.dirty && !putHead(k, h)) return sqlFailed(SQLITE_ERROR);
    for (auto& [k, l] : m_lists)
        if (l.rewrite && !rewriteList(k, l)) return sqlFailed(SQLITE_ERROR);
    // A new database counts its lists once they are in, rather than a row at a time as they go in.
    const bool countsNow = m_needDb && !m_sizesKept;
    if (countsNow && !(exec("SAVEPOINT sizes") && exec(SIZES) && exec("RELEASE sizes"))) {
        // Not kept is better than half kept: without them a list is counted.
        Trace::line(QStringLiteral("store norvel: list lengths not kept (") +
                    QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(")"));
        exec("ROLLBACK TO sizes");
        exec("RELEASE sizes");
    }
    if (!writeJournal()) return sqlFailed(SQLITE_ERROR);
    if (!exec("COMMIT")) return sqlFailed(SQLITE_ERROR);
    if (countsNow) keepSizes(); // kept if the table came with the commit
    endStream(false);
    for (auto& [k, h] : m_heads)
        h.dirty = false;
    for (auto& [k, l] : m_lists)
        l.rewrite = false;
    for (auto& [k, j] : m_journal)
        j.dirty = false;
    m_journalGone.clear();
    m_back = BackCursor(); // the rows may have moved
    // The older documents get their new names at the next start, when the database has been read.
    if (m_needDb && m_migrating)
        Trace::line(
            QStringLiteral("store norvel: copied from norvel.json into norvel.db; norvel.json is kept"));
    m_needDb = m_migrating = false;
    m_failing = false;
    return true;
}

bool StoreDb::writeJournal() {
    bool any = m_needDb ? !m_journal.empty() : !m_journalGone.empty();
    for (const auto& [k, j] : m_journal)
        any = any || j.dirty;
    if (!any) return true;
    if (!exec(JOURNAL_SCHEMA)) return false;
    Stmt del(m_db, "DELETE FROM journal WHERE name=?1");
    for (const QString& name : m_journalGone)
        if (!del.text(1, name.toUtf8()).run()) return false;
    Stmt put(m_db, "INSERT OR REPLACE INTO journal(name, before, after) VALUES(?1, ?2, ?3)");
    for (const auto& [k, j] : m_journal)
        if ((j.dirty || m_needDb) && !put.text(1, k.toUtf8()).text(2, j.before).text(3, j.after).run())
            return false;
    return true;
}

bool StoreDb::flush() {
    if (!dirty()) return true;
    return write({}, [] { return true; });
}
