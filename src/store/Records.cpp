/*
 * Turns the stored records into JSON and back. Encoders write plain objects, passing the reals
 * that may be non-finite through real(), and the decoders read through field readers that tolerate
 * missing fields and other JSON types. Numbers funnel through toReal(), and integers then through
 * cutToInt(), so the rules for absent, null, text and tagged values sit in one place. Lists are
 * decoded element by element, then handed whole to TextUtil::inferYears before the record is
 * returned. Field names are the stored format: an encoder and its decoder must change together.
 */
#include "Records.h"

#include "utils/TextUtil.h"

#include <QJsonArray>
#include <cmath>

using namespace Records;

namespace {
// Key of the one-member object that stands for NaN or an infinity. real() writes it and toReal()
// looks it up, so with another key here, infinities already stored would read back as NaN.
const QString REAL_TAG = QStringLiteral("$real");
// The year of a day key is stored beside it only when known; older readers ignore the field.
const QString K_YEAR = QStringLiteral("year");

// A year of 0 or less leaves the field out, and yearField() reads an absent field as 0, so an
// unknown year survives a round trip.
void putYear(QJsonObject& o, int year) {
    if (year > 0) o.insert(K_YEAR, year);
}

// Gives 0 for anything that is not a year from 1 to MAX_YEAR. The range is tested before the cast,
// so int(y) cannot overflow: 2024.7 gives 2024, while 9999.5 and 10000 give 0.
int yearField(const QJsonObject& o) {
    const double y = given(o, "year") ? realField(o, "year") : 0;
    return std::isfinite(y) && y >= 1 && y <= MAX_YEAR ? int(y) : 0;
}

QJsonObject encodeWater(const WaterTaskVO& w) {
    QJsonObject o{{"capacity", w.capacity}, {"drunk", w.drunk}, {"maxDrunk", w.maxDrunk}, {"date", w.date}};
    putYear(o, w.year);
    return o;
}

QJsonObject encodePFC(const PFCVO& p) {
    QJsonObject o{{"kkal", Records::real(p.kkal)},
                  {"protaine", Records::real(p.protaine)},
                  {"fat", Records::real(p.fat)},
                  {"carbone", Records::real(p.carbone)},
                  {"date", p.date}};
    putYear(o, p.year);
    return o;
}
} // namespace

QJsonValue Records::encode(const WaterTaskVO& v) {
    return encodeWater(v);
}
QJsonValue Records::encode(const PFCVO& v) {
    return encodePFC(v);
}

// A stored null counts as not given. Callers use this to keep a default where toReal() would turn
// the null into 0.
bool Records::given(const QJsonObject& o, const char* name) {
    const QLatin1StringView k(name);
    const auto it = o.constFind(k);
    return it != o.constEnd() && !it->isNull() && !it->isUndefined();
}

double Records::realField(const QJsonObject& o, const char* k) {
    return toReal(o.value(QLatin1StringView(k)));
}

// An absent field is NaN in realField() and so 0 here; a caller that needs another default has to
// ask given() first.
int Records::intField(const QJsonObject& o, const char* k) {
    return Records::cutToInt(realField(o, k));
}

// Reads numbers as well as text. Absent and null give a null QString, and an array gives one too.
// An object is taken as a tagged real, so {"$real":"Infinity"} is formatted as infinity.
QString Records::textField(const QJsonObject& o, const char* k) {
    const QJsonValue v = o.value(QLatin1StringView(k));
    if (v.isString()) return v.toString();
    if (v.isUndefined() || v.isNull()) return QString();
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble() || v.isObject()) return TextUtil::shortest(toReal(v));
    return QString();
}

