/*
 * Reads and writes the app's lasting values as typed records over two stores: a main one for most
 * keys and a product store for the own-product list. Both open on first use and are dropped when
 * the data directory is set. The diary and the water history are also held decoded in memory,
 * tagged with the store's revision of their key, and a read compares revisions before using them.
 * Row changes go to the store as splices. A failed write is retried on a timer, and a transaction
 * uses a journal in the main store to keep both stores in step.
 */
#include "Shared.h"

#include "TextUtil.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "store/Backup.h"
#include "store/LocalStore.h"
#include "store/Records.h"
#include "store/StoreAlerts.h"
#include "store/StoreDb.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {
// These strings are the keys in the stored documents, so changing one hides whatever was saved
// under the old name.
const QString K_GAME = QStringLiteral("game");
const QString K_PFCTASK = QStringLiteral("pfctask");
const QString K_FPCCONFIG = QStringLiteral("fpcconfig");
const QString K_FIRSTRUN = QStringLiteral("firstrun");
const QString K_RATE = QStringLiteral("rate");
const QString K_ALLOWVK = QStringLiteral("allowvk");
const QString K_FAVORITES = QStringLiteral("favorites2");
const QString K_ADDPRODUCT = QStringLiteral("addProduct");
const QString K_WEIGHTLOG = QStringLiteral("weightlog");
const QString K_REMINDERS = QStringLiteral("reminders");
const QString K_THEME = QStringLiteral("theme");

// State shared by the functions below. A null store pointer means not opened yet; mainStore() and
// productStore() fill it on demand.
struct Stores {
    QString dir;
    std::unique_ptr<StoreDb> main;
    std::unique_ptr<LocalStore> product;
    // True while a retry timer is waiting, so several failures in a row start only one.
    bool retryPending = false;
    int retryMs = 30000;
    int depth = 0;               // open transactions
    bool productChanged = false; // in the open transaction
    QByteArray productBefore;    // the own-product list's text when it began
};
using Records::flagField;
using Records::given;
using Records::intField;
using Records::MAX_YEAR;
using Records::textField;

// The own-product list's change as the main store's journal names it.
const QString PRODUCT_JOURNAL = QStringLiteral("product.addProduct");
// Built on first use, so it does not depend on the order in which static objects are initialised.
Stores& stores() {
    static Stores s;
    return s;
}

// An absent key passes, because that record may not have been written yet; a key that is present
// with null or another type fails.
bool isObjectOrAbsent(const QJsonObject& o, const QString& k) {
    return !o.contains(k) || o.value(k).isObject();
}
bool isArrayOrAbsent(const QJsonObject& o, const QString& k) {
    return !o.contains(k) || o.value(k).isArray();
}
// A document of the main store: some key of its own, and each record and list in its JSON form.
// Loose values ("rate" held as text and the like) are left to the reading rules.
bool mainShape(const QJsonObject& doc, QString& why) {
    static const QStringList known{K_GAME,
                                   K_PFCTASK,
                                   K_FPCCONFIG,
                                   K_FIRSTRUN,
                                   K_RATE,
                                   K_ALLOWVK,
                                   K_FAVORITES,
                                   QStringLiteral("update"),
                                   QStringLiteral("recipspath")};
    bool own = false;
    for (const QString& k : known)
        own = own || doc.contains(k);
    // The comma operator sets the reason and still returns false in one statement.
    if (!own) return why = QStringLiteral("no key of this store"), false;
    for (const QString& k : {K_GAME, K_PFCTASK, K_FPCCONFIG, K_FIRSTRUN})
        if (!isObjectOrAbsent(doc, k)) return why = k + QStringLiteral(" is not a record"), false;
    if (!isArrayOrAbsent(doc, K_FAVORITES)) return why = QStringLiteral("favorites2 is not a list"), false;
    // toObject() gives an empty object when the record is absent, so the checks on its inner lists
    // then pass.
    const QJsonObject diary = doc.value(K_PFCTASK).toObject();
    if (!isArrayOrAbsent(diary, QStringLiteral("products")) || !isArrayOrAbsent(diary, QStringLiteral("pfc")))
        return why = QStringLiteral("pfctask lists are not lists"), false;
    if (!isArrayOrAbsent(doc.value(K_GAME).toObject(), QStringLiteral("waterTasks")))
        return why = QStringLiteral("waterTasks is not a list"), false;
    return true;
}
// Unlike the main store's list checks, this one also refuses a document where the list is missing.
bool productShape(const QJsonObject& doc, QString& why) {
    if (doc.value(K_ADDPRODUCT).isArray()) return true;
    why = QStringLiteral("addProduct is not a list");
    return false;
}

// Turns a failed write into one timed retry. The retry reports back here, so tries go on until one
// succeeds or the data directory changes.
void afterWrite(bool ok) {
    if (ok || stores().retryPending) return;
    // The unsaved change is in the image; it is tried again a while later, by the next write, and at exit.
    stores().retryPending = true;
    // The directory is captured because the stores may be switched while the timer waits; a retry
    // meant for the old ones must not act on the new ones.
    const QString dir = stores().dir;
    Platform::scheduler().after(stores().retryMs, [dir] {
        if (stores().dir != dir) return;
        // Cleared before the flush, or a second failure would find a retry still pending and start
        // no new timer.
        stores().retryPending = false;
        afterWrite(Shared::flush());
    });
}

// Opens the main store on first use. A reference taken from here dangles after setDataDir() drops
// the store, so it must not be kept across a directory change.
StoreDb& mainStore() {
    Stores& s = stores();
    if (!s.main) {
        // Leftovers of both stores go at start-up, whichever this run opens.
        LocalStore::removeLeftovers(Shared::dataDir(), QStringLiteral("product"));
        s.main = std::make_unique<StoreDb>(mainShape);
        s.main->open(Shared::dataDir());
    }
    return *s.main;
}

// If just one text is empty the values differ. Texts with different bytes are compared once more
// as parsed values, so a difference in formatting alone does not count as a change.
bool sameValue(const QByteArray& a, const QByteArray& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
    return a == b || LocalStore::parseText(a) == LocalStore::parseText(b);
}

// A change of the own products that the main store committed with the rest of its change and that
// may not have reached product.json: written now, unless the document changed since in another way.
void finishJournal(StoreDb& main, LocalStore& product) {
    const auto it = main.journal().find(PRODUCT_JOURNAL);
    // An entry still marked dirty is left alone; flush() and the end of a transaction call this
    // function again.
    if (it == main.journal().end() || it->second.dirty) return;
    const QByteArray now = product.text(K_ADDPRODUCT);
    bool done = true;
    // With before [A] and after [A,B]: a stored [A,B] only has its journal cleared, a stored [A]
    // is brought up to [A,B], and a stored [C] is kept as it is.
    if (!product.readOnly() && !sameValue(now, it->second.after)) {
        if (sameValue(now, it->second.before)) {
            Trace::line(QStringLiteral("store product: the own products of the last change written"));
            done = product.setEncoded(K_ADDPRODUCT, it->second.after);
        } else {
            Trace::line(QStringLiteral("store product: changed since the journal; the journal dropped"));
        }
    }
    // A failed write keeps the journal, so a later call can still finish the change.
    if (done) main.clearJournal(PRODUCT_JOURNAL);
}

