#pragma once
#include "LocalStore.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

// The main store in one SQLite database ("norvel.db", WAL, synchronous=FULL): every key's compact JSON
// text in table kv, and the lists that grow with the user's history (the diary's entries and day
// totals, the water records) one element a row in table rows, so a change writes rows in proportion to
// the change. A split key's kv text is its record without those lists.
//
// The memory image holds every key, and each list's element texts once the list is first read whole;
// until then a list's few rows a change touches are found in the database and changed there, and reads
// of a day or of the newest rows go to the database. A write that fails leaves the image as the truth:
// the key stays dirty (a failed list is read, the change applied, and rewritten whole) and the next
// write, or flush(), carries it to disk.
//
// On the first start the JSON documents of the older store ("norvel.json", its backup) are read by
// LocalStore's rules and copied in, one transaction; they are left as they were.
class StoreDb {
public:
    explicit StoreDb(LocalStore::ShapeCheck shape = {});
    ~StoreDb();
    StoreDb(const StoreDb&) = delete;
    StoreDb& operator=(const StoreDb&) = delete;

    // The lists kept as rows: (key, field).
    struct ListField {
        const char* key;
        const char* field;
    };
    static const std::vector<ListField>& listFields();
    static QString listName(const QString& key, const QString& field) { return key + '.' + field; }

    void open(const QString& dir);
    QString path() const;

    bool contains(const QString& key) const { return m_heads.count(key) != 0; }
    QStringList keys() const;
    QJsonValue value(const QString& key) const; // the whole value, lists put back
    QJsonValue head(const QString& key) const;  // a split key's lists left as []
    quint64 revision(const QString& key) const;
    bool set(const QString& key, const QJsonValue& value);

    // One list's change: `removed` elements at `at` replaced by `inserted` (texts of JSON values); an
    // `at` of END appends (without counting a list that is not in memory).
    static constexpr qsizetype END = std::numeric_limits<qsizetype>::max();
    struct Splice {
        QString field;
        qsizetype at = 0;
        qsizetype removed = 0;
        std::vector<QByteArray> inserted;
    };
    // Replaces a split key's record without its lists, and changes the lists by the splices, in one
    // transaction.
    bool setSpliced(const QString& key, const QJsonObject& head, std::vector<Splice> splices);
    const std::vector<QByteArray>& rows(const QString& key, const QString& field) const;
    // The texts of the list's elements whose "date" is `day`, in order, read from the database alone;
    // nothing once the list is in memory (the image is the truth then) or when it cannot be read so.
    std::optional<std::vector<QByteArray>> rowsOfDay(const QString& key, const QString& field,
                                                     const QString& day) const;
    // The same with each row's position, and the index in the list of the row at a position.
    std::optional<std::vector<std::pair<qint64, QByteArray>>>
    placedRowsOfDay(const QString& key, const QString& field, const QString& day) const;
    std::optional<qsizetype> indexOfRow(const QString& key, const QString& field, qint64 pos) const;
    // The list's length and its last elements, read from the database alone under the same conditions
    // as rowsOfDay. rowsBefore gives up to `count` texts of the elements before index `end`, newest
    // first; going on from where the last call stopped reads only the rows it gives.
    std::optional<qsizetype> rowCount(const QString& key, const QString& field) const;
    std::optional<std::vector<QByteArray>> rowsBefore(const QString& key, const QString& field, qsizetype end,
                                                      qsizetype count) const;
    // Each of a list's element texts in order, one at a time and not kept (from the image when it holds
    // the list); false when they could not be read, and then the store is not written this run.
    bool eachRow(const QString& key, const QString& field,
                 const std::function<void(const QByteArray&)>& each) const;

    // A split key replaced whole inside the open transaction without holding its lists: the record
    // without them, then each list's rows in order, written to the database as they come and read
    // from it again when next asked for. Where the database cannot take them now they stay in the
    // image, as any change does. If the commit fails, the image keeps the change as usual; if a row
    // itself could not be written, the key goes back to what the disk holds.
    void replaceHead(const QString& key, const QJsonObject& head);
    void appendRow(const QString& key, const QString& field, const QByteArray& text);

    // Changes made between begin() and the matching commit() reach the disk in one SQLite transaction,
    // all or nothing; until then they are in the image only. Scopes nest: the outermost commits.
    void begin();
    bool commit();
    bool inTransaction() const { return m_depth > 0; }

    // A change of another store that must land together with this one's (the own-product list beside a
    // diary entry): its text before and after, kept in table journal and written in the same commit.
    // Once the other store holds it, it is cleared.
    struct Journal {
        QByteArray before, after;
        bool dirty = false;
    };
    void setJournal(const QString& name, QByteArray before, QByteArray after);
    const std::map<QString, Journal>& journal() const { return m_journal; }
    bool hasJournal() const { return !m_journal.empty(); }
    bool clearJournal(const QString& name);

