/*
 * Keeps a set of keyed JSON values in memory and mirrors them to one file with a backup beside it.
 * A slot holds a parsed value, its encoded text, or both; each form is made from the other when
 * first asked for, and a new revision marks each change. open() must come first: it loads the main
 * file or else the backup, and decides whether this run may write at all. set() and setEncoded()
 * change a slot and write the whole document at once through flush(), while stage() leaves the
 * writing to a later flush(). Failures meet in failed(), which tells the user once per run of
 * failures.
 */
#include "LocalStore.h"

#include "StoreAlerts.h"
#include "platform/Trace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <charconv>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Revisions are unique over every store of the process, so a record cached against one never matches
// a store opened later.
quint64 g_revisions = 0;

// Syncing a file does not make its name durable: a created or renamed entry survives a power cut
// only once the folder itself is synced.
bool syncDir(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString whatItHolds(const QString& name) {
    return name == QLatin1String("product") ? QStringLiteral("список ваших продуктов")
                                            : QStringLiteral("дневник");
}

// Text that is not a single object is wrapped first: 5 becomes [5], and element 0 is the value.
// Text that does not parse gives an empty array, whose at(0) is Undefined.
QJsonValue parseValue(const QByteArray& text) {
    if (text.startsWith('{') && text.endsWith('}')) {
        const QJsonDocument d = QJsonDocument::fromJson(text);
        if (d.isObject()) return d.object();
    }
    // A document holds an object or an array; a lone value travels inside an array.
    QByteArray wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped.append('[').append(text).append(']');
    return QJsonDocument::fromJson(wrapped).array().at(0);
}
} // namespace

LocalStore::LocalStore(QString name) : m_name(std::move(name)) {}

QString LocalStore::path() const {
    return m_file.isEmpty() ? m_dir + QLatin1Char('/') + m_name + QStringLiteral(".json") : m_file;
}
QString LocalStore::backupPath() const {
    return m_backup.isEmpty() ? path() + QStringLiteral(".bak") : m_backup;
}

// Empty text means "not encoded yet", which works because no JSON value encodes to nothing. The
// encoding is kept in the slot, so a key is serialised once per change. A missing key gives empty
// bytes.
QByteArray LocalStore::text(const QString& key) const {
    const auto it = m_slots.find(key);
    if (it == m_slots.end()) return QByteArray();
    if (it->second.text.isEmpty()) it->second.text = serialize(it->second.value);
    return it->second.text;
}

// Undefined in a slot means "not parsed yet"; the result is kept until release() drops it. A
// missing key also gives Undefined.
QJsonValue LocalStore::value(const QString& key) const {
    const auto it = m_slots.find(key);
    if (it == m_slots.end()) return QJsonValue(QJsonValue::Undefined);
    const Slot& s = it->second;
    if (s.value.isUndefined()) s.value = parseValue(s.text);
    return s.value;
}

// Zero stands for a missing key. The counter is raised before it is used, so a stored key has at
// least 1.
quint64 LocalStore::revision(const QString& key) const {
    const auto it = m_slots.find(key);
    return it == m_slots.end() ? 0 : it->second.revision;
}

// Goes through value(), so it parses each key still held as text and leaves the parsed forms in
// memory.
QJsonObject LocalStore::image() const {
    QJsonObject o;
    for (const auto& [k, s] : m_slots)
        o.insert(k, value(k));
    return o;
}

// --- the document format ---

void LocalStore::Writer::string(QStringView s) {
    static const char hex[] = "0123456789abcdef";
    const qsizetype n = s.size();
    // The writes below do not check the buffer again, so this bound must cover them all: a control
    // character takes six bytes, a surrogate pair four for two units, and the 2 is for the quotes.
    ensure(n * 6 + 2); // the longest form of one UTF-16 unit is a six-byte escape
    char* o = m_buf.data() + m_len;
    *o++ = '"';
    const char16_t* u = reinterpret_cast<const char16_t*>(s.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *o++ = char(c);
            } else if (c == '"' || c == '\\') {
                *o++ = '\\';
                *o++ = char(c);
            } else {
                *o++ = '\\';
                switch (c) {
                case '\n':
                    *o++ = 'n';
                    break;
                case '\r':
                    *o++ = 'r';
                    break;
                case '\t':
                    *o++ = 't';
                    break;
                case '\b':
                    *o++ = 'b';
                    break;
                case '\f':
                    *o++ = 'f';
                    break;
                default:
                    *o++ = 'u', *o++ = '0', *o++ = '0', *o++ = hex[c >> 4], *o++ = hex[c & 15];
                }
            }
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            // ++i consumes the low half, so the loop does not meet it again as a lone surrogate.
            // D83D DE00 is U+1F600 and comes out as F0 9F 98 80.
            const char32_t cp = QChar::surrogateToUcs4(c, u[++i]);
            *o++ = char(0xF0 | (cp >> 18));
            *o++ = char(0x80 | ((cp >> 12) & 0x3F));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it as it was.
            *o++ = '\\', *o++ = 'u', *o++ = hex[c >> 12], *o++ = hex[(c >> 8) & 15],
            *o++ = hex[(c >> 4) & 15], *o++ = hex[c & 15];
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    *o++ = '"';
    m_len = o - m_buf.data();
}