// Booleans become the words "true" or "false" and other kinds go through textField(), so str2bool
// decides for all of them.
bool Records::flagField(const QJsonObject& o, const char* k) {
    const QJsonValue v = o.value(QLatin1StringView(k));
    return TextUtil::str2bool(v.isBool() ? (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                         : textField(o, k));
}

// A finite value stays a plain JSON number. NaN is tested before the sign because v > 0 is false
// for it, and it would otherwise be written as "-Infinity".
QJsonValue Records::real(double v) {
    if (std::isfinite(v)) return v;
    return QJsonObject{{REAL_TAG, std::isnan(v) ? QStringLiteral("NaN")
                                  : v > 0       ? QStringLiteral("Infinity")
                                                : QStringLiteral("-Infinity")}};
}

double Records::toReal(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble();
    if (v.isNull()) return 0;
    if (v.isBool()) return v.toBool() ? 1 : 0;
    if (v.isObject()) {
        const QString t = v.toObject().value(REAL_TAG).toString();
        if (t == QLatin1String("Infinity")) return INFINITY;
        if (t == QLatin1String("-Infinity")) return -INFINITY;
        // Reached by the "NaN" tag and also by any object without a known tag, so an unexpected
        // object reads as NaN rather than 0.
        return NAN;
    }
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // Blank text counts as 0, as null does, while text that is not a number gives NaN: " 12.5
        // " gives 12.5, "" gives 0, "abc" gives NaN.
        return ok ? d : (v.toString().trimmed().isEmpty() ? 0 : NAN);
    }
    return NAN; // absent
}

// The range is checked before the cast because converting an out-of-range double to int is
// undefined in C++. Larger values are reduced modulo 2^32: 3000000000 becomes -1294967296, and
// -3000000000 has 4294967296 added and becomes 1294967296.
int Records::cutToInt(double v) {
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t >= -2147483648.0 && t <= 2147483647.0) return int(t);
    const double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first argument, so a negative remainder is lifted into 0..2^32-1
    // before the cast to quint32.
    const double u = m < 0 ? m + 4294967296.0 : m;
    return int(quint32(u));
}

QJsonValue Records::encode(const GameVO& g) {
    QJsonArray water;
    for (const WaterTaskVO& w : g.waterTasks)
        water.append(encodeWater(w));
    return QJsonObject{
        {"totalValue", g.totalValue},
        {"facebook", QJsonObject{{"isConnected", g.facebook.isConnected},
                                 {"userId", g.facebook.userId},
                                 {"token", g.facebook.token}}},
        {"vkontakte", QJsonObject{{"isConnected", g.vkontakte.isConnected},
                                  {"userId", real(g.vkontakte.userId)},
                                  {"token", g.vkontakte.token}}},
        {"myWeight", g.myWeight},
        {"myHeight", g.myHeight},
        {"myActivity2", real(g.myActivity2)},
        {"myAge", real(g.myAge)},
        {"myGender", g.myGender},
        {"myWaterCapacity", g.myWaterCapacity},
        {"waterTasks", water},
    };
}

// A value that is not an object reads as an empty one, giving zeros and an empty date. The list
// decoders therefore keep such an element instead of dropping it, and positions do not shift.
WaterTaskVO Records::decodeWater(const QJsonValue& value) {
    const QJsonObject w = value.toObject();
    WaterTaskVO t(intField(w, "capacity"), intField(w, "drunk"), intField(w, "maxDrunk"),
                  textField(w, "date"));
    t.year = yearField(w);
    return t;
}

