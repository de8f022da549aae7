#include "Backup.h"

#include "Records.h"
#include "platform/Platform.h"
#include "platform/Trace.h"

#include "utils/TextUtil.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <rapidjson/reader.h>
#include <set>
#include <vector>

namespace {
const QString MAIN = QStringLiteral("norvel");
const QString PRODUCT = QStringLiteral("product");
constexpr qint64 MAX_BYTES = 512ll * 1024 * 1024;

const QString NOT_A_BACKUP = QStringLiteral("Этот файл не является резервной копией Norvel PRO.");
const QString DAMAGED =
    QStringLiteral("Резервная копия повреждена или записана не полностью. Данные не изменены.");
// What the stores hold this run is not the user's data: a copy of it, or a way back to it, would be
// empty.
const QString UNREAD = QStringLiteral("Не удалось прочитать текущие данные. Данные не изменены. "
                                      "Перезапустите приложение и попробуйте снова.");
const QString NEWER = QStringLiteral("Резервная копия сделана более новой версией Norvel PRO. "
                                     "Обновите приложение, чтобы восстановить её.");

FPCConfigVO decodeFpc(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    auto n = [&](const char* k) { return Records::cutToInt(Records::toReal(o.value(QLatin1String(k)))); };
    return FPCConfigVO(o.value("type").toString(), n("kkal"), n("fat"), n("fatProc"), n("protaine"),
                       n("protaineProc"), n("carbs"), n("carbsProc"));
}
FirstRunVO decodeFirstRun(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    auto b = [&](const char* k) { return o.value(QLatin1String(k)).toBool(); };
    return FirstRunVO(b("firstRun"), b("firstRunTasks"), b("firstRunNews"), b("firstRunProfile"),
                      b("firstRunDieta"));
}
QJsonArray canonicalProducts(const QJsonValue& v) {
    QJsonArray a;
    for (const QJsonValue& e : v.toArray())
        a.append(Records::encode(Records::decodeProduct(e)));
    return a;
}
QJsonArray canonicalInts(const QJsonValue& v) {
    QJsonArray a;
    for (const QJsonValue& e : v.toArray())
        a.append(Records::cutToInt(Records::toReal(e)));
    return a;
}

bool allOf(const QJsonValue& v, bool (QJsonValue::*is)() const) {
    if (!v.isArray()) return false;
    for (const QJsonValue& e : v.toArray())
        if (!(e.*is)()) return false;
    return true;
}
bool isRealLike(const QJsonValue& v) {
    return v.isDouble() || v.isNull() || v.isObject();
}
bool realsIn(const QJsonObject& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (!isRealLike(o.value(QLatin1String(k)))) return false;
    return true;
}
bool isProduct(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    return v.isObject() && o.value("name").isString() && o.value("date").isString() &&
           realsIn(o, {"kkal", "protaine", "fat", "carbone", "weight"});
}

Backup::Stores& stores() {
    static Backup::Stores s;
    return s;
}

// A list element's day key and year, the year inferred from the elements after it when not stored.
struct Dated {
    QString date;
    int year;
};

// One stored key: how it is checked and made canonical; the installed stores read and write it.
struct Key {
    const QString* store;
    QString name;
    bool optional; // a loose value that may never have been written
    std::function<bool(const QJsonValue&)> valid;
    std::function<QJsonValue(const QJsonValue&)> canonical;
    // What an older file without the key restores (undefined: the key is left as it is).
    QJsonValue whenAbsent = QJsonValue::Undefined;
    // The long lists in its value, read and written element by element; `valid` and `canonical`
    // above see the value with each of them as [].
    struct List {
        QString field;
        std::function<bool(const QJsonValue&)> valid; // one element
        std::function<Dated(const QJsonValue&)> dated;
        std::function<QJsonValue(const QJsonValue&, int year)> canonical; // its year from the ones after it
    };
    std::vector<List> lists = {};
};

template <class T>
Key::List listOf(const char* field, std::function<bool(const QJsonValue&)> valid,
                 T (*decode)(const QJsonValue&)) {
    return {QLatin1String(field), std::move(valid),
            [decode](const QJsonValue& v) {
                const T e = decode(v);
                return Dated{e.date, e.year};
            },
            [decode](const QJsonValue& v, int year) {
                T e = decode(v);
                e.year = year;
                return Records::encode(e);
            }};
}

const std::vector<Key>& keys() {
    static const std::vector<Key> k = [] {
        auto same = [](const QJsonValue& j) { return j; };
        std::vector<Key> v;
        v.push_back({&MAIN, QStringLiteral("game"), false,
                     [](const QJsonValue& j) {
                         const QJsonObject o = j.toObject();
                         return j.isObject() && allOf(o.value("waterTasks"), &QJsonValue::isObject);
                     },
                     [](const QJsonValue& j) { return Records::encode(Records::decodeGame(j)); }});
        v.back().lists.push_back(listOf(
            "waterTasks", [](const QJsonValue& e) { return e.isObject(); }, Records::decodeWater));
        v.push_back({&MAIN, QStringLiteral("pfctask"), false,
                     [](const QJsonValue& j) {
                         const QJsonObject o = j.toObject();
                         if (!j.isObject() || !allOf(o.value("pfc"), &QJsonValue::isObject)) return false;
                         if (!o.value("products").isArray()) return false;
                         for (const QJsonValue& p : o.value("products").toArray())
                             if (!isProduct(p)) return false;
                         return realsIn(o, {"kkal", "protaine", "fat", "carbone"});
                     },
                     [](const QJsonValue& j) { return Records::encode(Records::decodePFCTask(j)); }});
        v.back().lists.push_back(listOf(
            "pfc", [](const QJsonValue& e) { return e.isObject(); }, Records::decodePFC));
        v.back().lists.push_back(listOf("products", isProduct, Records::decodeProduct));
        v.push_back(
            {&MAIN, QStringLiteral("fpcconfig"), false,
             [](const QJsonValue& j) { return j.isObject() && j.toObject().value("type").isString(); },
             [](const QJsonValue& j) { return QJsonValue(Records::encode(decodeFpc(j))); }});
        v.push_back({&MAIN, QStringLiteral("firstrun"), false,
                     [](const QJsonValue& j) { return j.isObject(); },
                     [](const QJsonValue& j) { return QJsonValue(Records::encode(decodeFirstRun(j))); }});
        v.push_back(
            {&MAIN, QStringLiteral("rate"), false, [](const QJsonValue& j) { return j.isBool(); }, same});
        v.push_back(
            {&MAIN, QStringLiteral("allowvk"), false, [](const QJsonValue& j) { return j.isBool(); }, same});
        v.push_back({&MAIN, QStringLiteral("favorites2"), false,
                     [](const QJsonValue& j) { return allOf(j, &QJsonValue::isDouble); },
                     [](const QJsonValue& j) { return QJsonValue(canonicalInts(j)); }});
        for (const QString& loose : {Records::BACK_DOOR_UPDATE, Records::RECIPE_PATH})
            v.push_back({&MAIN, loose, true, [](const QJsonValue& j) { return !j.isUndefined(); }, same});
        // Backups from before the weight log have none: restoring one leaves no log.
        v.push_back({&MAIN, QStringLiteral("weightlog"), true,
                     [](const QJsonValue& j) {
                         if (!j.isArray()) return false;
                         for (const QJsonValue& w : j.toArray())
                             if (!w.isObject() || !w.toObject().value("date").isString() ||
                                 !w.toObject().value("weight").isDouble())
                                 return false;
                         return true;
                     },
                     [](const QJsonValue& j) { return Records::encode(Records::decodeWeightLog(j)); },
                     QJsonArray()});
        v.push_back({&MAIN, QStringLiteral("reminders"), true,
                     [](const QJsonValue& j) { return j.isObject(); },
                     [](const QJsonValue& j) { return Records::encode(Records::decodeReminders(j)); }});
        v.push_back({&MAIN, QStringLiteral("theme"), true, [](const QJsonValue& j) { return j.isString(); },
                     [](const QJsonValue& j) { return QJsonValue(Records::theme(j)); }});
        v.push_back({&PRODUCT, QStringLiteral("addProduct"), false,
                     [](const QJsonValue& j) {
                         if (!j.isArray()) return false;
                         for (const QJsonValue& p : j.toArray())
                             if (!isProduct(p)) return false;
                         return true;
                     },
                     [](const QJsonValue& j) { return QJsonValue(canonicalProducts(j)); }});
        return v;
    }();
    return k;
}

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
QByteArray digest(const QJsonObject& stores) {
    return QCryptographicHash::hash(compact(stores), QCryptographicHash::Sha256).toHex();
}
// Any value's compact text, as it reads inside a compact document.
QByteArray compactText(const QJsonValue& v) {
    if (v.isObject()) return compact(v.toObject());
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}
QString listName(const Key& k, const Key::List& l) {
    return k.name + QLatin1Char('.') + l.field;
}

// The stores' compact text, the same bytes as compact(snapshot()), made piece by piece: the long lists
// are read element by element. False when some could not be read.
bool writeStores(const std::function<void(const QByteArray&)>& out) {
    bool read = true;
    out("{");
    for (const QString* store : {&MAIN, &PRODUCT}) {
        out((store == &MAIN ? "" : ",") + ('"' + store->toUtf8() + "\":{"));
        // In the order the compact text gives the members.
        std::vector<const Key*> members;
        for (const Key& k : keys())
            if (k.store == store) members.push_back(&k);
        std::sort(members.begin(), members.end(),
                  [](const Key* a, const Key* b) { return a->name < b->name; });
        QByteArray comma;
        for (const Key* k : members) {
            const QByteArray name = '"' + k->name.toUtf8() + "\":";
            if (k->lists.empty()) {
                const std::optional<QJsonValue> v = stores().read(k->name);
                if (!v) continue;
                out(comma + name + compactText(*v));
                comma = ",";
                continue;
            }
            // The value with its lists as [], and each list's elements written in its place.
            const QByteArray head = compactText(stores().readHead(k->name));
            std::vector<std::pair<qsizetype, const Key::List*>> places;
            for (const Key::List& l : k->lists)
                places.emplace_back(head.indexOf('"' + l.field.toUtf8() + "\":[]") + l.field.size() + 4, &l);
            std::sort(places.begin(), places.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            out(comma + name);
            comma = ",";
            qsizetype from = 0;
            for (const auto& [at, l] : places) {
                out(head.mid(from, at - from));
                QByteArray sep;
                read = stores().readRows(k->name, l->field, [&](const QJsonValue& e) {
                    out(sep + compactText(e));
                    sep = ",";
                }) && read;
                from = at;
            }
            out(head.mid(from));
        }
        out("}");
    }
    out("}");
    return read;
}

// A backup file read as it is parsed, without the whole of it in memory. Every value below the records
// is handed whole to Qt's parser, so that it is judged and read exactly as in a document read whole;
// the stores' compact text is made on the way for their digest. A file this writer does not make
// (members out of their order, keys with escapes, a byte-order mark, anything the parser here refuses)
// is left to the reading of the whole file, which has the last word on it.
struct Parsed {
    bool streamable = true;
    QJsonValue format, version, sha256;
    bool storesObject = false;
    QByteArray digest;
    QJsonObject given[2]; // the main store's values and the product store's; a record with its lists as []
    struct List {
        bool valid = true;
        qsizetype count = 0;
        QList<Dated> dated; // until the years are inferred
        std::vector<int> years;
    };
    std::map<QString, List> lists;
    const QJsonObject& of(const Key& k) const { return given[*k.store == MAIN ? 0 : 1]; }
};

// The file in chunks, keeping the text since the last mark.
class Stream {
public:
    using Ch = char;
    explicit Stream(QIODevice& in) : m_in(in) { fill(); }
    Ch Peek() const { return m_at < m_buf.size() ? m_buf[m_at] : '\0'; }
    Ch Take() {
        if (m_at >= m_buf.size()) return '\0';
        const Ch c = m_buf[m_at++];
        ++m_count;
        if (m_at == m_buf.size()) fill();
        return c;
    }
    size_t Tell() const { return m_count; }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

    // The text from here on, less the `skip` characters about to be taken.
    void mark(qsizetype skip = 0) {
        m_kept.clear();
        m_from = m_at;
        m_skip = skip;
    }
    QByteArray text() const { return (m_kept + m_buf.sliced(m_from, m_at - m_from)).sliced(m_skip); }
    bool atEnd() const { return m_at >= m_buf.size() && m_in.atEnd(); }

private:
    void fill() {
        m_kept.append(QByteArrayView(m_buf).sliced(m_from, m_at - m_from));
        m_buf = m_in.read(256 * 1024);
        m_at = m_from = 0;
    }
    QIODevice& m_in;
    QByteArray m_buf, m_kept;
    qsizetype m_at = 0, m_from = 0, m_skip = 0;
    size_t m_count = 0;
};

using Element = std::function<void(const Key&, const Key::List&, qsizetype, const QJsonValue&)>;

class Scanner : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Scanner> {
public:
    Scanner(Stream& in, Parsed& out, const Element& element) : m_in(in), m_out(out), m_element(element) {}
    bool Default() { return m_leaf > 0 || leafDone(); }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close('}'); }
    bool EndArray(rapidjson::SizeType) { return close(']'); }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (m_leaf > 0) return true;
        for (rapidjson::SizeType i = 0; i < n; ++i)
            if (s[i] < 0x20 || s[i] > 0x7e || s[i] == '"' || s[i] == '\\') return refuse();
        Level& l = m_levels.back();
        const QString key = QString::fromLatin1(s, qsizetype(n));
        if (l.kind == Root) {
            if (!l.seen.insert(key).second) return refuse();
        } else {
            // The compact text sorts the members; a file in another order is read whole.
            if (l.count > 0 && !(l.last < key)) return refuse();
            hash((l.count > 0 ? ",\"" : "\"") + QByteArray(s, qsizetype(n)) + "\":");
        }
        l.last = key;
        ++l.count;
        m_in.mark();
        return true;
    }

private:
    enum Kind { Root, Stores, Store, Record, List };
    struct Level {
        Kind kind;
        const QString* store = nullptr;
        const ::Key* key = nullptr;
        const ::Key::List* list = nullptr;
        QString last = {};
        qsizetype count = 0;
        QJsonObject head = {};
        std::set<QString> seen = {};
    };