void LocalStore::Writer::number(double v) {
    if (!std::isfinite(v)) return lit("null"); // JSON has no other form; Shared tags non-finite reals
    ensure(32);
    char* o = m_buf.data() + m_len;
    // Whole numbers in integer form, as the reader gives them back.
    if (v == std::trunc(v) && std::fabs(v) < 9.2e18) {
        m_len = std::to_chars(o, o + 32, qint64(v)).ptr - m_buf.data();
        return;
    }
    // Grams and kilocalories mostly have one to four decimals. When n / 10^k is exactly v, the text of n
    // with the point moved k places reads back as v (both are the correctly rounded value of n / 10^k),
    // and costs far less than the general shortest form.
    static constexpr double scale[] = {10, 100, 1000, 10000};
    for (int k = 0; k < 4; ++k) {
        const double m = v * scale[k];
        // From 2^53 on every double is a whole number, so the test for a whole m would prove
        // nothing.
        if (std::fabs(m) >= 9007199254740992.0) break;
        // Both tests are needed: m must be whole, and dividing it back must give exactly v, since
        // the multiplication may have rounded. For 12.5 the first pass gives m = 125 and the text
        // 12.5.
        if (m != std::trunc(m) || m / scale[k] != v) continue;
        char digits[24];
        const qint64 n = qint64(std::fabs(m));
        int len = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
        int decimals = k + 1;
        // n may carry trailing zeros when v * 10^k rounded onto a whole number late (32.05 → 32050).
        while (decimals > 1 && digits[len - 1] == '0')
            --len, --decimals;
        if (v < 0) *o++ = '-';
        // No digits are left for the whole part, so zeros fill the gap: 0.05 gives n = 5 with two
        // decimals, hence "0.", one zero, then 5.
        if (len <= decimals) {
            *o++ = '0';
            *o++ = '.';
            for (int z = len; z < decimals; ++z)
                *o++ = '0';
            std::memcpy(o, digits, size_t(len));
            o += len;
        } else {
            std::memcpy(o, digits, size_t(len - decimals));
            o += len - decimals;
            *o++ = '.';
            std::memcpy(o, digits + len - decimals, size_t(decimals));
            o += decimals;
        }
        m_len = o - m_buf.data();
        return;
    }
    // Otherwise the shortest text that reads back as the same double.
    m_len = std::to_chars(o, o + 32, v).ptr - m_buf.data();
}

void LocalStore::Writer::json(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Bool:
        v.toBool() ? lit("true") : lit("false");
        break;
    case QJsonValue::Double: {
        // Whole numbers may be held as 64-bit integers, wider than a double's exact range.
        const qint64 i = v.toInteger(std::numeric_limits<qint64>::min());
        // The minimum doubles as the "not an integer" answer, so that one value takes the double
        // path too. The integer path keeps 9007199254740993 exact, where a double would turn it
        // into 9007199254740992.
        if (i != std::numeric_limits<qint64>::min() && double(i) == v.toDouble()) {
            ensure(24);
            const auto r = std::to_chars(m_buf.data() + m_len, m_buf.data() + m_len + 24, i);
            m_len = r.ptr - m_buf.data();
        } else {
            number(v.toDouble());
        }
        break;
    }
    case QJsonValue::String:
        string(v.toString());
        break;
    case QJsonValue::Array: {
        raw('[');
        bool first = true;
        for (const QJsonValue& e : v.toArray()) {
            if (!first) raw(',');
            first = false;
            json(e);
        }
        raw(']');
        break;
    }
    case QJsonValue::Object: {
        raw('{');
        const QJsonObject o = v.toObject();
        bool first = true;
        // QJsonObject iterates in key order, so equal objects give equal text whatever order their
        // members were added in.
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            if (!first) raw(',');
            first = false;
            string(it.key());
            raw(':');
            json(it.value());
        }
        raw('}');
        break;
    }
    // A document cannot express Undefined, so it is written as null.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        lit("null");
        break;
    }
}