GameVO Records::decodeGame(const QJsonValue& value) {
    // No stored record, or one of another type, gives a new game with the default water capacity.
    if (!value.isObject()) return GameVO(0, FacebookVO(), VkontakteVO(), {}, GameVO::DEFAULT_CAPACITY);
    const QJsonObject o = value.toObject();
    FacebookVO fb;
    const QJsonObject fo = o.value("facebook").toObject();
    fb.isConnected = flagField(fo, "isConnected");
    fb.userId = intField(fo, "userId");
    fb.token = textField(fo, "token");
    VkontakteVO vk;
    const QJsonObject vo = o.value("vkontakte").toObject();
    vk.isConnected = flagField(vo, "isConnected");
    vk.userId = intField(vo, "userId");
    vk.token = textField(vo, "token");
    QList<WaterTaskVO> water;
    for (const QJsonValue& e : o.value("waterTasks").toArray())
        water.append(decodeWater(e));
    // Runs once the list is complete and before it is passed to the GameVO constructor, so the
    // record receives the years worked out here.
    TextUtil::inferYears(water);
    GameVO g(intField(o, "totalValue"), fb, vk, water,
             given(o, "myWaterCapacity") ? intField(o, "myWaterCapacity") : GameVO::DEFAULT_CAPACITY);
    // The constructor has already set these fields. They are overwritten only when stored, since
    // intField() would turn an absent or null weight into 0.
    if (given(o, "myWeight")) g.myWeight = intField(o, "myWeight");
    if (given(o, "myHeight")) g.myHeight = intField(o, "myHeight");
    if (given(o, "myAge")) g.myAge = intField(o, "myAge");
    if (given(o, "myGender")) g.myGender = textField(o, "myGender");
    if (given(o, "myActivity2")) {
        const double a = realField(o, "myActivity2");
        // Text that is not a number reads as NaN and leaves the constructor's value in place; an
        // infinity is accepted.
        if (!std::isnan(a)) g.myActivity2 = a;
    }
    return g;
}

QJsonValue Records::encode(const ProductVO& p) {
    QJsonObject o{{"name", p.name},     {"kkal", real(p.kkal)},       {"protaine", real(p.protaine)},
                  {"fat", real(p.fat)}, {"carbone", real(p.carbone)}, {"weight", real(p.weight)},
                  {"date", p.date}};
    putYear(o, p.year);
    return o;
}

// Missing numbers come out as NaN, not 0, while a stored null gives 0. Code that sums products has
// to expect both.
ProductVO Records::decodeProduct(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    ProductVO p(textField(o, "name"), realField(o, "kkal"), realField(o, "protaine"), realField(o, "fat"),
                realField(o, "carbone"), realField(o, "weight"), textField(o, "date"));
    p.year = yearField(o);
    return p;
}

QJsonValue Records::encode(const PFCTaskVO& t) {
    QJsonArray pfc, products;
    for (const PFCVO& p : t.pfc)
        pfc.append(encodePFC(p));
    for (const ProductVO& p : t.products)
        products.append(encode(p));
    return QJsonObject{{"kkal", real(t.kkal)}, {"protaine", real(t.protaine)},
                       {"fat", real(t.fat)},   {"carbone", real(t.carbone)},
                       {"pfc", pfc},           {"products", products}};
}

PFCVO Records::decodePFC(const QJsonValue& value) {
    const QJsonObject p = value.toObject();
    PFCVO out(realField(p, "kkal"), realField(p, "protaine"), realField(p, "fat"), realField(p, "carbone"),
              textField(p, "date"));
    out.year = yearField(p);
    return out;
}

PFCTaskVO Records::decodePFCTask(const QJsonValue& value) {
    // Without a stored object the four totals are -1. An object that merely lacks one of them
    // gives NaN for it instead.
    if (!value.isObject()) return PFCTaskVO({}, {}, -1, -1, -1, -1);
    const QJsonObject o = value.toObject();
    QList<PFCVO> pfc;
    for (const QJsonValue& e : o.value("pfc").toArray())
        pfc.append(decodePFC(e));
    QList<ProductVO> products;
    const QJsonArray stored = o.value("products").toArray();
    products.reserve(stored.size());
    for (const QJsonValue& e : stored)
        products.append(decodeProduct(e));
    TextUtil::inferYears(pfc);
    TextUtil::inferYears(products);
    return PFCTaskVO(pfc, products, realField(o, "kkal"), realField(o, "protaine"), realField(o, "fat"),
                     realField(o, "carbone"));
}

