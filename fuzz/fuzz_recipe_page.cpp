// Arbitrary bytes as a downloaded recipe page. The reader never crashes, hands a page on at most once,
// never when the title or calories marker is missing or a step lacks its photo markers, and what it
// hands on is consistent with the page's markers.
#include "Settings.h"
#include "net/FindRecipes.h"
#include "platform/Trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "recipe reader broken: %s\n", what);
    std::abort();
}

// Every step piece holds the step-photo marker with the lazy source after it.
bool stepsHavePhotos(const QString& page) {
    const QString step = QStringLiteral("<div class=\"type step fix\">");
    const QStringList pieces = page.split(step);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList inPhoto = pieces[i].split(QStringLiteral("<span class=\"step-photo\">"));
        if (inPhoto.size() < 2 || !inPhoto[1].contains(QStringLiteral("class=\"lazy\" src=\"./")))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Settings::RECIPE_FOLDER = QStringLiteral("http://127.0.0.1:8765/recipes/");
    Trace::setSink([](const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    int calls = 0;
    qsizetype steps = -1, ingredients = -1;
    QString cover;
    const bool read =
        FindRecipes::complete(page, [&](const QString& c, const QString&, const QString&,
                                        const QList<RecipeVO>& s, const QList<IngredientVO>& i) {
            ++calls;
            cover = c;
            steps = s.size();
            ingredients = i.size();
        });
    if (calls > 1) fail("handler called more than once");
    if (read != (calls == 1)) fail("result and calls disagree");
    const bool markers = page.contains(QStringLiteral("<h1 class=\"fn\">")) &&
                         page.contains(QStringLiteral("<span class=\"calories\">")) && stepsHavePhotos(page);
    if (calls == 1 && !markers) fail("a page without its required markers was handed on");
    if (calls == 0 && markers) fail("a page with every required marker was not handed on");
    if (calls == 1) {
        if (steps != page.count(QStringLiteral("<div class=\"type step fix\">"))) fail("step count");
        if (ingredients > page.count(QStringLiteral("<li class=\"ingredient\">"))) fail("ingredient count");
        if (!cover.startsWith(Settings::RECIPE_FOLDER)) fail("cover outside the recipe folder");
        for (QChar ch : cover)
            if (ch.unicode() > 0x7E || ch.unicode() <= 0x20) fail("cover not encoded");
    }
    return 0;
}
