// norvel-catalogue FILE.xlsx [--check]: prints a catalogue workbook as the app reads it, one entry a
// line (name, kkal, protaine, fat, carbone, tab-separated); --check also lists what the data test
// would reject. So a catalogue edited in a spreadsheet program can be checked before it ships.
#include "platform/Trace.h"
#include "catalogue/CatalogueCheck.h"
#include "utils/LoadXlxs.h"
#include "utils/TextUtil.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace {
void out(FILE* f, const QString& line) {
    const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), f);
}
} // namespace

int main(int argc, char* argv[]) {
    QString path;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--check"))
            check = true;
        else if (path.isEmpty() && !a.startsWith(QLatin1String("--")))
            path = a;
        else {
            out(stderr, QStringLiteral("usage: norvel-catalogue FILE.xlsx [--check]"));
            return 2;
        }
    }
    if (path.isEmpty()) {
        out(stderr, QStringLiteral("usage: norvel-catalogue FILE.xlsx [--check]"));
        return 2;
    }
    Trace::setSink([](const QString&) {}); // the reason below says it in one line
    QString error;
    const std::optional<QStringList> cells = LoadXlxs::readCells(path, &error);
    if (!cells) {
        out(stderr, QStringLiteral("norvel-catalogue: %1: %2").arg(path, error));
        return 1;
    }
    for (const ProductVO& p : LoadXlxs::entries(*cells))
        out(stdout, QStringList{p.name, TextUtil::shortest(p.kkal), TextUtil::shortest(p.protaine),
                                TextUtil::shortest(p.fat), TextUtil::shortest(p.carbone)}
                        .join(QLatin1Char('\t')));
    if (!check) return 0;
    std::fflush(stdout);
    const QList<CatalogueCheck::Problem> problems = CatalogueCheck::check(*cells);
    for (const CatalogueCheck::Problem& p : problems)
        out(stderr, CatalogueCheck::describe(p));
    return problems.isEmpty() ? 0 : 1;
}