// The main store opens first because its journal may hold a product change still to be written.
// The shape check is set before open(), so that it is in place when the document is loaded.
LocalStore& productStore() {
    Stores& s = stores();
    if (!s.product) {
        StoreDb& main = mainStore();
        s.product = std::make_unique<LocalStore>(QStringLiteral("product"));
        s.product->setShapeCheck(productShape);
        s.product->open(Shared::dataDir());
        finishJournal(main, *s.product);
    }
    return *s.product;
}
// Passes the result to afterWrite(), so a failed write gets its retry.
void setMain(const QString& key, const QJsonValue& v) {
    afterWrite(mainStore().set(key, v));
}

} // namespace

// The stores are only dropped here; the next access opens them in the new directory. Setting depth
// to 0 tells the destructor of a transaction that is still open that its stores are gone.
void Shared::setDataDir(const QString& dir) {
    stores().dir = dir;
    Platform::setDataDir(dir);
    stores().main.reset();
    stores().product.reset();
    stores().retryPending = false;
    stores().depth = 0;
    stores().productChanged = false;
    StoreAlerts::dropPending();
}

// Counts from the next retry that is scheduled; a timer already waiting keeps its old delay.
void Shared::setRetryInterval(int ms) {
    stores().retryMs = ms;
}

// Writes the stores that are open and have unsaved changes, and opens none itself. The result is
// false if either write failed.
bool Shared::flush() {
    Stores& s = stores();
    bool ok = true;
    if (s.main && s.main->dirty()) ok = s.main->flush() && ok;
    // An own-product change that belongs to a main store change waits for it to reach the disk.
    const bool waits = s.main && !ok && !s.main->readOnly() && s.main->journal().count(PRODUCT_JOURNAL);
    // The call stands before "&& ok", so a failed main store does not hold back a product change
    // that is independent of it.
    if (s.product && s.product->dirty() && !waits) ok = s.product->flush() && ok;
    // The journal is looked at only after both writes went through, since until then it may still
    // be needed to repeat the product change.
    if (s.main && s.product && ok) finishJournal(*s.main, *s.product);
    return ok;
}

// Only the outermost scope begins a store transaction; inner ones just raise the count, so their
// writes join the same commit.
Shared::Transaction::Transaction() {
    Stores& s = stores();
    if (s.depth++ > 0) return;
    s.productChanged = false;
    mainStore().begin();
}

// Commits when the outermost scope ends. With an own-product change the order is journal, main
// commit, product file, journal cleared: a stop before the main commit leaves both stores as they
// were, and a stop after it leaves a journal from which the product file can be completed.
Shared::Transaction::~Transaction() {
    Stores& s = stores();
    if (s.depth == 0 || --s.depth > 0) return; // the stores were dropped meanwhile, or an inner scope
    StoreDb& main = mainStore();
    // Read and cleared in one step, so the flag does not carry over into the next transaction.
    if (!std::exchange(s.productChanged, false)) {
        afterWrite(main.commit());
        return;
    }
    LocalStore& product = productStore();
    if (main.readOnly()) {
        // Nothing goes to the main store this run: the own products are written on their own.
        const bool mainOk = main.commit();
        const bool productOk = product.flush();
        afterWrite(mainOk && productOk);
        return;
    }
    // Both texts are needed: "before" lets finishJournal() see that the product file has not been
    // changed since, and "after" is what it then writes.
    main.setJournal(PRODUCT_JOURNAL, std::exchange(s.productBefore, {}), product.text(K_ADDPRODUCT));
    // The product file is not written after a failed commit, as it would run ahead of the main
    // store. The retry goes through flush(), which tries the main store first.
    if (!main.commit()) {
        afterWrite(false);
        return;
    }
    // The own products follow the committed change; a kill before they land is finished at the next start.
    const bool ok = product.flush();
    if (ok) finishJournal(main, product);
    afterWrite(ok);
}

// One read-only store is enough, since a change can span both. Asking opens the main store, and
// also the product store if the main one can be written.
bool Shared::readOnly() {
    return mainStore().readOnly() || productStore().readOnly();
}

// An empty dir means none was chosen yet. The platform's default is then looked up once,
// remembered, and passed to Platform just as setDataDir() does.
QString Shared::dataDir() {
    if (stores().dir.isEmpty()) {
        stores().dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        Platform::setDataDir(stores().dir);
    }
    return stores().dir;
}

// The record codecs live with the store's engine.
QJsonValue Shared::real(double v) {
    return Records::real(v);
}
double Shared::toReal(const QJsonValue& v) {
    return Records::toReal(v);
}
int Shared::cutToInt(double v) {
    return Records::cutToInt(v);
}
QJsonValue Shared::encode(const GameVO& v) {
    return Records::encode(v);
}
GameVO Shared::decodeGame(const QJsonValue& v) {
    return Records::decodeGame(v);
}
WaterTaskVO Shared::decodeWater(const QJsonValue& v) {
    return Records::decodeWater(v);
}
QJsonValue Shared::encode(const PFCTaskVO& v) {
    return Records::encode(v);
}
PFCTaskVO Shared::decodePFCTask(const QJsonValue& v) {
    return Records::decodePFCTask(v);
}
PFCVO Shared::decodePFC(const QJsonValue& v) {
    return Records::decodePFC(v);
}
QJsonValue Shared::encode(const ProductVO& v) {
    return Records::encode(v);
}
ProductVO Shared::decodeProduct(const QJsonValue& v) {
    return Records::decodeProduct(v);
}

// --- game ---

namespace {
// "game" as last read, changed in place with its water rows.
struct GameImage {
    // The store's revision of "game" when the record was read; 0 means nothing is held.
    quint64 revision = 0;
    GameVO game;
};
GameImage& gameImage() {
    static GameImage g;
    return g;
}
} // namespace

// Returns the held record while its revision matches the store's. Otherwise it decodes the head,
// then the water rows one by one, and holds the result for the next call.
GameVO Shared::GameSO() {
    // Screens read "game" several times a step; with years of water records each decode counts.
    GameImage& img = gameImage();
    const StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_GAME);
    // Revision 0 must not match: it is also the image's starting value, so a record that was never
    // read would pass as current.
    if (rev != 0 && rev == img.revision) return img.game;
    const QJsonValue head = s.head(K_GAME);
    GameVO g = decodeGame(head);
    if (head.toObject().value(QLatin1String("waterTasks")).isArray()) {
        const auto& rows = s.rows(K_GAME, QStringLiteral("waterTasks"));
        g.waterTasks.reserve(qsizetype(rows.size()));
        for (const QByteArray& t : rows) {
            WaterTaskVO w = decodeWaterText(t);
            // Taking over the previous record's string lets all neighbouring records of a day
            // share one buffer.
            if (!g.waterTasks.isEmpty() && g.waterTasks.last().date == w.date)
                w.date = g.waterTasks.last().date;
            g.waterTasks.append(std::move(w));
        }
        // This runs after the loop because a record without a year gets it from others in the
        // list.
        TextUtil::inferYears(g.waterTasks);
    }
    if (rev != 0) {
        img.revision = rev;
        img.game = g;
    }
    return g;
}
void Shared::GameSO(const GameVO& v) {
    setMain(K_GAME, encode(v));
}

