// Catalogue load and search, each beside the same work done by openpyxl's read-only mode in the same
// run (/usr/bin/python3 as a subprocess that times itself). Prints the figures and the ratios.
#include "catalogue/XlsxWorkbook.h"
#include "model/ProductSearch.h"
#include "model/ProductSuggest.h"
#include "platform/Trace.h"
#include "utils/LoadXlxs.h"
#include "utils/TextUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <expat.h>
#include <map>
#include <zip.h>

namespace {
// Times loading a workbook, searching and suggesting with Google Benchmark, then has a Python
// script time the same load and search, and prints both sides with their ratios. main settles
// g_shipped before the benchmarks run, since they read it, and hands them to Recorder, which
// prints the usual table and keeps each time under the benchmark's name. The closing lines look
// times up by those names, so a renamed benchmark needs its lookup renamed too. The script gets
// the file paths and queries as arguments, but builds its own 500 products by the same formula.
const QString ROOT = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/..");
QString g_shipped;
// Built from ROOT, which has to stay above it: constants in one source file are initialised in the
// order they are written.
const QString ROWS_1298 = ROOT + QStringLiteral("/tests/fixtures/xlsx/xw_1298.xlsx");
// Handed to the Python script joined by line breaks, so no query may hold one. In NameByNameSearch
// ки, with two letters, gets one pass over the catalogue; мол gets a second one as мо.
const QStringList QUERIES = {
    QStringLiteral("кефир"),  QStringLiteral("Сыр"),     QStringLiteral("каша гречневая"),
    QStringLiteral("яблоко"), QStringLiteral("мол"),     QStringLiteral("ки"),
    QStringLiteral("хлеб"),   QStringLiteral("шоколад"), QStringLiteral("суп")};

// A workbook that does not open, or whose cells cannot be read, gives an empty list and no
// message; for the shipped one, the entry count main prints shows it.
QList<ProductVO> load(const QString& path) {
    const std::unique_ptr<XlsxWorkbook> wb = XlsxWorkbook::fromFile(path, nullptr);
    if (!wb) return {};
    return LoadXlxs::entries(LoadXlxs::cells(*wb).value_or(QStringList()));
}

// The names all differ, since each carries its index: i = 9 gives Суп мой №9 with 109 kkal. The
// Python script repeats these kinds and this arithmetic, so a change here belongs there too, or
// the two searches no longer do the same work.
QList<ProductVO> ownProducts() {
    static const char* const kinds[] = {"Салат", "Суп",     "Пирог", "Котлеты",
                                        "Каша",  "Сырники", "Омлет", "Смузи"};
    QList<ProductVO> out;
    for (int i = 0; i < 500; ++i)
        out.append(ProductVO(QStringLiteral("%1 мой №%2").arg(QString::fromUtf8(kinds[i % 8])).arg(i),
                             100 + i % 300, 5, 5, 10, 0, QString()));
    return out;
}

// The search as it was before the name index, kept here as the peer: each name tested in turn, the
// catalogue's lower-case names kept between searches, a set of the names listed.
class NameByNameSearch {
public:
    // Own products come first, then catalogue entries whose name is not listed yet; own products
    // sharing a name are all kept. A null catalogue leaves the own matches alone.
    ProductSearch::Result search(const QString& text, const QList<ProductVO>& own,
                                 const QList<ProductVO>* catalogue) {
        // The lowered names are reused while the catalogue's data pointer and size stay the same,
        // so the caller must not change names in place between searches.
        if (catalogue && (catalogue->constData() != m_for || catalogue->size() != m_size)) {
            m_lowered = lowerNames(*catalogue);
            m_for = catalogue->constData();
            m_size = catalogue->size();
        }
        // The own list is compared by its names and not by address, so a fresh copy with the same
        // names keeps its lowered ones.
        bool same = own.size() == m_ownNames.size();
        for (qsizetype i = 0; same && i < own.size(); ++i)
            same = own[i].name == m_ownNames[i];
        if (!same) {
            m_ownNames.clear();
            for (const ProductVO& p : own)
                m_ownNames.append(p.name);
            m_ownLowered = lowerNames(own);
        }
        const QString q = TextUtil::lower(text);
        ProductSearch::Result r;
        QSet<QString> names;
        for (qsizetype i = 0; i < own.size(); ++i) {
            if (!ProductSearch::matches(m_ownLowered.at(i), q)) continue;
            r.products.append(own[i]);
            names.insert(own[i].name);
            r.found = true;
        }
        if (!catalogue) return r;
        auto pass = [&](const QString& pattern) {
            for (qsizetype i = 0; i < catalogue->size(); ++i) {
                if (!ProductSearch::matches(m_lowered.at(i), pattern)) continue;
                // Set before the duplicate test: a match counts as found even if an entry of that
                // name is already listed.
                r.found = true;
                const ProductVO& p = catalogue->at(i);
                if (names.contains(p.name)) continue;
                r.products.append(p);
                names.insert(p.name);
            }
        };
        pass(q);
        // яблоко is tried again as яблок, which can catch other endings. Running second, it adds
        // its entries behind those of the full text. One or two letters are not shortened.
        if (q.size() > 2) pass(q.left(q.size() - 1));
        return r;
    }

private:
    // Keeps the order and length of the list, as search uses one index for a product and its
    // lowered name.
    static QList<QString> lowerNames(const QList<ProductVO>& list) {
        QList<QString> out;
        for (const ProductVO& p : list)
            out.append(TextUtil::lower(p.name));
        return out;
    }
    const ProductVO* m_for = nullptr;
    // No list has this size, so the first search with a catalogue fills m_lowered even if the list
    // is empty and its data pointer null.
    qsizetype m_size = -1;
    QList<QString> m_lowered, m_ownNames, m_ownLowered;
};

// Queries the search finds nothing for: a typo, е for ё, words swapped, a word beginning with a typo.
const QStringList MISSES = {QStringLiteral("яблако"),         QStringLiteral("зеленое"),
                            QStringLiteral("грудка куриная"), QStringLiteral("курица"),
                            QStringLiteral("гречнивая каша"), QStringLiteral("творог обезжир"),
                            QStringLiteral("малако"),         QStringLiteral("шоколат")};

// Each round opens and reads the file again; DoNotOptimize keeps the compiler from dropping the
// unused result.
void BM_LoadShipped(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(load(g_shipped));
}
void BM_Load1298(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(load(ROWS_1298));
}
// One iteration is one query, taken in turn from QUERIES, so the time is an average over the nine.
// The workbook and the own list are made before the loop and stay untimed. One ProductSearch
// serves all rounds, so what it keeps from the first is spread over them.
void BM_SearchPerQuery(benchmark::State& st) {
    const QList<ProductVO> catalogue = load(g_shipped), own = ownProducts();
    ProductSearch search;
    qsizetype i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(search.search(QUERIES[i++ % QUERIES.size()], own, &catalogue));
}
// Uses the lists and query order of BM_SearchPerQuery, so the two times differ by the search
// alone.
void BM_SearchPerQueryNameByName(benchmark::State& st) {
    const QList<ProductVO> catalogue = load(g_shipped), own = ownProducts();
    NameByNameSearch search;
    qsizetype i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(search.search(QUERIES[i++ % QUERIES.size()], own, &catalogue));
}
// The own list as the screen has it: read afresh from the store for each search (same names).
void BM_SearchPerQueryFreshOwn(benchmark::State& st) {
    const QList<ProductVO> catalogue = load(g_shipped), own = ownProducts();
    ProductSearch search;
    qsizetype i = 0;
    for (auto _ : st) {
        // The copy is made with the timer stopped, so only the search on it is counted.
        st.PauseTiming();
        QList<ProductVO> fresh;
        // Building each name from its characters gives it storage of its own; a copied QString
        // would share the original's, unlike a name read afresh.
        for (const ProductVO& p : own)
            fresh.append(ProductVO(QString(p.name.constData(), p.name.size()), p.kkal, p.protaine, p.fat,
                                   p.carbone, p.weight, p.date));
        st.ResumeTiming();
        benchmark::DoNotOptimize(search.search(QUERIES[i++ % QUERIES.size()], fresh, &catalogue));
    }
}
void BM_SuggestPerQuery(benchmark::State& st) {
    const QList<ProductVO> catalogue = load(g_shipped), own = ownProducts();
    ProductSuggest suggest;
    qsizetype i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(suggest.suggest(MISSES[i++ % MISSES.size()], own, &catalogue));
}
// The first suggestion of a run also splits every name into words.
void BM_SuggestFirst(benchmark::State& st) {
    const QList<ProductVO> catalogue = load(g_shipped), own = ownProducts();
    for (auto _ : st) {
        // Made inside the loop, so no words split in an earlier round are left to reuse.
        ProductSuggest suggest;
        benchmark::DoNotOptimize(suggest.suggest(MISSES[0], own, &catalogue));
    }
}
// The floor under the load: inflating the sheet and shared-string parts and running expat (as the
// reader does) over them with no work per token.
void BM_InflateAndTokenizeOnly(benchmark::State& st) {
    QFile f(g_shipped);
    f.open(QIODevice::ReadOnly);
    // Read before the timing, so no disk access is counted. The buffer has to outlive each archive
    // opened on it: the 0 passed to zip_source_buffer_create leaves its ownership here.
    const QByteArray bytes = f.readAll();
    for (auto _ : st) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
        zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
        for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
            zip_file_t* zf = z ? zip_fopen(z, part, 0) : nullptr;
            if (!zf) continue;
            QByteArray xml;
            char buf[64 * 1024];
            // zip_fread gives 0 at the end and -1 on an error; either ends the loop with what was
            // read so far.
            for (zip_int64_t n; (n = zip_fread(zf, buf, sizeof buf)) > 0;)
                xml.append(buf, int(n));
            zip_fclose(zf);
            // No handlers are set, so expat checks and tokenizes the text and hands nothing on.
            XML_Parser x = XML_ParserCreateNS(nullptr, '\x01');
            benchmark::DoNotOptimize(XML_Parse(x, xml.constData(), int(xml.size()), 1));
            XML_ParserFree(x);
        }
        // Closes the archive without writing and releases the source it took over on opening.
        if (z) zip_discard(z);
        zip_error_fini(&err);
    }
}
// The unit matters beyond the table: GetAdjustedRealTime answers in it, and main prints the stored
// number as microseconds. Another unit here would make the ratios wrong.
BENCHMARK(BM_LoadShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load1298)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InflateAndTokenizeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPerQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPerQueryNameByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchPerQueryFreshOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestPerQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SuggestFirst)->Unit(benchmark::kMicrosecond);

