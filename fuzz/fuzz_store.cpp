// Arbitrary bytes as a store document. Whatever loads must write back and load again to the same
// values: the image (decode → encode → decode), and each typed record read from it.
#include "store/LocalStore.h"
#include "utils/Shared.h"

#include <QJsonArray>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
[[noreturn]] void fail(const char* what, const QByteArray& text = QByteArray()) {
    std::fprintf(stderr, "round trip broken: %s\n%s\n", what, text.constData());
    std::abort();
}
// NaN is unequal to itself, so a plain == would report a NaN that survived the trip as a change.
// Zero and minus zero count as equal here.
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The parser is given a whole document, so a lone value is wrapped as a member first: 5 becomes
// {"v":5} and comes back as 5. The text must be valid JSON by itself, which is why a failed parse
// is a broken property and not a skipped input.
QJsonValue reread(const QByteArray& text) {
    QJsonObject o;
    QString err;
    if (!LocalStore::parse("{\"v\":" + text + "}", o, err)) fail("written text does not parse", text);
    return o.value("v");
}

// Fields are listed by hand, so one added to GameVO must be added here too, or losing it in encode
// goes unnoticed. Those compared with same() may hold NaN and still match.
bool sameGame(const GameVO& a, const GameVO& b) {
    bool ok = a.totalValue == b.totalValue && a.facebook.isConnected == b.facebook.isConnected &&
              a.facebook.userId == b.facebook.userId && a.facebook.token == b.facebook.token &&
              a.vkontakte.isConnected == b.vkontakte.isConnected &&
              same(a.vkontakte.userId, b.vkontakte.userId) && a.vkontakte.token == b.vkontakte.token &&
              a.myWeight == b.myWeight && a.myHeight == b.myHeight && same(a.myActivity2, b.myActivity2) &&
              same(a.myAge, b.myAge) && a.myGender == b.myGender && a.myWaterCapacity == b.myWaterCapacity &&
              a.waterTasks == b.waterTasks;
    return ok;
}
bool samePFC(const PFCVO& a, const PFCVO& b) {
    return same(a.kkal, b.kkal) && same(a.protaine, b.protaine) && same(a.fat, b.fat) &&
           same(a.carbone, b.carbone) && a.date == b.date && a.year == b.year;
}
bool sameDiary(const PFCTaskVO& a, const PFCTaskVO& b) {
    if (!(same(a.kkal, b.kkal) && same(a.protaine, b.protaine) && same(a.fat, b.fat) &&
          same(a.carbone, b.carbone)))
        return false;
    // Sizes are compared first so that the loops below can index both lists with one counter.
    // Order counts: the same entries in another order are a different diary.
    if (a.pfc.size() != b.pfc.size() || a.products.size() != b.products.size()) return false;
    for (qsizetype i = 0; i < a.pfc.size(); ++i)
        if (!samePFC(a.pfc[i], b.pfc[i])) return false;
    for (qsizetype i = 0; i < a.products.size(); ++i)
        if (!a.products[i].sameAs(b.products[i])) return false;
    return true;
}