// Changes one water record without rewriting the history. An index inside the list replaces that
// record and any other value appends: with three records, 1 replaces the second, while -1 or 3
// adds a fourth.
void Shared::GameSO(const WaterChange& c) {
    StoreDb& s = mainStore();
    const QJsonValue head = s.head(K_GAME);
    GameVO g = GameSO();
    const bool replaces = c.at >= 0 && c.at < g.waterTasks.size();
    if (!head.toObject().value(QLatin1String("waterTasks")).isArray()) {
        // Nothing kept as rows yet: the whole record, once.
        if (replaces)
            g.waterTasks[c.at] = c.task;
        else
            g.waterTasks.append(c.task);
        GameSO(g);
        return;
    }
    StoreDb::Splice w;
    w.field = QStringLiteral("waterTasks");
    // One row removed and one inserted at the same place is a replacement; none removed at the end
    // of the list is an append.
    w.at = replaces ? c.at : g.waterTasks.size();
    w.removed = replaces ? 1 : 0;
    w.inserted.push_back(LocalStore::serialize(Records::encode(c.task)));
    std::vector<StoreDb::Splice> splices;
    splices.push_back(std::move(w));
    // The head goes back as it was read, because only a row has changed.
    const bool ok = s.setSpliced(K_GAME, head.toObject(), std::move(splices));
    // The same change is made to the held record, which then takes the store's new revision, so
    // the next GameSO() need not decode years of rows. This is done even after a failed write,
    // since the change is kept for the retry.
    GameImage& img = gameImage();
    img.game = std::move(g);
    if (replaces)
        img.game.waterTasks[c.at] = c.task;
    else
        img.game.waterTasks.append(c.task);
    img.revision = s.revision(K_GAME);
    afterWrite(ok);
}

// --- pfctask ---

namespace {
// A reader for exactly the row texts this store writes (entries, day totals, water records); anything
// else (escapes, other keys or order, numbers in a form JSON refuses) is left to the general parser,
// which has the last word. Years of history are read at every start: this is most of that time.
struct RowReader {
    // The next unread byte. lit() and number() move it only on success, but text() can fail
    // part-way, so a row that fails must be read again from its start by the general parser.
    const char* p;
    const char* end;
    bool lit(const char* s) {
        // The length is compared first, so memcmp stays within the row.
        const size_t n = std::strlen(s);
        if (size_t(end - p) < n || std::memcmp(p, s, n) != 0) return false;
        p += n;
        return true;
    }
    // Checks the JSON number grammar by hand before converting, because from_chars alone also
    // takes forms that JSON refuses, such as 01 or "1.".
    bool number(double& out) {
        const char* q = p;
        if (q < end && *q == '-') ++q;
        if (q >= end || *q < '0' || *q > '9') return false;
        // A leading 0 stands alone: in 012 the number ends after the 0, and the next literal the
        // caller expects then fails on the 1.
        if (*q == '0')
            ++q;
        else
            while (q < end && *q >= '0' && *q <= '9')
                ++q;
        auto digits = [&] {
            const char* s = q;
            while (q < end && *q >= '0' && *q <= '9')
                ++q;
            return q > s;
        };
        // The comma expression steps over the point and then asks for at least one digit.
        if (q < end && *q == '.' && (++q, !digits())) return false;
        if (q < end && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q < end && (*q == '+' || *q == '-')) ++q;
            if (!digits()) return false;
        }
        const auto r = std::from_chars(p, q, out);
        // A number too large for a double, such as 1e999, fails here and is left to the general
        // parser.
        if (r.ec != std::errc() || r.ptr != q) return false;
        p = q;
        return true;
    }
    // JSON has no NaN or infinity, so these are stored as a small object. The literals must match
    // what appendReal() writes, byte for byte.
    bool real(double& out) {
        if (p < end && *p == '{') {
            if (lit("{\"$real\":\"NaN\"}")) return out = NAN, true;
            if (lit("{\"$real\":\"Infinity\"}")) return out = INFINITY, true;
            if (lit("{\"$real\":\"-Infinity\"}")) return out = -INFINITY, true;
            return false;
        }
        return number(out);
    }
    // Takes only strings that need no unescaping, so the bytes between the quotes can be used
    // directly.
    bool text(QString& out) {
        if (p >= end || *p != '"') return false;
        const char* s = ++p;
        bool wide = false;
        while (p < end && *p != '"') {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '\\' || c < 0x20) return false;
            // Plain ASCII cannot be broken UTF-8, so such text skips the search for replacement
            // characters at the end.
            wide = wide || c >= 0x80;
            ++p;
        }
        if (p >= end) return false;
        const QByteArrayView bytes(s, p - s);
        ++p;
        out = QString::fromUtf8(bytes);
        // Broken UTF-8 comes back with replacement characters; the general parser decides on it (and
        // on the rare text that holds one of its own).
        return !wide || !out.contains(QChar::ReplacementCharacter);
    }
};
// Reads the optional last key and the closing brace. A year outside 1 to MAX_YEAR becomes 0, which
// stands for unknown, and any bytes after the brace make the row fail.
bool readYearAndEnd(RowReader& r, int& year) {
    year = 0;
    double y = 0;
    if (r.lit(",\"year\":")) {
        if (!r.number(y)) return false;
        year = y >= 1 && y <= MAX_YEAR ? int(y) : 0;
    }
    return r.lit("}") && r.p == r.end;
}
// The keys must come in exactly the order appendProduct() writes them. If only one of the two
// functions is changed, rows still decode, but through the slower parser. A false result can leave
// e partly filled.
bool readProductRow(const QByteArray& t, ProductVO& e) {
    RowReader r{t.constData(), t.constData() + t.size()};
    if (!(r.lit("{\"carbone\":") && r.real(e.carbone) && r.lit(",\"date\":") && r.text(e.date) &&
          r.lit(",\"fat\":") && r.real(e.fat) && r.lit(",\"kkal\":") && r.real(e.kkal) &&
          r.lit(",\"name\":") && r.text(e.name) && r.lit(",\"protaine\":") && r.real(e.protaine) &&
          r.lit(",\"weight\":") && r.real(e.weight)))
        return false;
    return readYearAndEnd(r, e.year);
}

