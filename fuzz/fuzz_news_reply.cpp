// Arbitrary bytes as a news reply body. Whatever reads must be a record a card can show: a text that
// ends in "\n" and holds no "<br>", one "\n" per "<br>" of the reply plus one, and a finite,
// non-negative picture ratio.
#include "net/Vkontakte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "news reply read wrongly: %s\n%s\n", what, text.toUtf8().constData());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<NewsVO> vo = Vkontakte::readPost(body);
    if (!vo) return 0;
    if (!vo->text.endsWith(QLatin1Char('\n'))) fail("text does not end in a line break", body);
    if (vo->text.contains(QStringLiteral("<br>"))) fail("a <br> is left in the text", body);
    if (!std::isfinite(vo->imageRation) || vo->imageRation < 0)
        fail("ratio not finite and non-negative", body);
    // The reply's own text, read again the plain way.
    const QJsonObject item = QJsonDocument::fromJson(body.mid(1, body.size() - 3).toUtf8())
                                 .object()
                                 .value(QLatin1String("news"))
                                 .toArray()
                                 .at(0)
                                 .toObject();
    const QString text = item.value(QLatin1String("text")).toString();
    if (vo->text.count(QLatin1Char('\n')) !=
        text.count(QLatin1Char('\n')) + text.count(QStringLiteral("<br>")) + 1)
        fail("line breaks do not match the pieces", body);
    if (vo->title != item.value(QLatin1String("title")).toString()) fail("title changed", body);
    return 0;
}