// The direct readers of stored row texts agree with the parser on any bytes, bit for bit.
void checkRowTexts(const QByteArray& bytes) {
    // The bytes need not be JSON, or may be JSON of another shape. Both paths must then still
    // agree on what the record holds, so neither may change its fallback values alone.
    const ProductVO fast = Shared::decodeProductText(bytes);
    const ProductVO slow = Shared::decodeProduct(LocalStore::parseText(bytes));
    // Stricter than same(): comparing the bytes tells 0.0 from -0.0, and a NaN matches only a NaN
    // with the same bits.
    auto bitsEqual = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (fast.name != slow.name || fast.date != slow.date || fast.year != slow.year ||
        !bitsEqual(fast.kkal, slow.kkal) || !bitsEqual(fast.protaine, slow.protaine) ||
        !bitsEqual(fast.fat, slow.fat) || !bitsEqual(fast.carbone, slow.carbone) ||
        !bitsEqual(fast.weight, slow.weight))
        fail("entry text read differently", bytes);
    // The same bytes are read as each of the three record kinds in turn, so every reader also
    // meets text meant for another.
    const PFCVO day = Shared::decodePFCText(bytes), dayParsed = Shared::decodePFC(LocalStore::parseText(bytes));
    if (day.date != dayParsed.date || day.year != dayParsed.year || !bitsEqual(day.kkal, dayParsed.kkal) ||
        !bitsEqual(day.protaine, dayParsed.protaine) || !bitsEqual(day.fat, dayParsed.fat) ||
        !bitsEqual(day.carbone, dayParsed.carbone))
        fail("day totals text read differently", bytes);
    const WaterTaskVO w = Shared::decodeWaterText(bytes), wParsed = Shared::decodeWater(LocalStore::parseText(bytes));
    if (w.capacity != wParsed.capacity || w.drunk != wParsed.drunk || w.maxDrunk != wParsed.maxDrunk ||
        w.date != wParsed.date || w.year != wParsed.year)
        fail("water text read differently", bytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Runs before the document is parsed, because row texts are tested on all inputs, including
    // those refused as a document below.
    checkRowTexts(bytes);
    QJsonObject image;
    QString error;
    if (!LocalStore::parse(bytes, image, error)) return 0;

    // The document: what was loaded writes back to text that loads to the same image, and that text
    // is a fixed point of the writer.
    const QByteArray text = LocalStore::serialize(image);
    QJsonObject again;
    if (!LocalStore::parse(text, again, error)) fail("document text does not parse", text);
    if (again != image) fail("document changed", text);
    // Compared with the first written text and not with the input, whose spacing may differ from
    // the writer's though the values are the same.
    if (LocalStore::serialize(again) != text) fail("document text not stable", text);

    // The text each member keeps for later writes, when the split agrees with the parser.
    std::vector<std::pair<QByteArray, QByteArray>> members;
    // A QJsonObject holds one value per key, so for {"a":1,"a":2} a split that lists both members
    // has 2 against an image of 1. Such input is skipped, as there is no single text to compare.
    if (LocalStore::splitMembers(bytes, members) && qsizetype(members.size()) == image.size()) {
        bool keysAgree = true;
        for (const auto& [k, v] : members) {
            // The key is still JSON text, with quotes and escapes, so it has to be parsed before
            // it can be looked up in the image.
            const QJsonValue key = reread(k);
            keysAgree = keysAgree && key.isString() && image.contains(key.toString());
        }
        // Values are compared only once all keys have matched; one key that disagrees drops the
        // comparison for the whole document.
        if (keysAgree)
            for (const auto& [k, v] : members)
                if (reread(v) != image.value(reread(k).toString())) fail("member text differs", v);
    }

    // The records the accessors build from it.
    const GameVO g = Shared::decodeGame(image.value("game"));
    if (!sameGame(Shared::decodeGame(reread(LocalStore::serialize(Shared::encode(g)))), g)) fail("game");

    const PFCTaskVO d = Shared::decodePFCTask(image.value("pfctask"));
    const QByteArray diaryText = Shared::encodeText(d);
    // encodeText writes the diary straight to text, while the other way builds JSON first. They
    // must match byte for byte, so a change to one needs the same change in the other. The
    // read-back below then holds for both.
    if (diaryText != LocalStore::serialize(Shared::encode(d)))
        fail("the two diary writers differ", diaryText);
    if (!sameDiary(Shared::decodePFCTask(reread(diaryText)), d)) fail("diary", diaryText);

    // toArray() gives an empty array when the member is missing or is no array, so the loop then
    // does nothing.
    for (const QJsonValue& e : image.value("addProduct").toArray()) {
        const ProductVO p = Shared::decodeProduct(e);
        if (!Shared::decodeProduct(reread(LocalStore::serialize(Shared::encode(p)))).sameAs(p))
            fail("product");
    }
    return 0;
}