    bool refuse() {
        m_out.streamable = false;
        return false;
    }
    void hash(const QByteArray& text) { m_hash.addData(text); }

    // What a value under `up` is when it starts: a level of its own, or a value read whole.
    std::optional<Level> levelFor(const Level& up, bool object) const {
        if (up.kind == Root && object && up.last == QLatin1String("stores")) return Level{Stores};
        if (up.kind == Stores && object && (up.last == MAIN || up.last == PRODUCT))
            return Level{Store, up.last == MAIN ? &MAIN : &PRODUCT};
        if (up.kind == Store && object)
            for (const ::Key& k : keys())
                if (k.store == up.store && k.name == up.last && !k.lists.empty())
                    return Level{Record, up.store, &k};
        if (up.kind == Record && !object)
            for (const ::Key::List& l : up.key->lists)
                if (l.field == up.last) return Level{List, up.store, up.key, &l};
        return std::nullopt;
    }
    bool open(bool object) {
        if (m_leaf > 0) return ++m_leaf, true;
        // The parser tells of a bracket before it takes it.
        if (m_levels.empty()) {
            if (!object) return refuse();
            m_levels.push_back(Level{Root});
            m_in.mark(1);
            return true;
        }
        std::optional<Level> level = levelFor(m_levels.back(), object);
        if (!level) return m_leaf = 1, true;
        hash(object ? "{" : "[");
        m_levels.push_back(std::move(*level));
        m_in.mark(1);
        return true;
    }
    bool close(char c) {
        if (m_leaf > 0) return --m_leaf > 0 || leafDone(c);
        Level l = std::move(m_levels.back());
        m_levels.pop_back();
        if (l.kind != Root) hash(QByteArray(1, c));
        if (l.kind == Stores) {
            m_out.storesObject = true;
            m_out.digest = m_hash.result().toHex();
        } else if (l.kind == Record) {
            m_out.given[*l.store == MAIN ? 0 : 1].insert(l.key->name, l.head);
        } else if (l.kind == List) {
            m_levels.back().head.insert(l.list->field, QJsonArray());
        }
        m_in.mark(1);
        return true;
    }
    bool leafDone(char closing = 0) {
        QByteArray text = m_in.text();
        if (closing) text.append(closing);
        // What comes before the value: the end of the one before, a separator, white space.
        qsizetype from = 0;
        while (from < text.size() && std::strchr(",: \t\n\r", text[from]))
            ++from;
        // As deep as it lies in the file, so that the parser judges it as it would there.
        const qsizetype depth = qsizetype(m_levels.size());
        QByteArray wrapped(depth, '[');
        wrapped.append(QByteArrayView(text).sliced(from)).append(QByteArray(depth, ']'));
        text.clear();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
        if (error.error != QJsonParseError::NoError) return refuse();
        QJsonValue v = doc.array().at(0);
        for (qsizetype i = 1; i < depth; ++i)
            v = v.toArray().at(0);
        Level& l = m_levels.back();
        switch (l.kind) {
        case Root:
            if (l.last == QLatin1String("format")) m_out.format = v;
            if (l.last == QLatin1String("version")) m_out.version = v;
            if (l.last == QLatin1String("sha256")) m_out.sha256 = v;
            break;
        case Stores: // a store that is not an object holds none of its keys
            hash(compactText(v));
            break;
        case Store:
            hash(compactText(v));
            m_out.given[*l.store == MAIN ? 0 : 1].insert(l.last, v);
            break;
        case Record:
            hash(compactText(v));
            l.head.insert(l.last, v);
            break;
        case List:
            hash((l.count > 0 ? "," : "") + compactText(v));
            m_element(*l.key, *l.list, l.count++, v);
            break;
        }
        m_in.mark(closing ? 1 : 0);
        return true;
    }