// The same kind of reader, tied to the key order of appendPFC().
bool readPFCRow(const QByteArray& t, PFCVO& e) {
    RowReader r{t.constData(), t.constData() + t.size()};
    return r.lit("{\"carbone\":") && r.real(e.carbone) && r.lit(",\"date\":") && r.text(e.date) &&
           r.lit(",\"fat\":") && r.real(e.fat) && r.lit(",\"kkal\":") && r.real(e.kkal) &&
           r.lit(",\"protaine\":") && r.real(e.protaine) && readYearAndEnd(r, e.year);
}
bool readWaterRow(const QByteArray& t, WaterTaskVO& e) {
    RowReader r{t.constData(), t.constData() + t.size()};
    // Read as doubles and cut to int only once the whole row has matched. number() is used instead
    // of real(), so a row with a non-finite amount goes to the general parser.
    double capacity = 0, drunk = 0, maxDrunk = 0;
    if (!(r.lit("{\"capacity\":") && r.number(capacity) && r.lit(",\"date\":") && r.text(e.date) &&
          r.lit(",\"drunk\":") && r.number(drunk) && r.lit(",\"maxDrunk\":") && r.number(maxDrunk) &&
          readYearAndEnd(r, e.year)))
        return false;
    e.capacity = Shared::cutToInt(capacity);
    e.drunk = Shared::cutToInt(drunk);
    e.maxDrunk = Shared::cutToInt(maxDrunk);
    return true;
}
} // namespace

// Tries the quick reader first and falls back to parsing the same text in full, so the quick
// reader may refuse a row but must not misread one.
PFCVO Shared::decodePFCText(const QByteArray& text) {
    PFCVO e(0, 0, 0, 0, QString());
    if (readPFCRow(text, e)) return e;
    return decodePFC(LocalStore::parseText(text));
}

WaterTaskVO Shared::decodeWaterText(const QByteArray& text) {
    WaterTaskVO e;
    if (readWaterRow(text, e)) return e;
    return decodeWater(LocalStore::parseText(text));
}

ProductVO Shared::decodeProductText(const QByteArray& text) {
    ProductVO e;
    if (readProductRow(text, e)) return e;
    // A new record is returned rather than e, which may hold fields from the part of the row that
    // did match.
    return decodeProduct(LocalStore::parseText(text));
}

// The diary is the one record that grows without bound (ten entries a day for years), so it is written
// straight to JSON text, and the memory image keeps the record it was last read or written as: a read
// costs a copy-on-write handle instead of a parse of the whole diary.
namespace {
using Writer = LocalStore::Writer;
// NaN is tested before the sign because each comparison with it is false; otherwise it would be
// written as -Infinity.
void appendReal(Writer& w, double v) {
    if (std::isfinite(v)) return w.number(v);
    std::isnan(v) ? w.lit("{\"$real\":\"NaN\"}")
    : v > 0       ? w.lit("{\"$real\":\"Infinity\"}")
                  : w.lit("{\"$real\":\"-Infinity\"}");
}
// "year" sorts last among the keys; written only when known.
void appendYear(Writer& w, int year) {
    // A row with an unknown year is written without the key, reads back as 0, and can still get
    // its year from its neighbours.
    if (year <= 0) return;
    w.lit(",\"year\":");
    w.number(year);
}
void appendProduct(Writer& w, const ProductVO& p) {
    // Keys in the order the generic writer gives them, so both write the same bytes.
    w.lit("{\"carbone\":");
    appendReal(w, p.carbone);
    w.lit(",\"date\":");
    w.string(p.date);
    w.lit(",\"fat\":");
    appendReal(w, p.fat);
    w.lit(",\"kkal\":");
    appendReal(w, p.kkal);
    w.lit(",\"name\":");
    w.string(p.name);
    w.lit(",\"protaine\":");
    appendReal(w, p.protaine);
    w.lit(",\"weight\":");
    appendReal(w, p.weight);
    appendYear(w, p.year);
    w.raw('}');
}
// The keys are in alphabetical order, as Qt's JSON objects sort them, and readPFCRow() accepts
// this text only.
void appendPFC(Writer& w, const PFCVO& p) {
    w.lit("{\"carbone\":");
    appendReal(w, p.carbone);
    w.lit(",\"date\":");
    w.string(p.date);
    w.lit(",\"fat\":");
    appendReal(w, p.fat);
    w.lit(",\"kkal\":");
    appendReal(w, p.kkal);
    w.lit(",\"protaine\":");
    appendReal(w, p.protaine);
    appendYear(w, p.year);
    w.raw('}');
}
// The comma goes before each element except the first, so an empty list gives [].
template <class T, class F> void appendList(Writer& w, const QList<T>& list, F each) {
    w.raw('[');
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) w.raw(',');
        each(w, list[i]);
    }
    w.raw(']');
}

// With == a NaN would differ from itself, and a row holding one would be written again at every
// save.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// Texts copied from the same record share their characters: equal without comparing them.
bool sameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}
// Bit for bit, so that a NaN turned into a number (or -0 into 0) is still written. The fields first,
// then the record's own comparison, which also covers what it gains later.
bool identical(const ProductVO& a, const ProductVO& b) {
    if (!sameBits(a.kkal, b.kkal) || !sameText(a.name, b.name) || !sameText(a.date, b.date)) return false;
    return a.sameAs(b) && sameBits(a.kkal, b.kkal) && sameBits(a.protaine, b.protaine) &&
           sameBits(a.fat, b.fat) && sameBits(a.carbone, b.carbone) && sameBits(a.weight, b.weight) &&
           a.year == b.year;
}
bool identical(const PFCVO& a, const PFCVO& b) {
    return sameBits(a.kkal, b.kkal) && sameBits(a.protaine, b.protaine) && sameBits(a.fat, b.fat) &&
           sameBits(a.carbone, b.carbone) && sameText(a.date, b.date) && a.year == b.year;
}

// The diary as the store's image holds it, kept as a record: a read costs a copy-on-write handle, and a
// write compares records to find the few rows that changed.
struct DiaryImage {
    // 0 means no stored diary is held. Otherwise the diary may be used only while this equals the
    // store's revision of "pfctask".
    quint64 revision = 0;
    PFCTaskVO diary;
    // Where each day key's totals are; made when first asked for, kept in step by row changes.
    QHash<QString, QList<qsizetype>> totalsAt;
    // False makes dayTotalsAt() build totalsAt again; it is reset wherever the diary is replaced
    // as a whole.
    bool indexed = false;
};
DiaryImage& diaryImage() {
    static DiaryImage d;
    return d;
}

// The elements between the common beginning and the common end.
template <class T, class F>
StoreDb::Splice spliceOf(const char* field, const QList<T>& was, const QList<T>& now, F encodeOne) {
    // Going from A B C D to A X C D gives p = 1 and q = 2: one row is removed at 1 and X is
    // inserted there. Equal lists give a splice that removes and inserts nothing.
    qsizetype p = 0;
    while (p < was.size() && p < now.size() && identical(was[p], now[p]))
        ++p;
    // Counting from the end stops where the common beginning ended, or a repeated element would be
    // counted twice. A A becoming A gives p = 1 and q = 0, so one row is removed at 1.
    qsizetype q = 0;
    while (q < was.size() - p && q < now.size() - p &&
           identical(was[was.size() - 1 - q], now[now.size() - 1 - q]))
        ++q;
    StoreDb::Splice s;
    s.field = QLatin1String(field);
    s.at = p;
    s.removed = was.size() - p - q;
    for (qsizetype i = p; i < now.size() - q; ++i) {
        Writer w;
        encodeOne(w, now[i]);
        s.inserted.push_back(w.take());
    }
    return s;
}