QJsonValue LocalStore::parseText(const QByteArray& text) {
    return parseValue(text);
}

QByteArray LocalStore::serialize(const QJsonValue& v) {
    Writer w;
    w.json(v);
    return w.take();
}

// `out` is set only on success; on failure `error` says what went wrong and, for a syntax error,
// at which byte.
bool LocalStore::parse(const QByteArray& bytes, QJsonObject& out, QString& error) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError) {
        error = pe.errorString() + QStringLiteral(" at ") + QString::number(pe.offset);
        return false;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("not an object");
        return false;
    }
    out = doc.object();
    return true;
}

// Builds in one buffer the same bytes that flush() writes in pieces, so a change of format has to
// be made in both.
QByteArray LocalStore::document() const {
    qsizetype size = 2;
    for (const auto& [k, s] : m_slots) {
        if (s.text.isEmpty()) s.text = serialize(s.value);
        // An upper bound per member: six bytes for each UTF-16 unit of the key, the text as it is,
        // and 4 for two quotes, the colon and the comma.
        size += k.size() * 6 + s.text.size() + 4;
    }
    Writer w(size);
    w.raw('{');
    bool first = true;
    for (const auto& [k, s] : m_slots) {
        if (!first) w.raw(',');
        first = false;
        w.string(k);
        w.raw(':');
        w.raw(s.text.constData(), s.text.size());
    }
    w.raw('}');
    return w.take();
}

// --- load ---

LocalStore::Read LocalStore::readDocument(const QString& file, QJsonObject& out, QByteArray& bytes,
                                          QString& error) const {
    QFile f(file);
    errno = 0;
    // A folder at this path counts as unopenable rather than damaged, so open() leaves it where it
    // is.
    if (QFileInfo(file).isDir() || !f.open(QIODevice::ReadOnly)) {
        error = f.errorString().isEmpty() ? QStringLiteral("a folder") : f.errorString();
        return Read::CannotOpen;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = f.errorString();
        return Read::CannotOpen; // EIO: the bytes may well be fine on the next try
    }
    if (!parse(bytes, out, error)) return Read::Damaged;
    // m_shape is optional. When it refuses, `out` already holds the parsed document, so the caller
    // has to clear it.
    if (m_shape && !m_shape(out, error)) return Read::Damaged;
    return Read::Ok;
}

// Cuts the top level of a document into raw key and value slices without decoding them: {"a":
// 1,"b":[2]} gives "a" with 1 and "b" with [2], the keys still in their quotes. It only finds
// boundaries and does not validate values, so it is meant for bytes the JSON parser has already
// accepted.
bool LocalStore::splitMembers(const QByteArray& doc, std::vector<std::pair<QByteArray, QByteArray>>& out) {
    out.clear();
    const char* d = doc.constData();
    const qsizetype n = doc.size();
    qsizetype i = 0;
    auto ws = [&] {
        while (i < n && (d[i] == ' ' || d[i] == '\t' || d[i] == '\n' || d[i] == '\r'))
            ++i;
    };
    auto skipString = [&] {
        if (i >= n || d[i] != '"') return false;
        for (++i; i < n; ++i) {
            if (d[i] == '\\')
                ++i;
            else if (d[i] == '"')
                return ++i, true;
        }
        return false;
    };
    auto skipValue = [&] {
        if (i >= n) return false;
        if (d[i] == '"') return skipString();
        if (d[i] == '{' || d[i] == '[') {
            int depth = 0;
            while (i < n) {
                const char c = d[i];
                // Strings are stepped over whole, so a bracket inside one does not change the
                // depth. Both bracket kinds share one counter; whether they pair up is the
                // parser's business.
                if (c == '"') {
                    if (!skipString()) return false;
                    continue;
                }
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return ++i, true;
                ++i;
            }
            return false;
        }
        const qsizetype from = i;
        while (i < n && d[i] != ',' && d[i] != '}' && d[i] != ']' && d[i] != ' ' && d[i] != '\t' &&
               d[i] != '\n' && d[i] != '\r')
            ++i;
        // A scalar must have at least one character, so a missing value as in {"a":} is refused.
        return i > from;
    };
    ws();
    if (i >= n || d[i] != '{') return false;
    ++i;
    ws();
    if (i < n && d[i] == '}') {
        ++i;
        ws();
        return i == n;
    }
    for (;;) {
        ws();
        const qsizetype k = i;
        if (!skipString()) return false;
        const qsizetype kEnd = i;
        ws();
        if (i >= n || d[i] != ':') return false;
        ++i;
        ws();
        const qsizetype v = i;
        if (!skipValue()) return false;
        out.emplace_back(QByteArray(d + k, kEnd - k), QByteArray(d + v, i - v));
        ws();
        if (i < n && d[i] == ',') {
            ++i;
            continue;
        }
        // After the closing brace only whitespace may follow; anything else fails the split.
        if (i < n && d[i] == '}') {
            ++i;
            ws();
            return i == n;
        }
        return false;
    }
}