    Stream& m_in;
    Parsed& m_out;
    const Element& m_element;
    std::vector<Level> m_levels;
    int m_leaf = 0; // depth inside a value read whole
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

void scan(QIODevice& in, Parsed& out, const Element& element) {
    in.seek(0);
    Stream stream(in);
    Scanner scanner(stream, out, element);
    rapidjson::Reader reader;
    constexpr unsigned FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<FLAGS>(stream, scanner).IsError() || !stream.atEnd()) out.streamable = false;
}

// The first reading: the whole file checked, and each list element's day key kept for its year.
Parsed examine(QIODevice& in) {
    Parsed p;
    scan(in, p, [&](const Key& k, const Key::List& l, qsizetype, const QJsonValue& e) {
        Parsed::List& list = p.lists[listName(k, l)];
        list.valid = list.valid && l.valid(e);
        Dated d = l.dated(e);
        if (!list.dated.isEmpty() && list.dated.last().date == d.date) d.date = list.dated.last().date;
        list.dated.append(std::move(d));
        ++list.count;
    });
    for (auto& [name, list] : p.lists) {
        TextUtil::inferYears(list.dated);
        for (const Dated& d : list.dated)
            list.years.push_back(d.year);
        list.dated = {};
    }
    return p;
}

// The same judgement as read() gives for the whole document.
QString verdict(const Parsed& p) {
    if (p.format.toString() != Backup::FORMAT) return NOT_A_BACKUP;
    const QJsonValue version = p.version;
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return DAMAGED;
    if (version.toDouble() > Backup::VERSION) return NEWER;
    if (!p.storesObject || p.sha256.toString().toUtf8() != p.digest) return DAMAGED;
    for (const Key& k : keys()) {
        const QJsonObject& store = p.of(k);
        if (!store.contains(k.name)) {
            if (!k.optional) return DAMAGED;
            continue;
        }
        if (!k.valid(store.value(k.name))) return DAMAGED;
        for (const Key::List& l : k.lists) {
            const auto it = p.lists.find(listName(k, l));
            if (it != p.lists.end() && !it->second.valid) return DAMAGED;
        }
    }
    return QString();
}

