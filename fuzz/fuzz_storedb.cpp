// The main store's database. The first byte picks the input's meaning:
// - even: the rest is a norvel.db file. Whatever opens must read every key, and after a write read
//   back the same values from a fresh open.
// - odd: the rest is a run of changes (list splices, whole values, loose keys) against a plain model;
//   the image and a fresh open of the database must both equal the model after every run.
#include "store/LocalStore.h"
#include "store/StoreDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
[[noreturn]] void fail(const char* what, const QString& key = QString()) {
    std::fprintf(stderr, "store database broken: %s %s\n", what, key.toUtf8().constData());
    std::abort();
}

struct Input {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    unsigned next() {
        if (!n) return 0;
        --n;
        return *p++;
    }
};

QJsonObject entry(unsigned v) {
    return QJsonObject{{"name", QStringLiteral("Запись %1").arg(v)}, {"kkal", double(v) / 4}};
}

void fileMode(const QString& dir, const QByteArray& bytes) {
    QFile f(dir + QStringLiteral("/norvel.db"));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(bytes);
    f.close();
    std::map<QString, QJsonValue> seen;
    {
        StoreDb db;
        db.open(dir);
        for (const QString& k : db.keys())
            seen[k] = db.value(k);
        if (db.readOnly()) return;
        db.set(QStringLiteral("rate"), true);
        seen[QStringLiteral("rate")] = true;
        if (db.dirty()) return; // the write did not reach the disk; the image still holds it
    }
    StoreDb again;
    again.open(dir);
    for (const auto& [k, v] : seen)
        if (again.value(k) != v) fail("value changed after a write", k);
}

void changeMode(const QString& dir, Input in) {
    std::map<QString, QJsonValue> model;
    StoreDb db;
    db.open(dir);
    QJsonArray products, water;
    unsigned serial = 0;
    while (!in.empty()) {
        const unsigned op = in.next() % 5;
        if (op == 0 || op == 1) {
            // A splice of the diary's entries: at, removed, inserted.
            const qsizetype at = in.next() % (products.size() + 1);
            const qsizetype removed = std::min<qsizetype>(in.next() % 4, products.size() - at);
            const unsigned inserted = in.next() % 4;
            StoreDb::Splice s;
            s.field = QStringLiteral("products");
            s.at = at;
            s.removed = removed;
            for (qsizetype i = 0; i < removed; ++i)
                products.removeAt(at);
            for (unsigned i = 0; i < inserted; ++i) {
                const QJsonObject e = entry(++serial);
                products.insert(at + i, e);
                s.inserted.push_back(LocalStore::serialize(e));
            }
            std::vector<StoreDb::Splice> all;
            all.push_back(std::move(s));
            db.setSpliced(QStringLiteral("pfctask"), QJsonObject{{"kkal", -1}}, std::move(all));
            model[QStringLiteral("pfctask")] = QJsonObject{{"kkal", -1}, {"products", products}};
        } else if (op == 2) {
            // The water list as a whole value, changed at one place.
            const qsizetype at = in.next() % (water.size() + 1);
            if (in.next() % 2 && at < water.size())
                water.removeAt(at);
            else
                water.insert(at, QJsonObject{{"drunk", int(++serial)}, {"date", "05.03"}});
            const QJsonObject game{{"myWeight", 70}, {"waterTasks", water}};
            db.set(QStringLiteral("game"), game);
            model[QStringLiteral("game")] = game;
        } else if (op == 3) {
            const bool v = in.next() % 2;
            db.set(QStringLiteral("rate"), v);
            model[QStringLiteral("rate")] = v;
        } else {
            // The whole diary replaced by a value of another kind, then built again.
            const QJsonValue v =
                in.next() % 2 ? QJsonValue(7) : QJsonValue(QJsonObject{{"products", products}});
            db.set(QStringLiteral("pfctask"), v);
            model[QStringLiteral("pfctask")] = v;
            if (!v.isObject()) products = QJsonArray();
        }
    }
    for (const auto& [k, v] : model)
        if (db.value(k) != v) fail("image differs from the model", k);
    StoreDb again;
    again.open(dir);
    for (const auto& [k, v] : model)
        if (again.value(k) != v) fail("database differs from the model", k);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    QTemporaryDir dir;
    if (!dir.isValid()) return 0;
    if (data[0] % 2 == 0)
        fileMode(dir.path(), QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    else
        changeMode(dir.path(), Input{data + 1, size - 1});
    return 0;
}