// Moves an unreadable file out of the way, or copies it when it cannot be moved; either way its
// bytes survive the next write. If both fail, the original path comes back and m_mustNotWrite
// makes every flush() refuse until the next open().
QString LocalStore::setAside(const QString& file, const QString& why) {
    const QString aside = file + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    if (QFile::rename(file, aside) || QFile::copy(file, aside)) {
        syncDir(m_dir);
        Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": unreadable document (") + why +
                    QStringLiteral(") set aside as ") + QFileInfo(aside).fileName());
        return aside;
    } else {
        // Writing now would replace the only copy of what it holds.
        m_mustNotWrite = true;
        Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": unreadable document (") + why +
                    QStringLiteral(") could not be set aside; the store is not written this run"));
        return file;
    }
}

void LocalStore::removeLeftovers(const QString& dir, const QString& name) {
    // QSaveFile's temporary files ("<name>.json.XXXXXX") and the backup's half-made link.
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(name) +
                                 QStringLiteral("\\.json(\\.[A-Za-z0-9]{6}|\\.bak\\.tmp)$"));
    // The wildcard also catches the backup and the files set aside as corrupt. The stricter
    // pattern spares them: ".bak" has too few characters, and ".corrupt-" contains a hyphen.
    const QStringList found =
        QDir(dir).entryList({name + QStringLiteral(".json.*")}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString& f : found)
        if (own.match(f).hasMatch() && QFile::remove(dir + QLatin1Char('/') + f)) ++removed;
    if (removed)
        Trace::line(QStringLiteral("store ") + name + QStringLiteral(": removed ") +
                    QString::number(removed) + QStringLiteral(" leftover temporary file(s)"));
}