// Writes a checked file's data key by key (a record's lists row by row, read from the file again), then
// reloads both stores from disk; true when every key reads back as the file has it.
bool apply(QIODevice& in, const Parsed& p, const std::function<void(int)>& step, int& writes) {
    const Key* lastRecord = nullptr;
    for (const Key& k : keys())
        if (!k.lists.empty() && p.of(k).contains(k.name)) lastRecord = &k;
    std::map<QString, QByteArray> rows; // each list's canonical elements, as a digest
    bool same = true;
    // The whole replacement is one change: a kill leaves wholly the old or wholly the new data.
    ::stores().begin();
    for (const Key& k : keys()) {
        const QJsonObject& store = p.of(k);
        if (!store.contains(k.name) && k.whenAbsent.isUndefined()) continue;
        if (step) step(writes);
        ++writes;
        if (k.lists.empty()) {
            ::stores().write(k.name,
                             store.contains(k.name) ? k.canonical(store.value(k.name)) : k.whenAbsent);
            continue;
        }
        ::stores().writeHead(k.name, k.canonical(store.value(k.name)));
        if (&k != lastRecord) continue;
        // The records' lists, in the order the file holds them.
        std::map<QString, std::unique_ptr<QCryptographicHash>> hashes;
        for (const Key& r : keys())
            for (const Key::List& l : r.lists)
                hashes[listName(r, l)] = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
        const std::vector<int> none;
        Parsed again;
        scan(in, again, [&](const Key& key, const Key::List& l, qsizetype i, const QJsonValue& e) {
            const QString name = listName(key, l);
            const auto known = p.lists.find(name);
            const std::vector<int>& years = known == p.lists.end() ? none : known->second.years;
            const QJsonValue c = l.canonical(e, size_t(i) < years.size() ? years[size_t(i)] : 0);
            ::stores().writeRow(key.name, l.field, c);
            hashes[name]->addData(compactText(c) + ',');
        });
        for (const auto& [name, h] : hashes)
            rows[name] = h->result();
        // A file changed since it was checked is not restored.
        same = again.streamable && again.digest == p.digest;
    }
    ::stores().end();
    // A write that did not reach the disk shows only when the stores are read from it again.
    if (step) step(-1);
    ::stores().reopen();
    if (!same) {
        Trace::line(QStringLiteral("restore: the file changed while it was read"));
        return false;
    }
    for (const Key& k : keys()) {
        const QJsonObject& store = p.of(k);
        if (!store.contains(k.name) && k.whenAbsent.isUndefined()) continue;
        bool landed;
        if (k.lists.empty()) {
            const QJsonValue want = store.contains(k.name) ? k.canonical(store.value(k.name)) : k.whenAbsent;
            landed = ::stores().read(k.name).value_or(QJsonValue(QJsonValue::Undefined)) == want;
        } else {
            landed = ::stores().readHead(k.name) == k.canonical(store.value(k.name));
            for (const Key::List& l : k.lists) {
                QCryptographicHash h(QCryptographicHash::Sha256);
                landed = ::stores().readRows(k.name, l.field,
                                             [&](const QJsonValue& e) { h.addData(compactText(e) + ','); }) &&
                         landed && h.result() == rows[listName(k, l)];
            }
        }
        if (!landed) {
            Trace::line(QStringLiteral("restore: ") + k.name + QStringLiteral(" did not reach the disk"));
            return false;
        }
    }
    return true;
}
} // namespace