// The same work in openpyxl: read-only open, column A of Sheet1 rows 1..1298, the five-field split;
// then the same search over its lists. Median of repeated runs, in microseconds.
const char* PYTHON = R"PY(
import json, statistics, sys, time
import openpyxl
def num(t):
    t = t.strip()
    if not t: return 0.0
    try: return float(t)
    except ValueError: return float("nan")
def load(path):
    wb = openpyxl.load_workbook(path, read_only=True)
    out = []
    for (v,) in wb["Sheet1"].iter_rows(min_row=1, max_row=1298, min_col=1, max_col=1, values_only=True):
        if v is None: continue
        f = str(v).split("|")
        out.append((f[0],) + tuple(num(f[i]) if i < len(f) else float("nan") for i in range(1, 5)))
    wb.close()
    return out
def search(q, own, cat):
    q = q.lower(); res = []; names = set()
    def m(n, p): return len(n) >= 2 if p == "" else p in n
    for p in own:
        if m(p[0].lower(), q): res.append(p); names.add(p[0])
    low = [p[0].lower() for p in cat]
    def go(p):
        for i, e in enumerate(cat):
            if m(low[i], p) and e[0] not in names: res.append(e); names.add(e[0])
    go(q)
    if len(q) > 2: go(q[:-1])
    return res
