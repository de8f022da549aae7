// The diary's export at thirty years of history against an empty one, in one run: peak resident memory
// of a process that opens the store, reads the diary and writes the file, the whole text made first
// (as before) or written as it is made, from the diary read whole or from its rows as they are read
// (what the settings screen does); the read alone tells the export's own share. Medians of five.
#include "AppLaunch.h"
#include "ScaleFixture.h"
#include "store/DiaryExport.h"
#include "utils/Shared.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

namespace {
enum Kind { ReadOnly, CsvWhole, CsvStreamed, JsonWhole, JsonStreamed, CsvFromRows, JsonFromRows };
const char* const NAMES[] = {"diary read, no export",  "CSV, whole text first", "CSV, written as made",
                             "JSON, whole text first", "JSON, written as made", "CSV, rows as read",
                             "JSON, rows as read"};

// Peak RSS in MB of a child that does it; -1 when it failed.
double peakOf(const QString& dir, Kind kind) {
    return bench::peakInChild([&] {
        Shared::setDataDir(dir);
        const bool rows = kind == CsvFromRows || kind == JsonFromRows;
        const QList<ProductVO> entries = rows ? QList<ProductVO>() : Shared::PFCTaskSO().products;
        const DiaryExport::EachEntry fromRows = [](const std::function<void(const ProductVO&)>& each) {
            return Shared::eachEntrySO(each);
        };
        const QString file = dir + QStringLiteral("/export.out");
        QString error;
        switch (kind) {
        case ReadOnly:
            break;
        case CsvWhole:
            error = DiaryExport::save(file, DiaryExport::csv(entries));
            break;
        case CsvStreamed:
            error = DiaryExport::saveCsv(file, entries);
            break;
        case JsonWhole:
            error = DiaryExport::save(file, DiaryExport::json(entries));
            break;
        case JsonStreamed:
            error = DiaryExport::saveJson(file, entries);
            break;
        case CsvFromRows:
            error = DiaryExport::saveCsv(file, fromRows);
            break;
        case JsonFromRows:
            error = DiaryExport::saveJson(file, fromRows);
            break;
        }
        return error.isEmpty();
    });
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto empty = bench::historyStore(0), thirty = bench::historyStore(10950);
    std::printf("export of the diary, peak RSS of the process (median of 5)\n");
    std::printf("%-26s %12s %14s %10s\n", "", "empty MB", "30 years MB", "+MB");
    for (Kind k : {ReadOnly, CsvWhole, CsvStreamed, JsonWhole, JsonStreamed, CsvFromRows, JsonFromRows}) {
        std::vector<double> e, t;
        for (int i = 0; i < 5; ++i) {
            e.push_back(peakOf(empty->path(), k));
            t.push_back(peakOf(thirty->path(), k));
        }
        std::printf("%-26s %12.1f %14.1f %+10.1f\n", NAMES[k], bench::median(e), bench::median(t),
                    bench::median(t) - bench::median(e));
    }
    return 0;
}