void Backup::install(Stores s) {
    stores() = std::move(s);
}

QJsonObject Backup::snapshot() {
    QJsonObject main, product;
    for (const Key& k : keys()) {
        const std::optional<QJsonValue> v = stores().read(k.name);
        if (!v) continue;
        (*k.store == MAIN ? main : product).insert(k.name, *v);
    }
    return {{MAIN, main}, {PRODUCT, product}};
}

QByteArray Backup::document(const QJsonObject& stores) {
    // The format name comes first, so that even a cut-off file is known for a backup.
    QByteArray out = "{\"format\":\"" + FORMAT.toUtf8() + "\",\"version\":" + QByteArray::number(VERSION) +
                     ",\"created\":\"" + Platform::scheduler().now().toUTC().toString(Qt::ISODate).toUtf8() +
                     "\",\"sha256\":\"" + digest(stores) + "\",\"stores\":" + compact(stores) + "}\n";
    return out;
}

QString Backup::read(const QByteArray& bytes, QJsonObject& stores) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const bool ours = bytes.left(64).contains("\"format\":\"" + FORMAT.toUtf8() + "\"");
        return ours ? DAMAGED : NOT_A_BACKUP;
    }
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value("format").toString() != FORMAT) return NOT_A_BACKUP;
    const QJsonValue version = root.value("version");
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return DAMAGED;
    if (version.toDouble() > VERSION) return NEWER;
    const QJsonObject given = root.value("stores").toObject();
    if (!root.value("stores").isObject() || root.value("sha256").toString().toUtf8() != digest(given))
        return DAMAGED;
    QJsonObject main, product;
    for (const Key& k : keys()) {
        const QJsonObject store = given.value(*k.store).toObject();
        if (!store.contains(k.name)) {
            if (!k.optional) return DAMAGED;
            if (!k.whenAbsent.isUndefined()) (*k.store == MAIN ? main : product).insert(k.name, k.whenAbsent);
            continue;
        }
        const QJsonValue v = store.value(k.name);
        if (!k.valid(v)) return DAMAGED;
        (*k.store == MAIN ? main : product).insert(k.name, k.canonical(v));
    }
    stores = QJsonObject{{MAIN, main}, {PRODUCT, product}};
    return QString();
}