    bool readOnly() const { return m_mustNotWrite; }
    // The database could not be opened for writing at start (full disk and the like): its data were
    // read, and each write tries to open it again.
    bool waitingToOpen() const { return m_reopen; }
    bool dirty() const;
    QString lastError() const { return m_lastError; }
    bool flush(); // writes whatever the image holds that the disk does not

private:
    struct Head {
        QJsonValue value;                                // a split key's record without its lists
        mutable QJsonValue whole{QJsonValue::Undefined}; // with them, made when first asked for
        quint64 revision = 0;
        bool dirty = false;
    };
    struct Op; // one row change of a splice
    struct List {
        std::vector<qint64> pos;
        std::vector<QByteArray> text;
        bool rewrite = false; // the rows on disk no longer follow the image
        bool loaded = true;   // false until the rows are read from the database
        qsizetype size = -1;  // while not loaded: its length, once counted
    };
    // Reads the rows when first asked for, with the row changes of the open change applied.
    List& list(const QString& name) const;
    // The list while its rows are read from the database alone: not read whole, no row change of the
    // open change waiting for it.
    const List* unread(const QString& name) const;
    std::optional<qsizetype> sizeOf(const QString& name) const;
    // The row changes of a splice on a list not read whole, from the positions of the rows around it;
    // none when they cannot be found so.
    std::optional<std::vector<Op>> spliceUnread(const QString& name, Splice& s);
    // Only a store that writes as it should changes rows unread: in any other state the whole image is
    // the truth.
    bool writesRows() const { return m_db && !m_needDb && !m_reopen && !m_mustNotWrite && !m_failing; }
    std::optional<std::vector<Op>> appendUnread(const QString& name, const Splice& s);
    static void applyOps(List& l, const std::vector<Op>& ops);
    using Work = std::vector<std::pair<QByteArray, std::vector<Op>>>;
    bool writeWork(const std::vector<QString>& lists, const Work& work);
    void loadAllLists();
    void keepSizes();
    bool changesWaitFor(const QString& name) const; // row changes not on disk yet
    void cannotRead(const QString& name) const;
    struct Streamed; // the rows of a replacement written as they come, in the open transaction
    void endStream(bool failedCommit);
    static bool isSplit(const QString& key);
    bool openDb();
    bool openLater(int err);
    void loadJournal();
    static bool isDamage(int sqliteCode);
    void leaveAlone(const QString& why, int err);
    void cannotOpen(const QString& why);
    void keepOlderCopy();
    bool writeJournal();
    bool runOps(const std::vector<std::pair<QByteArray, std::vector<Op>>>& work);
    void migrate();
    bool load();
    void setAsideDb(const QString& why);
    void putImage(const QString& key, const QJsonValue& value);
    std::vector<Op> applySplice(List& l, Splice& s);
    bool write(const std::vector<QString>& lists, const std::function<bool()>& changes);
    bool exec(const char* sql);
    bool putHead(const QString& key, const Head& h);
    bool rewriteList(const QString& name, List& l);
    bool failed(const QString& why, int err);
    void closeDb();

    QString m_dir;
    sqlite3* m_db = nullptr;
    std::map<QString, Head> m_heads;
    mutable std::map<QString, List> m_lists;
    bool m_mustNotWrite = false;
    bool m_failing = false;
    bool m_needDb = false; // the database is still to be made from the image
    bool m_migrating = false;
    bool m_reopen = false;
    bool m_sizesKept = false; // the database keeps each list's length (table sizes)
    int m_depth = 0;
    std::vector<QString> m_touched;                             // lists changed in the open transaction
    std::vector<std::pair<QByteArray, std::vector<Op>>> m_work; // and their row changes, in order
    const Work* m_inFlight = nullptr;                           // the row changes being written
    std::map<QString, Journal> m_journal;
    std::vector<QString> m_journalGone; // cleared while the database could not take it
    QString m_lastError;
    int m_sqlError = 0; // of the last failed open or load; 0 when the version was not ours
    int m_sysError = 0; // the system's error number of it
    QString m_damaged;  // what to tell of a database set aside, once the older copy has been looked for
    LocalStore::ShapeCheck m_shape;
    // Where the last rowsBefore stopped: the list, the index and position of the oldest row it gave.
    struct BackCursor {
        QString list;
        qsizetype index = -1;
        qint64 pos = 0;
    };
    mutable BackCursor m_back;
    std::unique_ptr<Streamed> m_streamed;
};