// Uses the same element writers as the row splices, so an entry has the same text in both forms.
QByteArray encodeDiary(const PFCTaskVO& t) {
    Writer w(64 + t.products.size() * 170 + t.pfc.size() * 110);
    w.lit("{\"carbone\":");
    appendReal(w, t.carbone);
    w.lit(",\"fat\":");
    appendReal(w, t.fat);
    w.lit(",\"kkal\":");
    appendReal(w, t.kkal);
    w.lit(",\"pfc\":");
    appendList(w, t.pfc, appendPFC);
    w.lit(",\"products\":");
    appendList(w, t.products, appendProduct);
    w.lit(",\"protaine\":");
    appendReal(w, t.protaine);
    w.raw('}');
    return w.take();
}
} // namespace

QByteArray Shared::encodeText(const PFCTaskVO& t) {
    return encodeDiary(t);
}

// Returns the held diary while its revision is current, otherwise rebuilds it from the store's
// rows and holds it. With no stored record it returns the decoder's default and leaves the image
// untouched.
PFCTaskVO Shared::PFCTaskSO() {
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    DiaryImage& img = diaryImage();
    if (rev != 0 && img.revision == rev) return img.diary;
    if (rev == 0) return decodePFCTask(QJsonValue(QJsonValue::Undefined));
    // The record with its lists left empty, then one row per element.
    const QJsonValue head = s.head(K_PFCTASK);
    PFCTaskVO d = decodePFCTask(head);
    if (head.isObject()) {
        const auto& products = s.rows(K_PFCTASK, QStringLiteral("products"));
        d.products.reserve(qsizetype(products.size()));
        // Years of diary repeat the same foods and each day's key: equal texts share one copy.
        QHash<QString, QString> names;
        for (const QByteArray& t : products) {
            ProductVO p = decodeProductText(t);
            if (!d.products.isEmpty() && d.products.last().date == p.date) p.date = d.products.last().date;
            const auto known = names.constFind(p.name);
            if (known != names.constEnd())
                p.name = *known;
            else
                names.insert(p.name, p.name);
            d.products.append(std::move(p));
        }
        for (const QByteArray& t : s.rows(K_PFCTASK, QStringLiteral("pfc")))
            d.pfc.append(decodePFCText(t));
        // Years are filled in before the diary is held, so readers of the image find them in
        // place.
        TextUtil::inferYears(d.pfc);
        TextUtil::inferYears(d.products);
    }
    img.revision = rev;
    img.diary = d;
    // totalsAt still describes the earlier list of totals, so it must be built again before use.
    img.indexed = false;
    return d;
}

namespace {
// The image as the store holds the diary now: read once, then changed in place with the rows.
DiaryImage& currentDiary() {
    // Returns the image itself, not a copy, so that callers can apply row changes to it directly.
    // It is refreshed first if the store has moved on.
    DiaryImage& img = diaryImage();
    const quint64 rev = mainStore().revision(K_PFCTASK);
    if (rev != 0 && img.revision == rev) return img;
    // PFCTaskSO() does not fill the image when there is no stored record, so the default diary is
    // put in here.
    if (rev == 0) {
        img.revision = 0;
        img.diary = Shared::decodePFCTask(QJsonValue(QJsonValue::Undefined));
        img.indexed = false;
    } else {
        // Called only for its effect of filling the image.
        Shared::PFCTaskSO();
    }
    return img;
}

template <class T, class F> QByteArray rowText(const T& v, F encodeOne) {
    Writer w;
    encodeOne(w, v);
    return w.take();
}
} // namespace

// Applies one change of entries and day totals as splices in a single store call. If the stored
// diary is not held in memory only the rows are changed; otherwise the image is changed in step
// with them.
void Shared::PFCTaskSO(const DiaryChange& c) {
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    if (rev != 0 && diaryImage().revision != rev && s.head(K_PFCTASK).isObject()) {
        // The diary is not in memory: the change goes to its rows alone, and the next read sees it.
        std::vector<StoreDb::Splice> splices;
        StoreDb::Splice entries;
        entries.field = QStringLiteral("products");
        // The length of the list is not known here, so the largest index stands for its end, and a
        // negative place becomes 0.
        entries.at =
            c.at == std::numeric_limits<qsizetype>::max() ? StoreDb::END : std::max<qsizetype>(0, c.at);
        entries.removed = std::max<qsizetype>(0, c.removed);
        for (const ProductVO& p : c.inserted)
            entries.inserted.push_back(rowText(p, appendProduct));
        splices.push_back(std::move(entries));
        for (const auto& [at, total] : c.totals) {
            StoreDb::Splice t;
            t.field = QStringLiteral("pfc");
            // Past the end it appends (the store keeps the place within the list).
            const bool appends = at < 0 || at == std::numeric_limits<qsizetype>::max();
            t.at = appends ? StoreDb::END : at;
            t.removed = appends ? 0 : 1;
            t.inserted.push_back(rowText(total, appendPFC));
            splices.push_back(std::move(t));
        }
        afterWrite(s.setSpliced(K_PFCTASK, s.head(K_PFCTASK).toObject(), std::move(splices)));
        return;
    }
    DiaryImage& img = currentDiary();
    PFCTaskVO& d = img.diary;
    StoreDb::Splice entries;
    entries.field = QStringLiteral("products");
    // Clamped to the list, and the same numbers serve the store and the image so both stay alike.
    // With 5 entries, place 9 becomes 5 and removes nothing, while place 3 with 4 to remove takes
    // only the last 2.
    entries.at = std::clamp<qsizetype>(c.at, 0, d.products.size());
    entries.removed = std::clamp<qsizetype>(c.removed, 0, d.products.size() - entries.at);
    d.products.remove(entries.at, entries.removed);
    for (qsizetype i = 0; i < c.inserted.size(); ++i) {
        entries.inserted.push_back(rowText(c.inserted[i], appendProduct));
        d.products.insert(entries.at + i, c.inserted[i]);
    }
    std::vector<StoreDb::Splice> splices;
    splices.push_back(std::move(entries));
    for (const auto& [at, total] : c.totals) {
        // Compared with the list as it grows, so a total appended earlier in the same change
        // already counts for the ones after it.
        const bool appended = at < 0 || at >= d.pfc.size();
        StoreDb::Splice t;
        t.field = QStringLiteral("pfc");
        t.at = appended ? d.pfc.size() : at;
        t.removed = appended ? 0 : 1;
        t.inserted.push_back(rowText(total, appendPFC));
        splices.push_back(std::move(t));
        if (!appended) {
            d.pfc[at] = total;
            continue;
        }
        d.pfc.append(total);
        // If the index is not built yet nothing is needed: dayTotalsAt() will later go through the
        // whole list, this total included.
        if (img.indexed) img.totalsAt[total.date].append(d.pfc.size() - 1);
    }
    // The head carries only the four numbers of the record; both lists travel as splices.
    const QJsonObject head{{"kkal", real(d.kkal)},
                           {"protaine", real(d.protaine)},
                           {"fat", real(d.fat)},
                           {"carbone", real(d.carbone)}};
    const bool ok = s.setSpliced(K_PFCTASK, head, std::move(splices));
    // Read after the splice, so that the image, which already has the change, counts as current
    // and is not decoded again.
    img.revision = s.revision(K_PFCTASK);
    afterWrite(ok);
}