QString Backup::unreadMessage() {
    return UNREAD;
}

QString Backup::save(const QString& file) {
    QSaveFile f(file);
    bool written = f.open(QIODevice::WriteOnly);
    auto put = [&](const QByteArray& bytes) { written = written && f.write(bytes) == bytes.size(); };
    // The format name comes first, so that even a cut-off file is known for a backup.
    const QByteArray start = "{\"format\":\"" + FORMAT.toUtf8() +
                             "\",\"version\":" + QByteArray::number(VERSION) + ",\"created\":\"" +
                             Platform::scheduler().now().toUTC().toString(Qt::ISODate).toUtf8() +
                             "\",\"sha256\":\"";
    put(start);
    // The digest of the stores precedes them: its place is kept, and it is filled in once they are
    // written, before the file takes its name.
    put(QByteArray(64, '0'));
    put("\",\"stores\":");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const bool read = writeStores([&](const QByteArray& bytes) {
        digest.addData(bytes);
        put(bytes);
    });
    put("}\n");
    // Asked after the reading: a diary's rows are read when first needed, and may fail then.
    if (!read || stores().readOnly()) {
        f.cancelWriting();
        return UNREAD;
    }
    written = written && f.seek(start.size());
    put(digest.result().toHex());
    if (written && f.commit()) return QString();
    Trace::line(QStringLiteral("backup to ") + file + QStringLiteral(" failed: ") + f.errorString());
    return QStringLiteral("Не удалось сохранить резервную копию. Выберите папку, доступную для записи.");
}

