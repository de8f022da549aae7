// Feeds arbitrary bytes to the workbook reader under ASan/UBSan. Two shapes of input: a whole file
// (the archive as found), or, when the first byte is odd, the parts of a package that the harness
// zips itself, so the XML readers get exercised without the fuzzer first having to forge a zip.
// Properties: no crash, inflated bytes never above the cap, every cell inside the format's bounds,
// a column query returns a subset in sheet order, and the loader turns every cell into an entry.
#include "platform/Trace.h"
#include "catalogue/XlsxWorkbook.h"
#include "utils/LoadXlxs.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <zip.h>

namespace {
XlsxLimits limits() {
    XlsxLimits l;
    l.maxFileBytes = 4 << 20;
    l.maxEntryBytes = 2 << 20;
    l.maxTotalBytes = 4 << 20;
    l.maxSharedStrings = 50'000;
    l.maxCells = 100'000;
    return l;
}

void require(bool ok) {
    if (!ok) abort();
}

// Parts separated by a 0xFF byte: sheet, shared strings, workbook, workbook relationships.
QByteArray package(const uint8_t* data, size_t size) {
    QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), int(size)).split('\xff');
    while (parts.size() < 4)
        parts.append(QByteArray());
    if (parts[2].isEmpty())
        parts[2] =
            "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Sheet1\" r:id=\"rId1\"/></sheets></workbook>";
    if (parts[3].isEmpty())
        parts[3] =
            "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" "
            "Target=\"/xl/sharedStrings.xml\"/></Relationships>";
    const QByteArray root = "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" "
                            "Target=\"xl/workbook.xml\"/></Relationships>";
    const QList<QPair<const char*, QByteArray>> files = {{"_rels/.rels", root},
                                                         {"xl/_rels/workbook.xml.rels", parts[3]},
                                                         {"xl/workbook.xml", parts[2]},
                                                         {"xl/sharedStrings.xml", parts[1]},
                                                         {"xl/worksheets/sheet1.xml", parts[0]}};
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, body] : files)
        zip_file_add(z, name, zip_source_buffer(z, body.constData(), zip_uint64_t(body.size()), 0), 0);
    zip_close(z);
    QByteArray out;
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        out.resize(int(zip_source_tell(src)));
        zip_source_seek(src, 0, SEEK_SET);
        zip_source_read(src, out.data(), zip_uint64_t(out.size()));
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&err);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Trace::setSink([](const QString&) {});
        return true;
    }();
    (void)quiet;
    if (size > (4u << 20)) return 0;
    const QByteArray bytes = size > 0 && (data[0] & 1)
                                 ? package(data + 1, size - 1)
                                 : QByteArray(reinterpret_cast<const char*>(data), int(size));
    const XlsxLimits l = limits();
    QString error;
    const std::unique_ptr<XlsxWorkbook> wb = XlsxWorkbook::fromBytes(bytes, &error, l);
    if (!wb) {
        require(!error.isEmpty());
        return 0;
    }
    require(wb->inflatedBytes() <= l.maxTotalBytes);
    for (const QString& name : wb->sheetNames()) {
        const XlsxSheet* s = wb->sheet(name);
        if (!s) continue;
        require(qint64(s->cells.size()) <= l.maxCells);
        for (const XlsxCell& c : s->cells)
            require(c.row >= 1 && c.row <= l.maxRow && c.column >= 1 && c.column <= l.maxColumn);
        const QList<XlsxCell> a = s->column(QStringLiteral("A"), 1, 1298);
        size_t at = 0;
        for (const XlsxCell& c : a) { // a subsequence of the sheet's own order
            require(c.column == 1 && c.row >= 1 && c.row <= 1298);
            auto same = [&](const XlsxCell& o) {
                return o.row == c.row && o.column == c.column && o.text == c.text;
            };
            while (at < s->cells.size() && !same(s->cells[at]))
                ++at;
            require(at < s->cells.size());
            ++at;
        }
    }
    if (const std::optional<QStringList> cells = LoadXlxs::cells(*wb))
        require(LoadXlxs::entries(*cells).size() == cells->size());
    return 0;
}