// Looks for the day's entries in the held diary first, then among the store's rows for that day
// key, and reads the whole diary only if neither can answer.
QList<ProductVO> Shared::dayEntriesSO(const QString& dayKey, int year) {
    auto ofDay = [&](const QList<ProductVO>& all) {
        QList<ProductVO> out;
        for (const ProductVO& p : all)
            if (TextUtil::sameDay(p.date, p.year, dayKey, year)) out.append(p);
        return out;
    };
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    const DiaryImage& img = diaryImage();
    if (rev != 0 && img.revision == rev) return ofDay(img.diary.products);
    if (rev != 0 && s.head(K_PFCTASK).isObject()) {
        if (const auto rows = s.rowsOfDay(K_PFCTASK, QStringLiteral("products"), dayKey)) {
            QList<ProductVO> out;
            bool placed = true;
            for (const QByteArray& t : *rows) {
                ProductVO p = decodeProductText(t);
                // An entry without its year takes it from its neighbours in the whole list.
                if (!(placed = p.year > 0)) break;
                // The rows were looked up by day key alone, so the year still has to be compared
                // here.
                if (TextUtil::sameDay(p.date, p.year, dayKey, year)) out.append(std::move(p));
            }
            // One entry without a year makes the rows insufficient. The partial list is dropped,
            // and the full read below, which infers years, answers instead.
            if (placed) return out;
        }
    }
    return ofDay(PFCTaskSO().products);
}

// Returns each total of the day with its index in the whole "pfc" list, the same index a
// DiaryChange takes to replace that total.
QList<std::pair<qsizetype, PFCVO>> Shared::dayTotalsSO(const QString& dayKey, int year) {
    QList<std::pair<qsizetype, PFCVO>> out;
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    if (rev != 0 && diaryImage().revision != rev && s.head(K_PFCTASK).isObject()) {
        if (const auto rows = s.placedRowsOfDay(K_PFCTASK, QStringLiteral("pfc"), dayKey)) {
            bool placed = true;
            for (const auto& [pos, text] : *rows) {
                PFCVO t = decodePFCText(text);
                // A total without its year takes it from its neighbours in the whole list.
                if (!(placed = t.year > 0)) break;
                if (!TextUtil::sameDay(t.date, t.year, dayKey, year)) continue;
                // pos is the store's own place for the row, not a list index. If it cannot be
                // converted, the full read below answers.
                const auto at = s.indexOfRow(K_PFCTASK, QStringLiteral("pfc"), pos);
                if (!(placed = at.has_value())) break;
                out.append({*at, t});
            }
            if (placed) return out;
            // Totals collected before the failure must go, or the full read would add them a
            // second time.
            out.clear();
        }
    }
    // The order matters: dayTotalsAt() brings the image up to date, so PFCListSO() then reads the
    // same list and the indexes fit it.
    const QList<qsizetype> at = dayTotalsAt(dayKey);
    const QList<PFCVO> pfc = PFCListSO();
    for (qsizetype i : at)
        if (TextUtil::sameDay(pfc[i].date, pfc[i].year, dayKey, year)) out.append({i, pfc[i]});
    return out;
}

// Reads a single entry without loading the diary if its row carries a year; otherwise the full
// diary supplies it. There is no result for an index outside the list or when no diary is stored.
std::optional<ProductVO> Shared::diaryEntryAt(qsizetype index) {
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    if (index < 0 || rev == 0) return std::nullopt;
    if (diaryImage().revision != rev && s.head(K_PFCTASK).isObject()) {
        // One row counted back from index + 1 is the row at index: for index 4 this asks for one
        // row before 5.
        if (const auto rows = s.rowsBefore(K_PFCTASK, QStringLiteral("products"), index + 1, 1)) {
            if (rows->empty()) return std::nullopt;
            ProductVO p = decodeProductText(rows->front());
            if (p.year > 0) return p;
        }
    }
    const QList<ProductVO> all = PFCTaskSO().products;
    if (index >= all.size()) return std::nullopt;
    return all[index];
}

// Takes the size once, from the store's row count if it can give one, which avoids decoding the
// diary. m_end starts there and older() moves it towards 0.
Shared::DiaryPages::DiaryPages() {
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    if (rev == 0) return;
    if (diaryImage().revision != rev && s.head(K_PFCTASK).isObject()) {
        if (const auto n = s.rowCount(K_PFCTASK, QStringLiteral("products"))) {
            m_size = m_end = *n;
            return;
        }
    }
    m_size = m_end = PFCTaskSO().products.size();
}

QList<ProductVO> Shared::DiaryPages::older(qsizetype count) {
    QList<ProductVO> out;
    // Near the beginning of the diary fewer entries are left than asked for; at 0 each further
    // call returns an empty list.
    count = std::min(count, m_end);
    if (count <= 0) return out;
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    if (rev != 0 && diaryImage().revision != rev) {
        if (const auto rows = s.rowsBefore(K_PFCTASK, QStringLiteral("products"), m_end, count)) {
            out.reserve(qsizetype(rows->size()));
            for (const QByteArray& t : *rows) {
                ProductVO p = decodeProductText(t);
                // m_years is a member, so its state carries on from one page to the next.
                m_years.place(p);
                out.append(std::move(p));
            }
            // Moved by the number of rows received, which the next page continues from.
            m_end -= out.size();
            return out;
        }
    }
    // The diary in memory has its years placed already.
    const QList<ProductVO> all = PFCTaskSO().products;
    // The list may have become shorter since the size was taken, so the end is drawn back to it.
    m_end = std::min(m_end, all.size());
    // Entries come last first. With 25 entries and a count of 10, successive calls give indexes 24
    // to 15, then 14 to 5, then 4 to 0.
    for (qsizetype i = m_end; i-- > std::max<qsizetype>(0, m_end - count);)
        out.append(all[i]);
    m_end -= out.size();
    return out;
}

// The first call goes through all totals once and builds the index; later ones only look the key
// up. A key holds no year, so the result can cover several years and the caller must compare them.
// An unknown key gives an empty list.
QList<qsizetype> Shared::dayTotalsAt(const QString& dayKey) {
    DiaryImage& img = currentDiary();
    if (!img.indexed) {
        img.totalsAt.clear();
        for (qsizetype i = 0; i < img.diary.pfc.size(); ++i)
            img.totalsAt[img.diary.pfc[i].date].append(i);
        img.indexed = true;
    }
    return img.totalsAt.value(dayKey);
}

// If the diary is not in memory this decodes the totals alone, without the far more numerous rows
// of entries, and does not keep them.
QList<PFCVO> Shared::PFCListSO() {
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    const DiaryImage& img = diaryImage();
    if (rev != 0 && img.revision == rev) return img.diary.pfc;
    QList<PFCVO> out;
    if (!s.head(K_PFCTASK).isObject()) return out;
    for (const QByteArray& t : s.rows(K_PFCTASK, QStringLiteral("pfc")))
        out.append(decodePFCText(t));
    TextUtil::inferYears(out);
    return out;
}