namespace {
// Opens and checks a backup file as a restore reads it: the message for the user, empty when it may be
// restored; then `source` is what to restore from (the file, or the canonical copy of one read whole).
QString judge(QFile& in, QTemporaryFile& whole, Parsed& target, QIODevice*& source) {
    if (!in.open(QIODevice::ReadOnly)) {
        Trace::line(QStringLiteral("restore: ") + in.errorString());
        return QStringLiteral("Не удалось открыть файл резервной копии.");
    }
    if (in.size() > MAX_BYTES) return NOT_A_BACKUP;
    target = examine(in);
    source = &in;
    if (!target.streamable) {
        // Read whole, as it always was; its canonical data then go through a file of this writer's.
        QJsonObject stores;
        in.seek(0);
        const QString message = Backup::read(in.readAll(), stores);
        if (!message.isEmpty()) return message;
        if (!whole.open() || whole.write(Backup::document(stores)) < 0 || !whole.flush())
            return QStringLiteral("Не удалось сохранить текущие данные перед восстановлением. "
                                  "Данные не изменены.");
        target = examine(whole);
        source = &whole;
    }
    return target.streamable ? verdict(target) : DAMAGED;
}
} // namespace

QString Backup::check(const QString& file) {
    QFile in(file);
    QTemporaryFile whole;
    Parsed target;
    QIODevice* source = nullptr;
    return judge(in, whole, target, source);
}

