/*
 * Turns one column of a workbook into catalogue entries. An asynchronous load opens the workbook,
 * takes the cell texts, and hands the parsed entries to the callback; a column that comes back
 * empty is tried again through the scheduler, while an unreadable workbook or sheet ends the load
 * at once. Each cell is cut at its bars, and its number fields go through a strict decimal reader.
 */
#include "LoadXlxs.h"

#include "platform/Platform.h"
#include "platform/Trace.h"
#include "catalogue/XlsxWorkbook.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace {
// Must be owned by a shared_ptr before open() runs, since shared_from_this() throws otherwise. The
// lambdas given to the workbook reader and the scheduler hold the owning references once start()
// has returned.
struct Load : std::enable_shared_from_this<Load> {
    LoadXlxs::Callback done;
    QString path;
    int opens = 0;

    void open() {
        ++opens;
        auto self = shared_from_this();
        XlsxWorkbook::open(path, [self](std::shared_ptr<XlsxWorkbook> wb) { self->opened(wb); });
    }

    void opened(const std::shared_ptr<XlsxWorkbook>& wb) {
        if (!wb) return; // the reader has traced why; no callback
        QString error;
        const std::optional<QStringList> cells = LoadXlxs::cells(*wb, &error);
        if (!cells) {
            Trace::line(QStringLiteral("LoadXlxs: %1: %2").arg(path, error));
            return;
        }
        if (cells->isEmpty()) {
            if (opens >= LoadXlxs::MAX_OPENS) {
                Trace::line(
                    QStringLiteral("LoadXlxs: %1: no cells after %2 opens, giving up").arg(path).arg(opens));
                return;
            }
            // opens was already raised for the try just made: after the first the pause is 1000 <<
            // 0 = 1000 ms, after the second 1000 << 1 = 2000 ms, and a third empty try gives up
            // above.
            const int pause = LoadXlxs::RETRY_PAUSE_MS << (opens - 1);
            Trace::line(
                QStringLiteral("LoadXlxs: %1: no cells in %2 column %3 rows %4-%5, opening again in %6 ms")
                    .arg(path, LoadXlxs::SHEET, LoadXlxs::COLUMN)
                    .arg(LoadXlxs::FIRST_ROW)
                    .arg(LoadXlxs::LAST_ROW)
                    .arg(pause));
            auto self = shared_from_this();
            Platform::scheduler().after(pause, [self] { self->open(); });
            return;
        }
        done(LoadXlxs::entries(*cells));
    }
};
} // namespace

void LoadXlxs::start(Callback done, const QString& path) {
    auto load = std::make_shared<Load>();
    load->done = std::move(done);
    load->path = path;
    load->open();
}

std::optional<QStringList> LoadXlxs::cells(const XlsxWorkbook& wb, QString* error) {
    const XlsxSheet* sheet = wb.sheet(SHEET);
    if (!sheet) {
        if (error) *error = QStringLiteral("no readable sheet \"%1\"").arg(SHEET);
        return std::nullopt;
    }
    QStringList out;
    for (const XlsxCell& c : sheet->column(COLUMN, FIRST_ROW, LAST_ROW))
        out << c.text;
    return out;
}

std::optional<QStringList> LoadXlxs::readCells(const QString& path, QString* error) {
    const std::unique_ptr<XlsxWorkbook> wb = XlsxWorkbook::fromFile(path, error);
    if (!wb) return std::nullopt;
    return cells(*wb, error);
}

QList<ProductVO> LoadXlxs::entries(const QStringList& cells) {
    QList<ProductVO> out;
    out.reserve(cells.size());
    for (const QString& c : cells)
        out.append(entry(c));
    return out;
}

ProductVO LoadXlxs::entry(const QString& cell) {
    // Views into the cell: a catalogue of a thousand entries is read at every start.
    QStringView f[5];
    // "Tea|12||3" gives the views "Tea", "12", "" and "3" and leaves fields at 4, so the second
    // number is 0 (empty) and the fourth NaN (missing). Text after a fifth bar is dropped. The
    // views point into cell, which must outlive them.
    qsizetype fields = 0, from = 0;
    for (; fields < 5; ++fields) {
        const qsizetype bar = cell.indexOf(QLatin1Char('|'), from);
        f[fields] = QStringView(cell).mid(from, bar < 0 ? cell.size() - from : bar - from);
        if (bar < 0) {
            ++fields;
            break;
        }
        from = bar + 1;
    }
    auto field = [&](int i) { return i < fields ? number(f[i]) : NAN; };
    // With no bar the name is the whole cell, so the QString is shared instead of copied out of
    // the view.
    const QString name = fields == 1 ? cell : f[0].toString();
    return ProductVO(name, field(1), field(2), field(3), field(4), 0, QString());
}

double LoadXlxs::number(const QString& field) {
    return number(QStringView(field));
}

double LoadXlxs::number(QStringView field) {
    const QStringView t = field.trimmed();
    if (t.isEmpty()) return 0;
    // Only a plain decimal with a point (and an optional exponent): no comma, no "inf", no hex.
    int i = 0, digits = 0;
    const int n = int(t.size());
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')) ++i;
    for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
        ++digits;
    if (i < n && t[i] == QLatin1Char('.'))
        for (++i; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
            ++digits;
    // Digits on both sides of the point are counted together: "5." and ".5" pass, a lone "." or
    // "-" does not.
    if (digits == 0) return NAN;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
        int e = 0;
        for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
            ++e;
        if (e == 0) return NAN;
    }
    // Anything left over makes the field unreadable: in "1,5" the scan stops at the comma with i =
    // 1 and n = 3.
    if (i != n) return NAN;
    // The text is plain ASCII by now: from_chars reads it at once, Qt's reader (locale-aware, slow
    // here) is kept for what from_chars does not settle plainly (out of range, subnormal).
    char buf[64];
    if (n <= int(sizeof buf)) {
        for (int k = 0; k < n; ++k)
            buf[k] = char(t[k].unicode());
        // from_chars takes a leading minus but no plus, so a plus is stepped over.
        const char* first = buf[0] == '+' ? buf + 1 : buf;
        double v = 0;
        const auto [end, ec] = std::from_chars(first, buf + n, v);
        // Zero needs its own test because isnormal(0) is false.
        if (ec == std::errc() && end == buf + n && (v == 0 || std::isnormal(v))) return v;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : NAN;
}