QJsonObject Records::encode(const FPCConfigVO& c) {
    return {{"type", c.type},       {"kkal", c.kkal},          {"fat", c.fat},
            {"fatProc", c.fatProc}, {"protaine", c.protaine},  {"protaineProc", c.protaineProc},
            {"carbs", c.carbs},     {"carbsProc", c.carbsProc}};
}

QJsonObject Records::encode(const FirstRunVO& f) {
    return {{"firstRun", f.firstRun},
            {"firstRunTasks", f.firstRunTasks},
            {"firstRunNews", f.firstRunNews},
            {"firstRunProfile", f.firstRunProfile},
            {"firstRunDieta", f.firstRunDieta}};
}

QJsonValue Records::encode(const QList<WeightVO>& v) {
    QJsonArray a;
    for (const WeightVO& w : v) {
        QJsonObject o{{"weight", w.weight}, {"date", w.date}};
        putYear(o, w.year);
        a.append(o);
    }
    return a;
}
// Each array element yields one entry, with weight 0 and an empty date if it is not an object, so
// the log keeps its length.
QList<WeightVO> Records::decodeWeightLog(const QJsonValue& v) {
    QList<WeightVO> out;
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        out.append(WeightVO(intField(o, "weight"), textField(o, "date"), yearField(o)));
    }
    TextUtil::inferYears(out);
    return out;
}

namespace {
// Used for writing and reading alike. Seconds are lost: 08:30:45 is stored as "08:30".
const QString TIME_FORM = QStringLiteral("HH:mm");
QJsonArray encodeTimes(const QList<QTime>& times) {
    QJsonArray a;
    for (const QTime& t : times)
        a.append(t.toString(TIME_FORM));
    return a;
}
// The defaults apply only when the value is not an array. An empty array stays empty, so a cleared
// list of times does not come back as the defaults. Unreadable elements are dropped:
// ["08:00","25:00"] gives one time.
QList<QTime> decodeTimes(const QJsonValue& v, const QList<QTime>& otherwise) {
    if (!v.isArray()) return otherwise;
    QList<QTime> out;
    for (const QJsonValue& e : v.toArray()) {
        const QTime t = QTime::fromString(e.toString(), TIME_FORM);
        if (t.isValid()) out.append(t);
    }
    return out;
}
// A value that is not a string converts to empty text, which is no valid time, so it falls back
// like a malformed one.
QTime decodeTime(const QJsonValue& v, QTime otherwise) {
    const QTime t = QTime::fromString(v.toString(), TIME_FORM);
    return t.isValid() ? t : otherwise;
}
} // namespace

QJsonValue Records::encode(const RemindersVO& r) {
    return QJsonObject{{"water", r.water},
                       {"waterTimes", encodeTimes(r.waterTimes)},
                       {"meal", r.meal},
                       {"mealTimes", encodeTimes(r.mealTimes)},
                       {"quietFrom", r.quietFrom.toString(TIME_FORM)},
                       {"quietTo", r.quietTo.toString(TIME_FORM)}};
}
QString Records::theme(const QJsonValue& v) {
    const QString t = v.toString();
    return t == QLatin1String("light") || t == QLatin1String("dark") ? t : QStringLiteral("system");
}

// A default-constructed record supplies each fallback separately, so one bad field does not reset
// the others. toBool() accepts JSON booleans alone: 1 or "true" gives the default here, unlike in
// flagField().
RemindersVO Records::decodeReminders(const QJsonValue& v) {
    const RemindersVO d;
    const QJsonObject o = v.toObject();
    RemindersVO r;
    r.water = o.value("water").toBool(d.water);
    r.waterTimes = decodeTimes(o.value("waterTimes"), d.waterTimes);
    r.meal = o.value("meal").toBool(d.meal);
    r.mealTimes = decodeTimes(o.value("mealTimes"), d.mealTimes);
    r.quietFrom = decodeTime(o.value("quietFrom"), d.quietFrom);
    r.quietTo = decodeTime(o.value("quietTo"), d.quietTo);
    return r;
}