def timed(fn, n):
    ts = []
    for _ in range(n):
        t = time.perf_counter(); fn(); ts.append(time.perf_counter() - t)
    return statistics.median(ts) * 1e6
shipped, rows, queries = sys.argv[1], sys.argv[2], sys.argv[3].split("\n")
kinds = ["Салат", "Суп", "Пирог", "Котлеты", "Каша", "Сырники", "Омлет", "Смузи"]
own = [("%s мой №%d" % (kinds[i % 8], i), 100 + i % 300, 5, 5, 10) for i in range(500)]
cat = load(shipped)
k = [0]
def one():
    search(queries[k[0] % len(queries)], own, cat); k[0] += 1
print(json.dumps({"load_shipped": timed(lambda: load(shipped), 30), "load_1298": timed(lambda: load(rows), 30),
                  "search": timed(one, 300), "entries": len(cat)}))
)PY";

// Stands in for the default console reporter and calls that class's ReportRuns at the end, so the
// table still appears.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> us; // per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the run, as on the openpyxl side.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            // A median arrives as BM_Load1298_median; without its ending it is stored as
            // BM_Load1298, over the single runs, which Google Benchmark reports before the
            // aggregates.
            if (const auto cut = name.find("_median"); cut != std::string::npos) name.resize(cut);
            us[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Trace::setSink([](const QString&) {});
    g_shipped = ROOT + QStringLiteral("/assets/data.xlsx");
    // The workbook in assets wins and the test fixture serves when it is absent. The path printed
    // next tells which was measured, as times from different workbooks do not compare.
    if (!QFile::exists(g_shipped)) g_shipped = ROOT + QStringLiteral("/tests/fixtures/catalogue/data.xlsx");
    std::printf("shipped workbook: %s (%lld entries)\n", qPrintable(QFileInfo(g_shipped).canonicalFilePath()),
                qlonglong(load(g_shipped).size()));

    benchmark::Initialize(&argc, argv);
    Recorder rec;
    benchmark::RunSpecifiedBenchmarks(&rec);

    // Started after the benchmarks are done, so the two sides do not compete for the processor.
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QString::fromUtf8(PYTHON), g_shipped, ROWS_1298, QUERIES.join('\n')});
    // Waits up to ten minutes, where the default would be 30 seconds. A missing interpreter, a
    // timeout or a non-zero exit ends the program here with status 0: the benchmark table is
    // already out, but none of the summary lines below are printed.
    if (!py.waitForFinished(600'000) || py.exitCode() != 0) {
        std::printf("openpyxl peer did not run: %s\n", py.readAllStandardError().constData());
        return 0;
    }
    const QJsonObject peer = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    // 5,000 us here against 50,000 us in Python prints 10.0x. A benchmark left out by a
    // command-line filter has no entry, so its time reads as 0 and the ratio prints as 0.0 instead
    // of dividing by zero.
    auto row = [&](const char* what, const std::string& bench, const char* key) {
        const double ours = rec.us[bench], theirs = peer.value(QLatin1String(key)).toDouble();
        std::printf("%-28s ours %9.1f us   openpyxl read-only %10.1f us   %6.1fx faster\n", what, ours,
                    theirs, ours > 0 ? theirs / ours : 0.0);
    };
    std::printf("\n");
    row("load, shipped workbook", "BM_LoadShipped", "load_shipped");
    row("load, 1298-row workbook", "BM_Load1298", "load_1298");
    row("search, per query", "BM_SearchPerQuery", "search");
    // This ratio is name by name over indexed, so a value above 1 means the index is faster.
    const double indexed = rec.us["BM_SearchPerQuery"], byName = rec.us["BM_SearchPerQueryNameByName"];
    std::printf("%-28s indexed %6.1f us   name by name (before) %6.1f us   %6.1fx faster\n",
                "search, per query", indexed, byName, indexed > 0 ? byName / indexed : 0.0);
    std::printf("%-28s indexed %6.1f us with the own list read afresh each time\n", "search, fresh own list",
                rec.us["BM_SearchPerQueryFreshOwn"]);
    std::printf("%-28s %6.1f us per query that finds nothing (first of a run, words made: %.1f us)\n",
                "suggestions", rec.us["BM_SuggestPerQuery"], rec.us["BM_SuggestFirst"]);
    // A floor of 2,000 us under a 5,000 us load prints 40%; the rest is work done on top of the
    // tokens.
    std::printf("%-28s %9.1f us of the shipped load is inflating and tokenizing alone (%.0f%%)\n", "floor",
                rec.us["BM_InflateAndTokenizeOnly"],
                rec.us["BM_LoadShipped"] > 0
                    ? 100 * rec.us["BM_InflateAndTokenizeOnly"] / rec.us["BM_LoadShipped"]
                    : 0.0);
    return 0;
}
