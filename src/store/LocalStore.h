#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// One named store: a JSON document loaded once into a memory image; every write replaces a key in the
// image and writes the whole document durably (temp file, fsync, rename, fsync of the folder). The
// previous good copy is kept as "<name>.json.bak"; a document that cannot be parsed is set aside under a
// new name, never overwritten, and the backup is used when there is one.
//
// Each key keeps its compact JSON text next to its value, so a write serialises only the key it changes.
class LocalStore {
public:
    explicit LocalStore(QString name);
    // True when a parsed document is one this store wrote; false with the reason otherwise.
    using ShapeCheck = std::function<bool(const QJsonObject&, QString& why)>;
    void setShapeCheck(ShapeCheck check) { m_shape = std::move(check); }
    void open(const QString& dir); // loads the image; recovers from the backup when needed
    // Other files than "<name>.json" and its ".bak" (the older main store's kept copy); before open().
    void setFiles(QString file, QString backup) {
        m_file = std::move(file);
        m_backup = std::move(backup);
    }
    // The file the image was read from; empty when none could be read.
    QString loadedFrom() const { return m_loadedFrom; }
    // Removes temporary files that killed writes of this store left in the folder.
    static void removeLeftovers(const QString& dir, const QString& name);
    // Nothing on disk is written this run (a document is in the way that could not be read).
    bool readOnly() const { return m_mustNotWrite; }
    // Changes kept in the image that have not reached the disk.
    bool dirty() const { return m_dirty; }
    // The reason of the last failed write in plain Russian words.
    QString lastError() const { return m_lastError; }
    bool contains(const QString& key) const { return m_slots.count(key) != 0; }
    QJsonValue value(const QString& key) const;
    // Changes the image, then writes the document. False when the disk write failed (traced); the
    // image keeps the new value either way, and the next successful write carries it to disk.
    bool set(const QString& key, const QJsonValue& value);
    // The same with the value already in compact JSON text (it must be one valid JSON value).
    bool setEncoded(const QString& key, QByteArray json);
    // Changes the image only; flush() writes it.
    void stage(const QString& key, QByteArray json);
    // The key's compact JSON text; empty for an absent key.
    QByteArray text(const QString& key) const;
    // Drops the parsed form of a key that also has its text (a reader that keeps its own record of it
    // saves the memory, and the next write saves freeing it); the value is parsed again when asked for.
    void release(const QString& key);
    // Changes whenever the key's value changes or the store is opened again; 0 for an absent key.
    quint64 revision(const QString& key) const;
    QString path() const;
    QString backupPath() const;
    QJsonObject image() const;
    // The bytes a write puts on disk.
    QByteArray document() const;
    // Writes the image as it stands.
    bool flush();

    // The document format, shared with the fuzz harness: bytes → image (false with the reason when the
    // bytes are not one JSON object), and compact JSON text of a value.
    static bool parse(const QByteArray& bytes, QJsonObject& out, QString& error);
    static QByteArray serialize(const QJsonValue& v);
    static QJsonValue parseText(const QByteArray& text); // one JSON value of any kind
    // The text of each member (key text, value text) of a document that parsed as an object; false
    // when it cannot be split.
    static bool splitMembers(const QByteArray& doc, std::vector<std::pair<QByteArray, QByteArray>>& out);

    // Compact JSON text, written straight into one growing buffer (the diary's ten-year document is
    // megabytes, so a write must not cost more than the bytes themselves).
    class Writer {
    public:
        explicit Writer(qsizetype reserve = 256) { m_buf.resize(reserve); }
        void raw(char c) {
            ensure(1);
            m_buf.data()[m_len++] = c;
        }
        void raw(const char* s, qsizetype n) {
            ensure(n);
            std::memcpy(m_buf.data() + m_len, s, size_t(n));
            m_len += n;
        }
        template <qsizetype N> void lit(const char (&s)[N]) { raw(s, N - 1); }
        void string(QStringView s);
        void number(double v); // finite values; non-finite ones write null
        void json(const QJsonValue& v);
        qsizetype size() const { return m_len; }
        QByteArray take() {
            m_buf.resize(m_len);
            return std::move(m_buf);
        }

    private:
        void ensure(qsizetype n) {
            if (m_len + n > m_buf.size()) m_buf.resize(std::max(m_buf.size() * 2, m_len + n));
        }
        QByteArray m_buf;
        qsizetype m_len = 0;
    };

private:
    enum class Read { Ok, CannotOpen, Damaged };
    Read readDocument(const QString& file, QJsonObject& out, QByteArray& bytes, QString& error) const;
    QString setAside(const QString& file, const QString& why); // the new name, empty when kept in place
    bool failed(const QString& why, int err);
    bool store(const QString& key, QJsonValue value, QByteArray json);

    struct Slot {
        mutable QJsonValue value; // undefined until first asked for, when only the text is known
        mutable QByteArray text;  // empty until first written, when only the value is known
        quint64 revision = 0;
    };
    QString m_name;
    QString m_dir;
    QString m_file, m_backup; // empty: the usual names
    QString m_loadedFrom;
    std::map<QString, Slot> m_slots;
    bool m_haveGoodCopy = false; // the file on disk is one we could read or wrote ourselves
    bool m_mustNotWrite = false; // an unreadable document is still in the way
    bool m_dirty = false;
    bool m_failing = false; // the user has been told about the current run of failed writes
    QString m_lastError;
    ShapeCheck m_shape;
};

// Plain Russian words for why a write failed, from the error number of the failed call.
QString storeErrorText(int err);
// Tells the user that a change could not be saved, and why; `later` when it will be written at the next
// chance, otherwise that it is not saved until a restart.
void tellUnsaved(const QString& reason, bool later);