// Can be called again on the same object, so the load state is reset first. Leftovers go before
// anything is read, while this store has no temporary file of its own in use.
void LocalStore::open(const QString& dir) {
    m_dir = dir;
    m_slots.clear();
    m_haveGoodCopy = false;
    m_mustNotWrite = false;
    m_dirty = false;
    m_failing = false;
    m_loadedFrom.clear();
    if (!QFileInfo::exists(dir) && QDir().mkpath(dir))
        syncDir(QFileInfo(dir).absolutePath()); // the new folder's entry
    removeLeftovers(dir, m_name);
    QJsonObject image;
    QByteArray bytes;
    QString error;
    bool loaded = false;
    QStringList damaged; // where unreadable copies were kept
    if (QFileInfo::exists(path())) {
        switch (readDocument(path(), image, bytes, error)) {
        case Read::Ok:
            // Set only for the main file. After a load from the backup it stays false, so the next
            // flush() does not put a damaged main file in the backup's place.
            m_haveGoodCopy = true;
            loaded = true;
            m_loadedFrom = path();
            break;
        case Read::CannotOpen:
            // Not damaged: it stays where it is, and nothing replaces it this run (told here, once).
            m_mustNotWrite = true;
            // The alert below already tells the user, so failed() must stay quiet when a later
            // write is refused.
            m_failing = true;
            Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": cannot open ") +
                        QFileInfo(path()).fileName() + QStringLiteral(" (") + error +
                        QStringLiteral("); not written this run"));
            StoreAlerts::alert(
                QStringLiteral("Не удалось открыть ") + whatItHolds(m_name) + QStringLiteral(" (") +
                QDir::toNativeSeparators(path()) +
                QStringLiteral("). Файл оставлен как есть; изменения до перезапуска не сохранятся."));
            image = QJsonObject();
            break;
        case Read::Damaged:
            damaged << setAside(path(), error);
            // A document refused by the shape check has already filled the image, and none of it
            // may reach the slots.
            image = QJsonObject();
            break;
        }
    }
    // Also tried when the main file could not be opened: the data can then be read, but
    // m_mustNotWrite still holds back every write.
    if (!loaded && QFileInfo::exists(backupPath())) {
        image = QJsonObject();
        switch (readDocument(backupPath(), image, bytes, error)) {
        case Read::Ok:
            Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": loaded from backup"));
            loaded = true;
            m_loadedFrom = backupPath();
            break;
        case Read::CannotOpen:
            Trace::line(QStringLiteral("store ") + m_name + QStringLiteral(": cannot open the backup (") +
                        error + QStringLiteral(")"));
            image = QJsonObject();
            bytes.clear();
            break;
        case Read::Damaged:
            damaged << setAside(backupPath(), error);
            image = QJsonObject();
            bytes.clear();
            break;
        }
    }
    // Damage that the backup made good is only traced. The user hears of it when nothing could be
    // loaded, with the names of the kept files.
    if (!loaded && !damaged.isEmpty()) {
        QStringList names;
        for (const QString& d : damaged)
            names << QFileInfo(d).fileName();
        StoreAlerts::alert(QStringLiteral("Не удалось прочитать ") + whatItHolds(m_name) +
                           QStringLiteral(". Повреждённые файлы сохранены в папке ") +
                           QDir::toNativeSeparators(m_dir) + QStringLiteral(": ") +
                           names.join(QStringLiteral(", ")));
    }
    // Members get new revisions even if their content is unchanged, so whatever was cached before
    // a reopen is read again.
    for (auto it = image.constBegin(); it != image.constEnd(); ++it)
        m_slots[it.key()] = Slot{it.value(), QByteArray(), ++g_revisions};
    // Each member keeps the text it was read from, so that writing one key does not serialise the
    // others again. Used only when the split agrees with the parser member for member.
    std::vector<std::pair<QByteArray, QByteArray>> members;
    // Keeping the source text only saves work, so leaving here loses nothing: texts are then
    // encoded on demand. A repeated key such as {"a":1,"a":2} gives two members for one parsed
    // key, and the counts differ.
    if (!loaded || !splitMembers(bytes, members) || qsizetype(members.size()) != image.size()) return;
    std::vector<QString> keys;
    keys.reserve(members.size());
    for (const auto& [k, v] : members) {
        const QJsonValue key = parseValue(k);
        if (!key.isString() || !image.contains(key.toString())) return;
        keys.push_back(key.toString());
    }
    // Assigned only after all keys have been checked, so a mismatch halfway leaves no slot with
    // text.
    for (size_t m = 0; m < members.size(); ++m)
        m_slots[keys[m]].text = members[m].second;
}

// Frees the parsed form but keeps the text, from which value() parses again. A slot without text
// is left alone, since its value is the only copy. The revision stays, as the content is the same.
void LocalStore::release(const QString& key) {
    const auto it = m_slots.find(key);
    if (it != m_slots.end() && !it->second.text.isEmpty())
        it->second.value = QJsonValue(QJsonValue::Undefined);
}

// --- write ---

bool LocalStore::set(const QString& key, const QJsonValue& value) {
    return store(key, value, QByteArray());
}

// The bytes go into the document exactly as given and are not checked here, so they must be one
// complete JSON value; bad text would spoil the whole file.
bool LocalStore::setEncoded(const QString& key, QByteArray json) {
    return store(key, QJsonValue(QJsonValue::Undefined), std::move(json));
}

// Changes memory only. The next flush() writes it, including one caused by set() on another key,
// so several staged keys reach the disk as one document.
void LocalStore::stage(const QString& key, QByteArray json) {
    Slot& s = m_slots[key];
    s.value = QJsonValue(QJsonValue::Undefined);
    s.text = std::move(json);
    s.revision = ++g_revisions;
    m_dirty = true;
}

bool LocalStore::store(const QString& key, QJsonValue value, QByteArray json) {
    // A slot needs a value or a text. Setting Undefined therefore stores null; it does not remove
    // the key.
    if (value.isUndefined() && json.isEmpty()) value = QJsonValue(QJsonValue::Null);
    Slot& s = m_slots[key];
    s.value = std::move(value);
    s.text = std::move(json);
    s.revision = ++g_revisions;
    m_dirty = true;
    // The new value stays in memory even when this fails, and m_dirty stays set. The result only
    // says whether it reached the disk.
    return flush();
}