// Saves a whole diary by comparing it with the stored one and sending only the stretch of rows
// that differs in each list. If the image is out of date, the stored diary is read first to
// compare with.
void Shared::PFCTaskSO(const PFCTaskVO& v) {
    StoreDb& s = mainStore();
    DiaryImage& img = diaryImage();
    const quint64 rev = s.revision(K_PFCTASK);
    const PFCTaskVO was = rev != 0 && img.revision == rev ? img.diary : PFCTaskSO();
    const QJsonObject head{{"kkal", real(v.kkal)},
                           {"protaine", real(v.protaine)},
                           {"fat", real(v.fat)},
                           {"carbone", real(v.carbone)}};
    std::vector<StoreDb::Splice> splices;
    splices.push_back(spliceOf("products", was.products, v.products, appendProduct));
    splices.push_back(spliceOf("pfc", was.pfc, v.pfc, appendPFC));
    const bool ok = s.setSpliced(K_PFCTASK, head, std::move(splices));
    img.revision = s.revision(K_PFCTASK);
    // The image takes the record just given, under the revision the store has now. The index of
    // totals belongs to the earlier list and is dropped.
    img.diary = v;
    img.indexed = false;
    afterWrite(ok);
}

// --- fpcconfig ---
FPCConfigVO Shared::FPCConfigSO() {
    const QJsonValue v = mainStore().value(K_FPCCONFIG);
    // Without a stored record the result is the standard type with all numbers 0.
    if (!v.isObject()) return FPCConfigVO(FPCConfigVO::STANDART, 0, 0, 0, 0, 0, 0, 0);
    const QJsonObject o = v.toObject();
    // A field that is not given counts as 0 and is not passed to intField().
    auto n = [&](const char* k) { return given(o, k) ? intField(o, k) : 0; };
    return FPCConfigVO(textField(o, "type"), n("kkal"), n("fat"), n("fatProc"), n("protaine"),
                       n("protaineProc"), n("carbs"), n("carbsProc"));
}

void Shared::FPCConfigSO(const FPCConfigVO& c) {
    setMain(K_FPCCONFIG, Records::encode(c));
}

// --- firstrun ---
FirstRunVO Shared::FirstRunSO() {
    const QJsonValue v = mainStore().value(K_FIRSTRUN);
    // A store without this record counts as a first run throughout, so all five flags are true.
    if (!v.isObject()) return FirstRunVO(true, true, true, true, true);
    const QJsonObject o = v.toObject();
    return FirstRunVO(flagField(o, "firstRun"), flagField(o, "firstRunTasks"), flagField(o, "firstRunNews"),
                      flagField(o, "firstRunProfile"), flagField(o, "firstRunDieta"));
}

void Shared::FirstRunSO(const FirstRunVO& f) {
    setMain(K_FIRSTRUN, Records::encode(f));
}

// --- flags and lists ---
bool Shared::RateSO() {
    const QJsonValue v = mainStore().value(K_RATE);
    // Only a JSON bool counts; a text or number under this key reads as false.
    return v.isBool() ? v.toBool() : false;
}
void Shared::RateSO(bool v) {
    setMain(K_RATE, v);
}

bool Shared::AllowVKSO() {
    const QJsonValue v = mainStore().value(K_ALLOWVK);
    // The default is the opposite of RateSO(): a missing value, or one that is not a bool, reads
    // as true.
    return v.isBool() ? v.toBool() : true;
}
void Shared::AllowVKSO(bool v) {
    setMain(K_ALLOWVK, v);
}

QString Shared::ThemeSO() {
    return Records::theme(mainStore().value(K_THEME));
}
void Shared::ThemeSO(const QString& v) {
    // Goes through the same Records::theme() as reading does, so both directions follow one rule.
    setMain(K_THEME, Records::theme(v));
}

QList<int> Shared::FAVORITES() {
    QList<int> out;
    // toArray() gives an empty array for a missing value or one of another type, so the result is
    // then an empty list.
    for (const QJsonValue& e : mainStore().value(K_FAVORITES).toArray())
        out.append(cutToInt(toReal(e)));
    return out;
}
void Shared::FAVORITES(const QList<int>& v) {
    QJsonArray a;
    for (int i : v)
        a.append(i);
    setMain(K_FAVORITES, a);
}

QJsonValue Shared::encode(const QList<WeightVO>& v) {
    return Records::encode(v);
}
QList<WeightVO> Shared::decodeWeightLog(const QJsonValue& v) {
    return Records::decodeWeightLog(v);
}
QList<WeightVO> Shared::WeightLogSO() {
    return decodeWeightLog(mainStore().value(K_WEIGHTLOG));
}
void Shared::WeightLogSO(const QList<WeightVO>& v) {
    setMain(K_WEIGHTLOG, encode(v));
}

QJsonValue Shared::encode(const RemindersVO& r) {
    return Records::encode(r);
}
RemindersVO Shared::decodeReminders(const QJsonValue& v) {
    return Records::decodeReminders(v);
}
RemindersVO Shared::RemindersSO() {
    return decodeReminders(mainStore().value(K_REMINDERS));
}
void Shared::RemindersSO(const RemindersVO& v) {
    setMain(K_REMINDERS, encode(v));
}

// Comes from the separate product document. The first access opens it, which may also complete a
// change left in the journal.
QList<ProductVO> Shared::addProductSO() {
    QList<ProductVO> out;
    for (const QJsonValue& e : productStore().value(K_ADDPRODUCT).toArray())
        out.append(decodeProduct(e));
    return out;
}
// Replaces the whole list. Outside a transaction it is written at once; inside one it is only
// staged, and the end of the outermost transaction writes it.
void Shared::addProductSO(const QList<ProductVO>& v) {
    Writer w;
    appendList(w, v, appendProduct);
    Stores& s = stores();
    LocalStore& product = productStore();
    // The old text is taken at the first change only: after a second one it would no longer be the
    // list the transaction started from, which the journal needs.
    if (s.depth > 0) {
        // Written with the rest of the change when it ends.
        if (!std::exchange(s.productChanged, true)) s.productBefore = product.text(K_ADDPRODUCT);
        return product.stage(K_ADDPRODUCT, w.take());
    }
    afterWrite(product.setEncoded(K_ADDPRODUCT, w.take()));
}

// --- loose values ---
namespace {
QString traceText(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble()) return TextUtil::shortest(v.toDouble());
    if (v.isNull() || v.isUndefined()) return QStringLiteral("null");
    if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}
} // namespace

void Shared::setData(const QString& key, const QJsonValue& value) {
    Trace::line(QStringLiteral("setData type ") + key + QStringLiteral("  value ") + traceText(value));
    setMain(key, value);
}

// An absent key gives no value, while a stored null gives a value that holds null, although both
// are traced as "null".
std::optional<QJsonValue> Shared::getData(const QString& key) {
    StoreDb& s = mainStore();
    std::optional<QJsonValue> out;
    if (s.contains(key)) out = s.value(key);
    Trace::line(QStringLiteral("getData ") + (out ? traceText(*out) : QStringLiteral("null")));
    return out;
}

