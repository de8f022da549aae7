#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

// One file holding both stores, and its restore. Everything goes through the stores the store's
// interface installs, key by key (the long lists element by element, so that neither a backup nor a
// restore holds the history in memory), so it holds whatever storage lies below.
namespace Backup {
inline const QString FORMAT = QStringLiteral("norvel-backup");
constexpr int VERSION = 1;

// The stores as the store's interface (which lies above this engine) gives them: each key's value
// read through its typed accessor and encoded again, its write, and the stores' state.
struct Stores {
    std::function<std::optional<QJsonValue>(const QString& key)> read;
    std::function<void(const QString& key, const QJsonValue& value)> write;
    std::function<QString()> dataDir;
    std::function<void()> reopen; // drops the memory images: the next reads come from disk
    std::function<bool()> readOnly;
    std::function<void()> begin, end; // the writes between them are one change
    // The keys that hold the long lists (the diary, the water records) go element by element, never
    // whole: the value with each list as [], and each list's elements in order, as read above.
    std::function<QJsonValue(const QString& key)> readHead;
    std::function<bool(const QString& key, const QString& field,
                       const std::function<void(const QJsonValue&)>& each)>
        readRows; // false when they could not be read
    // Replaces such a key in the open change: its value with the lists as [], then their elements.
    std::function<void(const QString& key, const QJsonValue& head)> writeHead;
    std::function<void(const QString& key, const QString& field, const QJsonValue& element)> writeRow;
};
void install(Stores stores);

// Every stored key of both stores, as {"norvel":{...},"product":{...}}, each value in its canonical
// encoding (read and encoded again gives the same value). Whole, in memory: save() writes the same
// bytes as document(snapshot()) without it.
QJsonObject snapshot();
// The backup file: format name, version, a SHA-256 of the stores' compact text, then the stores.
QByteArray document(const QJsonObject& stores);

// Reads and checks a whole backup file; on success `stores` holds its canonical values. Otherwise the
// Russian message for the user.
QString read(const QByteArray& bytes, QJsonObject& stores);

// The check a restore makes of a file, read as a restore reads it, changing nothing: empty when it would
// be restored, otherwise the Russian message.
QString check(const QString& file);

struct Result {
    bool ok = false;
    QString message;    // for the user, Russian
    QString safetyCopy; // where the data as it was before the restore was kept
};
// Validates the file completely, keeps the current data as a backup file in "<data>/backups/", then
// writes every key and reads the stores back from disk to check them. If anything did not land, the
// data as it was is written back (from the safety copy). `step` (tests) runs before each key's write
// with its number, rollback included, and with -1 before each read-back.
Result restore(const QString& file, const std::function<void(int step)>& step = {});
// Writes a backup of the current data; a Russian message on failure, empty on success.
QString save(const QString& file);
// The message for a store that could not be read this run: neither saved nor replaced.
QString unreadMessage();
} // namespace Backup