Backup::Result Backup::restore(const QString& file, const std::function<void(int)>& step) {
    Result r;
    QFile in(file);
    QTemporaryFile whole;
    Parsed target;
    QIODevice* source = nullptr;
    r.message = judge(in, whole, target, source);
    if (!r.message.isEmpty()) return r;

    // The data as it is goes to a file of its own before anything is replaced.
    if (stores().readOnly()) {
        r.message = UNREAD;
        return r;
    }
    const QString folder = stores().dataDir() + QStringLiteral("/backups");
    // Never over an earlier safety copy: that one may be all that is left of older data.
    const QString stem = folder + QStringLiteral("/before-restore-") +
                         Platform::scheduler().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    r.safetyCopy = stem + QStringLiteral(".norvel-backup");
    for (int n = 2; QFileInfo::exists(r.safetyCopy); ++n)
        r.safetyCopy = stem + QStringLiteral("-%1.norvel-backup").arg(n);
    const bool hadFolder = QFileInfo(folder).isDir();
    const QString saved = QDir().mkpath(folder) ? save(r.safetyCopy) : QStringLiteral("no folder");
    if (!saved.isEmpty()) {
        Trace::line(QStringLiteral("restore: no safety copy in ") + folder);
        r.safetyCopy.clear();
        if (saved == UNREAD) {
            // The data could not be read: nothing of this restore is left behind.
            if (!hadFolder) QDir().rmdir(folder);
            r.message = UNREAD;
            return r;
        }
        r.message = QStringLiteral("Не удалось сохранить текущие данные перед восстановлением. "
                                   "Данные не изменены.");
        return r;
    }

    int writes = 0;
    if (apply(*source, target, step, writes)) {
        r.ok = true;
        r.message = QStringLiteral("Данные восстановлены из резервной копии.");
        return r;
    }
    QFile kept(r.safetyCopy);
    bool back = kept.open(QIODevice::ReadOnly);
    if (back) {
        const Parsed before = examine(kept);
        back = before.streamable && verdict(before).isEmpty() && apply(kept, before, step, writes);
    }
    r.message = back ? QStringLiteral("Не удалось записать данные, восстановление отменено. "
                                      "Прежние данные на месте.")
                     : QStringLiteral("Не удалось записать данные. Прежние данные сохранены в файле ") +
                           QDir::toNativeSeparators(r.safetyCopy) + QLatin1Char('.');
    return r;
}