QString storeErrorText(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("в памяти устройства не осталось места");
    case EROFS:
        return QStringLiteral("память устройства доступна только для чтения");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа к папке с данными");
    case EFBIG:
        return QStringLiteral("файл с данными слишком велик");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("папка с данными недоступна");
    case EIO:
        return QStringLiteral("сбой памяти устройства");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    default:
        return QStringLiteral("ошибка записи");
    }
}

void tellUnsaved(const QString& reason, bool later) {
    StoreAlerts::alert(QStringLiteral("Не удалось сохранить данные: ") + reason +
                       (later ? QStringLiteral(". Изменения сохранятся при следующей возможности.")
                              : QStringLiteral(". Изменения до перезапуска не сохранятся.")));
}

// The trace gets the technical reason, the user a phrase chosen by the error number. The result is
// false so that callers can return the call itself.
bool LocalStore::failed(const QString& why, int err) {
    Trace::line(QStringLiteral("SetData error: ") + why);
    m_lastError = storeErrorText(err);
    // Once per run of failures: a later success clears it, and says nothing.
    if (!m_failing) tellUnsaved(m_lastError, !m_mustNotWrite);
    m_failing = true;
    return false;
}

// Writes the whole document to a temporary file, syncs it, links the old file as the coming
// backup, renames the new one into place and syncs the folder. The order matters: whichever step
// fails, a complete document remains on disk.
bool LocalStore::flush() {
    QSaveFile f(path());
    auto fail = [&](const QString& why) { return failed(why, errno); };
    if (m_mustNotWrite) {
        // No system call has failed here, so the number is set by hand to choose the "no access"
        // message.
        errno = EACCES;
        return fail(QStringLiteral("an unreadable document could not be set aside"));
    }
    // Clears a number left by some earlier call, which would otherwise choose the wrong message.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
    // The document goes out key by key: the big values are written from their own text, not copied
    // into one buffer first.
    bool written = true;
    auto put = [&](const QByteArray& b) { written = written && f.write(b) == b.size(); };
    {
        Writer head;
        head.raw('{');
        bool first = true;
        for (const auto& [k, s] : m_slots) {
            // Only slots without text are encoded, so changing one key does not serialise the
            // others again.
            if (s.text.isEmpty()) s.text = serialize(s.value);
            if (!first) head.raw(',');
            first = false;
            head.string(k);
            head.raw(':');
            put(head.take());
            head = Writer();
            put(s.text);
        }
        head.raw('}');
        put(head.take());
    }
    // f.flush() hands Qt's buffer to the system and fsync() puts it on the disk. Both must precede
    // commit(), or a power cut could leave the final name on incomplete contents.
    if (!written || !f.flush() || ::fsync(f.handle()) != 0) {
        // Saved at once, because the calls that follow may change errno.
        const int err = errno;
        const QString why = f.errorString().isEmpty() ? QStringLiteral("write failed") : f.errorString();
        f.cancelWriting();
        return failed(why, err);
    }
    const QByteArray bak = QFile::encodeName(backupPath());
    const QByteArray bakTmp = QFile::encodeName(backupPath() + QStringLiteral(".tmp"));
    // The good copy on disk becomes the backup once the new document is in place. A hard link costs no
    // copy of the bytes; it is made under a temporary name so a failed write leaves the old backup alone.
    bool linked = false;
    // Must happen before commit(), while path() still names the old document. A stale temporary
    // name is removed first, because neither link() nor QFile::copy() replaces an existing file.
    if (m_haveGoodCopy) {
        ::unlink(bakTmp.constData());
        linked = ::link(QFile::encodeName(path()).constData(), bakTmp.constData()) == 0;
        // A file system without hard links gets a copy.
        if (!linked) linked = QFile::copy(path(), QFile::decodeName(bakTmp));
    }
    if (!f.commit()) {
        const int err = errno;
        // The new document did not get in, so the old file and the old backup both stay as they
        // were.
        if (linked) ::unlink(bakTmp.constData());
        return failed(f.errorString(), err);
    }
    // The rename replaces the old backup in one step. If the process stops just before it, the new
    // document is already in place and removeLeftovers() clears the stray link at the next open().
    if (linked) ::rename(bakTmp.constData(), bak.constData());
    syncDir(m_dir);
    // The file just written is known to be good, so the next flush() may turn it into the backup,
    // even when this run started from the backup or from nothing.
    m_haveGoodCopy = true;
    m_dirty = false;
    m_failing = false;
    return true;
}