// --- what a backup reads and writes ---
namespace {
QJsonArray encodeProducts(const QList<ProductVO>& list) {
    QJsonArray a;
    for (const ProductVO& p : list)
        a.append(Shared::encode(p));
    return a;
}

// Each key as its typed read gives it, encoded again.
std::optional<QJsonValue> backupRead(const QString& key) {
    // Because the typed reads are used, defaults and inferred years go into the backup as well.
    if (key == K_GAME) return Shared::encode(Shared::GameSO());
    if (key == K_PFCTASK) return Shared::encode(Shared::PFCTaskSO());
    if (key == K_FPCCONFIG) return Records::encode(Shared::FPCConfigSO());
    if (key == K_FIRSTRUN) return Records::encode(Shared::FirstRunSO());
    if (key == K_RATE) return QJsonValue(Shared::RateSO());
    if (key == K_ALLOWVK) return QJsonValue(Shared::AllowVKSO());
    if (key == K_FAVORITES) {
        QJsonArray a;
        for (int i : Shared::FAVORITES())
            a.append(i);
        return a;
    }
    if (key == K_ADDPRODUCT) return encodeProducts(Shared::addProductSO());
    if (key == K_WEIGHTLOG) return Shared::encode(Shared::WeightLogSO());
    if (key == K_REMINDERS) return Shared::encode(Shared::RemindersSO());
    // Other keys are handed over as stored, and an absent one gives no value.
    return Shared::getData(key);
}

// A canonical value (as a backup holds it) through the key's own write.
void backupWrite(const QString& key, const QJsonValue& v) {
    // Decoding first and then using the typed write stores the record in the same form as a change
    // made by the app.
    if (key == K_GAME) return Shared::GameSO(Shared::decodeGame(v));
    if (key == K_PFCTASK) return Shared::PFCTaskSO(Shared::decodePFCTask(v));
    if (key == K_ADDPRODUCT) {
        QList<ProductVO> list;
        for (const QJsonValue& e : v.toArray())
            list.append(Shared::decodeProduct(e));
        return Shared::addProductSO(list);
    }
    // These two go through setData(), which also traces the value; the keys left after them are
    // stored as they come.
    if (key == Shared::BACK_DOOR_UPDATE || key == Shared::RECIPE_PATH) return Shared::setData(key, v);
    setMain(key, v);
}

// The diary's and the water records' lists go element by element. A key's value without its lists,
// as its typed read gives it.
QJsonValue backupHead(const QString& key) {
    // Meant for "game" and "pfctask" only: any key other than "game" is decoded as a diary head.
    const QJsonValue head = mainStore().head(key);
    if (key == K_GAME) return Shared::encode(Shared::decodeGame(head));
    return Shared::encode(Shared::decodePFCTask(head));
}

// Each element as the typed read gives it: decoded, its year taken from the ones after it.
template <class T, class Decode, class Each>
bool eachElement(const QString& key, const QString& field, Decode decode, const Each& each) {
    // Goes through the rows twice. The first pass collects only dates and years, so that missing
    // years can be worked out over the full list; the second decodes each row again, sets its year
    // and passes it on. The elements themselves are not all held at once.
    const StoreDb& s = mainStore();
    struct Dated {
        QString date;
        int year;
    };
    QList<Dated> dated;
    bool ok = s.eachRow(key, field, [&](const QByteArray& t) {
        const T e = decode(t);
        // Days hold several elements: their keys share one copy.
        dated.append({!dated.isEmpty() && dated.last().date == e.date ? dated.last().date : e.date, e.year});
    });
    if (!ok) return false;
    TextUtil::inferYears(dated);
    qsizetype i = 0;
    ok = s.eachRow(key, field, [&](const QByteArray& t) {
        T e = decode(t);
        // The bound covers a second pass that meets more rows than the first. Such a mismatch
        // makes the final result false, but by then elements have already been passed on.
        e.year = i < dated.size() ? dated[i].year : e.year;
        ++i;
        each(e);
    });
    return ok && i == dated.size();
}

// A record or water list that does not exist gives true without a single call, as having nothing
// to pass on is not a failure.
bool backupRows(const QString& key, const QString& field,
                const std::function<void(const QJsonValue&)>& each) {
    const QJsonValue head = mainStore().head(key);
    const auto encoded = [&](const auto& e) { each(Records::encode(e)); };
    if (key == K_GAME) {
        if (!head.toObject().value(QLatin1String("waterTasks")).isArray()) return true;
        return eachElement<WaterTaskVO>(key, field, Shared::decodeWaterText, encoded);
    }
    if (!head.isObject()) return true;
    if (field == QLatin1String("pfc")) return eachElement<PFCVO>(key, field, Shared::decodePFCText, encoded);
    return eachElement<ProductVO>(key, field, Shared::decodeProductText, encoded);
}

void backupWriteHead(const QString& key, const QJsonValue& head) {
    mainStore().replaceHead(key, head.toObject());
}

// A canonical element in the text the key's own write gives it.
void backupWriteRow(const QString& key, const QString& field, const QJsonValue& e) {
    // Water records are serialised as they are. Diary rows are decoded and written by the row
    // writers, which gives the text that readPFCRow() and readProductRow() recognise.
    QByteArray text;
    if (key == K_GAME)
        text = LocalStore::serialize(e);
    else if (field == QLatin1String("pfc"))
        text = rowText(Shared::decodePFC(e), appendPFC);
    else
        text = rowText(Shared::decodeProduct(e), appendProduct);
    mainStore().appendRow(key, field, text);
}

} // namespace

// Passes each diary entry on without holding the whole diary if it is not in memory already. False
// means the rows could not be read to the end, possibly after some entries were passed on.
bool Shared::eachEntrySO(const std::function<void(const ProductVO&)>& each) {
    StoreDb& s = mainStore();
    const quint64 rev = s.revision(K_PFCTASK);
    // No stored diary counts as success with no entries.
    if (rev == 0) return true;
    if (diaryImage().revision == rev || !s.head(K_PFCTASK).isObject()) {
        for (const ProductVO& p : PFCTaskSO().products)
            each(p);
        return true;
    }
    return eachElement<ProductVO>(K_PFCTASK, QStringLiteral("products"), decodeProductText, each);
}

namespace {
// Installed before main() runs: a backup is made and restored through the stores of this interface.
const bool g_backupStores = [] {
    // Held by pointer because the transaction must stay open between two separate callbacks: one
    // creates it, and the other destroys it, which commits.
    static std::unique_ptr<Shared::Transaction> change;
    // The callbacks are matched to the members of Backup::Stores by position, so their order must
    // follow that struct.
    Backup::install(Backup::Stores{
        backupRead,
        backupWrite,
        [] { return Shared::dataDir(); },
        [] { Shared::setDataDir(Shared::dataDir()); },
        [] { return Shared::readOnly(); },
        [] { change = std::make_unique<Shared::Transaction>(); },
        [] { change.reset(); },
        backupHead,
        backupRows,
        backupWriteHead,
        backupWriteRow,
    });
    // The value itself carries nothing; initialising the constant is what makes the lambda run.
    return true;
}();
} // namespace
