#include "LoadXlxs.h"

#include "platform/Platform.h"
#include "platform/Trace.h"
#include "platform/XlsxWorkbook.h"

#include <cmath>
#include <memory>

namespace {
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
    const QStringList f = cell.split(QLatin1Char('|'));
    auto field = [&](int i) { return i < f.size() ? number(f.at(i)) : NAN; };
    return ProductVO(f.value(0), field(1), field(2), field(3), field(4), 0, QString());
}

double LoadXlxs::number(const QString& field) {
    const QString t = field.trimmed();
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
    if (digits == 0) return NAN;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
        int e = 0;
        for (; i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
            ++e;
        if (e == 0) return NAN;
    }
    if (i != n) return NAN;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : NAN;
}
