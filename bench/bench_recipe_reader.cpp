// Reading a recipe page grows with its length only: pages of 100 KiB to 2 MiB built of the shipped
// page's parts (ingredients and steps repeated, plus plain filler that holds no marker), each read
// many times; the figure that matters is the time per KiB staying flat (1 MiB ≈ 10× 100 KiB).
#include "Settings.h"
#include "net/FindRecipes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const QString INGREDIENT = QStringLiteral(
    "<li class=\"ingredient\"><span class=\"name\">Творог 5%</span> <span class=\"amount\"><span "
    "class=\"value\">400</span> <span class=\"type\">стол.&nbsp;л</span></span></li>\n");
const QString STEP =
    QStringLiteral("<div class=\"type step fix\">\n<span class=\"step-photo\"><img class=\"lazy\" "
                   "src=\"./Сырники/step-1.png\" "
                   "alt=\"Шаг\" width=\"640\" height=\"435\"></span>\n<p><strong>1.</strong>Разомните творог "
                   "вилкой, добавьте "
                   "яйцо и сахар, перемешайте.</p>\n</div>\n");
const QString FILLER = QStringLiteral("<div class=\"more\"><a href=\"./borsch/borsch.htm\">Борщ</a> — ещё в "
                                      "разделе, простые блюда на каждый день.</div>\n");

// A page of about `bytes` UTF-8 bytes: one third ingredients, one third steps, one third filler.
QString pageOf(qsizetype bytes) {
    QString head =
        QStringLiteral("<html><body><span class=\"main-photo\"><img src=\"./Сырники/cover.png\"></span>"
                       "<h1 class=\"fn\">Сырники из творога</h1><span class=\"calories\">479</span>\n");
    QString ing, steps, filler;
    while (ing.toUtf8().size() < bytes / 3)
        ing += INGREDIENT;
    while (steps.toUtf8().size() < bytes / 3)
        steps += STEP;
    while (filler.toUtf8().size() < bytes / 3)
        filler += FILLER;
    return head + ing + filler + steps + QStringLiteral("</body></html>");
}

// The fastest of the rounds: on a shared machine the least disturbed read shows the cost best.
double fastestMs(const QString& page, int rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const auto read = FindRecipes::read(page, Settings::RECIPE_FOLDER);
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!read || read->steps.isEmpty()) std::fprintf(stderr, "page not read\n");
    }
    std::sort(times.begin(), times.end());
    return times.front();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Settings::RECIPE_FOLDER = QStringLiteral("http://127.0.0.1:8765/recipes/");
    std::printf("recipe page read time by page size (fastest of 31 reads)\n");
    std::printf("%-10s %10s %8s %8s %10s %12s\n", "size", "bytes", "steps", "ingr.", "ms", "µs per KiB");
    // One unmeasured pass first, so the first size does not pay for warming up.
    fastestMs(pageOf(100 * 1024), 5);
    double base = 0, mib = 0;
    for (qsizetype kib : {100, 1024, 2048}) {
        const QString page = pageOf(kib * 1024);
        const qsizetype bytes = page.toUtf8().size();
        const auto read = FindRecipes::read(page, Settings::RECIPE_FOLDER);
        const double ms = fastestMs(page, 31);
        if (kib == 100) base = ms;
        if (kib == 1024) mib = ms;
        std::printf("%-10s %10lld %8lld %8lld %10.3f %12.2f\n", qPrintable(QStringLiteral("%1 KiB").arg(kib)),
                    (long long)bytes, (long long)read->steps.size(), (long long)read->ingredients.size(), ms,
                    ms * 1000 / (double(bytes) / 1024));
    }
    std::printf("1 MiB / 100 KiB time ratio: %.2f (linear would be about 10.24)\n", mib / base);
    return 0;
}
