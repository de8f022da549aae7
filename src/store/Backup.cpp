#include "Backup.h"

#include "Records.h"
#include "platform/Platform.h"
#include "platform/Trace.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cmath>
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

// One stored key: how it is checked and made canonical; the installed stores read and write it.
struct Key {
    const QString* store;
    QString name;
    bool optional; // a loose value that may never have been written
    std::function<bool(const QJsonValue&)> valid;
    std::function<QJsonValue(const QJsonValue&)> canonical;
    // What an older file without the key restores (undefined: the key is left as it is).
    QJsonValue whenAbsent = QJsonValue::Undefined;
};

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
        v.push_back({&MAIN, QStringLiteral("reminders"), true, [](const QJsonValue& j) { return j.isObject(); },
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

// Writes `stores` key by key, then reloads both stores from disk; true when every key reads back.
bool apply(const QJsonObject& stores, const std::function<void(int)>& step, int& writes) {
    // The whole replacement is one change: a kill leaves wholly the old or wholly the new data.
    ::stores().begin();
    for (const Key& k : keys()) {
        const QJsonObject store = stores.value(*k.store).toObject();
        if (!store.contains(k.name)) continue;
        if (step) step(writes);
        ++writes;
        ::stores().write(k.name, store.value(k.name));
    }
    ::stores().end();
    // A write that did not reach the disk shows only when the stores are read from it again.
    if (step) step(-1);
    ::stores().reopen();
    const QJsonObject now = Backup::snapshot();
    for (const Key& k : keys()) {
        const QJsonObject want = stores.value(*k.store).toObject();
        if (want.contains(k.name) && now.value(*k.store).toObject().value(k.name) != want.value(k.name)) {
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
    // Asked after the reading: a diary's rows are read when first needed, and may fail then.
    const QByteArray bytes = document(snapshot());
    if (stores().readOnly()) return UNREAD;
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return QString();
    Trace::line(QStringLiteral("backup to ") + file + QStringLiteral(" failed: ") + f.errorString());
    return QStringLiteral("Не удалось сохранить резервную копию. Выберите папку, доступную для записи.");
}

Backup::Result Backup::restore(const QString& file, const std::function<void(int)>& step) {
    Result r;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        Trace::line(QStringLiteral("restore: ") + in.errorString());
        r.message = QStringLiteral("Не удалось открыть файл резервной копии.");
        return r;
    }
    if (in.size() > MAX_BYTES) {
        r.message = NOT_A_BACKUP;
        return r;
    }
    QJsonObject target;
    r.message = read(in.readAll(), target);
    if (!r.message.isEmpty()) return r;

    // The data as it is goes to a file of its own before anything is replaced.
    const QJsonObject before = snapshot();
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
    if (!QDir().mkpath(folder) || !save(r.safetyCopy).isEmpty()) {
        Trace::line(QStringLiteral("restore: no safety copy in ") + folder);
        r.safetyCopy.clear();
        r.message = QStringLiteral("Не удалось сохранить текущие данные перед восстановлением. "
                                   "Данные не изменены.");
        return r;
    }

    int writes = 0;
    if (apply(target, step, writes)) {
        r.ok = true;
        r.message = QStringLiteral("Данные восстановлены из резервной копии.");
        return r;
    }
    const bool back = apply(before, step, writes);
    r.message = back ? QStringLiteral("Не удалось записать данные, восстановление отменено. "
                                      "Прежние данные на месте.")
                     : QStringLiteral("Не удалось записать данные. Прежние данные сохранены в файле ") +
                           QDir::toNativeSeparators(r.safetyCopy) + QLatin1Char('.');
    return r;
}
