/*
 * Turns the bytes of an .xlsx package into named sheets of text cells. One reader serves one open:
 * it opens the archive, follows the relationships from the package root to the workbook part,
 * loads the shared strings and then fills the sheets, whose cells refer to those strings by index.
 * Limits on size, counts and positions are checked on the way, and a failure ends the open with a
 * null workbook and a message, while a sheet without a part is only marked broken, which lookup
 * reports. The asynchronous entry splits this into a reading step and a delivery step.
 */
#include "XlsxWorkbook.h"

#include "Trace.h"
#include "utils/TextUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QXmlStreamReader>
#include <zip.h>

namespace {
// Compared with the end of a relationship's type, since the transitional and strict forms of the
// format differ in what comes before it.
const QString REL_OFFICE_DOCUMENT = QStringLiteral("/officeDocument");
const QString REL_SHARED_STRINGS = QStringLiteral("/sharedStrings");

// Shared by the whole process; while it is empty, open() uses the thread pool.
XlsxWorkbook::Runner& runnerSlot() {
    static XlsxWorkbook::Runner r;
    return r;
}

// "xl/workbook.xml" → "xl/"
QString folderOf(const QString& part) {
    // The slash stays on the folder so that a name can be appended directly; a part at the package
    // root gives an empty folder.
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target, relative to the part that holds it or absolute from the package root,
// as a part name without a leading slash; empty when it climbs out of the package.
QString resolveTarget(const QString& sourcePart, const QString& target) {
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    const int cut = t.indexOf(QLatin1Char('#'));
    if (cut >= 0) t.truncate(cut);
    // For "../media/a.xml" in "xl/worksheets/sheet1.xml" this joins to
    // "xl/worksheets/../media/a.xml"; the loop below drops "worksheets" at the ".." and returns
    // "xl/media/a.xml".
    const QString joined = t.startsWith(QLatin1Char('/')) ? t.mid(1) : folderOf(sourcePart) + t;
    QStringList out;
    for (const QString& seg : joined.split(QLatin1Char('/'))) {
        if (seg.isEmpty() || seg == QLatin1String(".")) continue;
        if (seg == QLatin1String("..")) {
            if (out.isEmpty()) return QString();
            out.removeLast();
            continue;
        }
        out << seg;
    }
    return out.join(QLatin1Char('/'));
}

// "_rels/.rels" for the package, "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString relsOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The target is empty for an external relationship and for one that leaves the package, so test it
// before using it as a part name.
struct Relationship {
    QString id;
    QString type;
    QString target; // resolved part name
    bool external = false;
};
} // namespace

// The reading itself, one instance per open; holds the archive while the workbook is built.
class XlsxReader {
public:
    // Keeps a reference to the bytes, and the zip source reads from the same buffer without
    // copying it, so the caller's array must outlive the reader.
    XlsxReader(const QByteArray& bytes, const XlsxWorkbook::Limits& limits)
        : m_bytes(bytes), m_limits(limits) {}
    // Discarding closes the archive without writing anything and also frees the source, which the
    // archive owns once it has been opened.
    ~XlsxReader() {
        if (m_zip) zip_discard(m_zip);
    }

    // Builds into a workbook owned here and only borrowed through m_wb, so a failure destroys the
    // half-filled one and the caller gets null. Call it once per reader: the archive, the shared
    // strings and the cell count are not reset.
    std::unique_ptr<XlsxWorkbook> read(QString* error) {
        std::unique_ptr<XlsxWorkbook> wb(new XlsxWorkbook());
        m_wb = wb.get();
        if (!openArchive() || !readWorkbook()) {
            if (error) *error = m_error;
            return nullptr;
        }
        return wb;
    }

private:
    // Keeps the first message, the one nearest to the cause, and returns false so that a caller
    // can report and leave in one statement.
    bool fail(const QString& why) {
        if (m_error.isEmpty()) m_error = why;
        return false;
    }

    bool openArchive() {
        if (m_bytes.size() > m_limits.maxFileBytes)
            return fail(QStringLiteral("file of %1 bytes is over the %2 byte limit")
                            .arg(m_bytes.size())
                            .arg(m_limits.maxFileBytes));
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src =
            zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &err);
        if (src) m_zip = zip_open_from_source(src, ZIP_RDONLY, &err);
        // The text belongs to the error object, so it is copied before that is finished. The
        // source passes to the archive only when the open succeeds; after a failure it still has
        // to be freed here.
        if (!m_zip) {
            const QString why = QString::fromUtf8(zip_error_strerror(&err));
            if (src) zip_source_free(src);
            zip_error_fini(&err);
            return fail(QStringLiteral("not a readable zip archive (%1)").arg(why));
        }
        zip_error_fini(&err);
        return true;
    }

    // Inflates one part through a bounded buffer, counting as it goes: the header's size is only a claim.
    enum class Part { Ok, Missing, Failed };
    // Missing sets no message, because only the caller knows whether the part is optional; Failed
    // has already set one and must end the open.
    Part readPart(const QString& name, QByteArray* out) {
        out->clear();
        const QByteArray utf8 = name.toUtf8();
        // Part names in a package are compared without regard to case.
        const zip_int64_t index = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0) return Part::Missing;
        // The smaller of the limit for one part and what is left of the total: with limits of 50
        // and 80 and 60 bytes already inflated, 20 remain.
        const qint64 room = std::min(m_limits.maxEntryBytes, m_limits.maxTotalBytes - m_wb->m_inflated);
        zip_stat_t st;
        zip_stat_init(&st);
        // An early refusal that saves inflating a part whose own header admits it is too large.
        // The room is raised to at least 0 before the cast, as a negative value would turn into a
        // huge unsigned one.
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > zip_uint64_t(std::max<qint64>(room, 0))) {
            fail(QStringLiteral("%1 claims %2 bytes, over the limit of %3").arg(name).arg(st.size).arg(room));
            return Part::Failed;
        }
        if (st.valid & ZIP_STAT_SIZE) out->reserve(qsizetype(st.size)); // a claim, bounded above
        zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!f) {
            fail(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
            return Part::Failed;
        }
        char buf[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                fail(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_file_strerror(f))));
                zip_fclose(f);
                return Part::Failed;
            }
            if (n == 0) break;
            // Tested before the append, so the output never exceeds the room: with room for 100
            // bytes and 90 held, a read of 20 fails and adds nothing.
            if (out->size() + n > room) {
                fail(QStringLiteral("%1 inflates past the limit of %2 bytes").arg(name).arg(room));
                zip_fclose(f);
                out->clear();
                return Part::Failed;
            }
            out->append(buf, int(n));
        }
        zip_fclose(f);
        // The total runs over the whole archive, so many parts that are each within their own
        // limit still cannot pass it together. A part read twice counts twice.
        m_wb->m_inflated += out->size();
        return Part::Ok;
    }

    bool xmlFailed(QXmlStreamReader& x, const QString& part) {
        return fail(QStringLiteral("%1: XML error at line %2: %3")
                        .arg(part)
                        .arg(x.lineNumber())
                        .arg(x.errorString()));
    }

    // No OOXML part carries a DTD; one that does is refused rather than expanded.
    static bool isDtd(const QXmlStreamReader& x) { return x.tokenType() == QXmlStreamReader::DTD; }

    bool readRels(const QString& part, const QString& sourcePart, QList<Relationship>* rels, bool required) {
        QByteArray data;
        const Part p = readPart(part, &data);
        if (p == Part::Failed) return false;
        // A missing part that is not required leaves the list as it was and counts as success.
        if (p == Part::Missing) return required ? fail(QStringLiteral("%1 is missing").arg(part)) : true;
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            x.readNext();
            if (isDtd(x)) return fail(QStringLiteral("%1 carries a DTD").arg(part));
            if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
            if (rels->size() >= 10'000) return fail(QStringLiteral("%1: too many relationships").arg(part));
            const QXmlStreamAttributes a = x.attributes();
            Relationship r;
            r.id = a.value(QLatin1String("Id")).toString();
            r.type = a.value(QLatin1String("Type")).toString();
            r.external = a.value(QLatin1String("TargetMode"))
                             .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
            // An external target is an address outside the package, so it is never resolved to a
            // part name.
            r.target = r.external ? QString()
                                  : resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString());
            rels->append(r);
        }
        // atEnd() is also true after an error, so a damaged or cut-off document leaves the loop
        // just as a complete one does; only this check tells them apart.
        if (x.hasError()) return xmlFailed(x, part);
        return true;
    }

    // Text of an <si> or <is>: its own <t> and the <t> of its rich-text runs, phonetic runs left out.
    // The text is kept as written, blanks included (xml:space="preserve" or not).
    static QString readStringItem(QXmlStreamReader& x) {
        // Starts on the opening tag of the item and stops on its matching end tag. A run is walked
        // into rather than skipped, which is how its text is found: runs "Fat " and "free" give
        // "Fat free".
        QString text;
        const QStringView outer = x.name();
        // Copied because the view from name() refers to the reader's current token and does not
        // outlast the next read.
        const QString end = outer.toString();
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == end) break;
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("t"))
                text += x.readElementText(QXmlStreamReader::SkipChildElements);
            else if (x.name() == QLatin1String("rPh") || x.name() == QLatin1String("phoneticPr"))
                x.skipCurrentElement();
        }
        return text;
    }

    bool readSharedStrings(const QString& part) {
        QByteArray data;
        const Part p = readPart(part, &data);
        // A workbook may have no shared strings at all. If cells name one all the same,
        // readSheet() counts them as bad.
        if (p == Part::Missing) return true;
        if (p == Part::Failed) return false;
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            x.readNext();
            if (isDtd(x)) return fail(QStringLiteral("%1 carries a DTD").arg(part));
            if (!x.isStartElement() || x.name() != QLatin1String("si")) continue;
            if (m_shared.size() >= m_limits.maxSharedStrings)
                return fail(QStringLiteral("%1: more than %2 shared strings")
                                .arg(part)
                                .arg(m_limits.maxSharedStrings));
            // Each item is appended, even an empty one, because cells name a string by its
            // position counted from 0; leaving one out would shift all that follow.
            m_shared.append(readStringItem(x));
        }
        if (x.hasError()) return xmlFailed(x, part);
        return true;
    }

    bool readWorkbook() {
        QList<Relationship> pkg;
        if (!readRels(QStringLiteral("_rels/.rels"), QString(), &pkg, true)) return false;
        QString wbPart;
        // The first internal relationship of the right type wins; later ones are ignored.
        for (const Relationship& r : pkg)
            if (!r.external && r.type.endsWith(REL_OFFICE_DOCUMENT) && !r.target.isEmpty()) {
                wbPart = r.target;
                break;
            }
        if (wbPart.isEmpty()) return fail(QStringLiteral("_rels/.rels names no workbook part"));

        QList<Relationship> wbRels;
        if (!readRels(relsOf(wbPart), wbPart, &wbRels, true)) return false;
        QHash<QString, QString> targetById;
        QString sharedPart;
        for (const Relationship& r : wbRels) {
            // A relationship left out here makes the lookup by id come back empty, so a sheet that
            // uses it is marked broken instead of failing the open.
            if (r.external || r.target.isEmpty()) continue;
            targetById.insert(r.id, r.target);
            if (r.type.endsWith(REL_SHARED_STRINGS) && sharedPart.isEmpty()) sharedPart = r.target;
        }
        // Without a relationship the usual place beside the workbook is tried:
        // "xl/sharedStrings.xml" for "xl/workbook.xml".
        if (!readSharedStrings(sharedPart.isEmpty() ? folderOf(wbPart) + QStringLiteral("sharedStrings.xml")
                                                    : sharedPart))
            return false;

        QByteArray data;
        const Part p = readPart(wbPart, &data);
        if (p == Part::Missing) return fail(QStringLiteral("workbook part %1 is missing").arg(wbPart));
        if (p == Part::Failed) return false;
        struct Entry {
            QString name, target;
        };
        QList<Entry> sheets;
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            x.readNext();
            if (isDtd(x)) return fail(QStringLiteral("%1 carries a DTD").arg(wbPart));
            if (!x.isStartElement() || x.name() != QLatin1String("sheet")) continue;
            if (sheets.size() >= m_limits.maxSheets)
                return fail(QStringLiteral("%1: more than %2 sheets").arg(wbPart).arg(m_limits.maxSheets));
            Entry e;
            for (const QXmlStreamAttribute& a : x.attributes()) {
                if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                    e.name = a.value().toString();
                // r:id, whatever the prefix or the (transitional or strict) namespace
                if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                    e.target = targetById.value(a.value().toString());
            }
            // Added even when no target was found, so that the sheet keeps its place and name in
            // the workbook.
            sheets.append(e);
        }
        if (x.hasError()) return xmlFailed(x, wbPart);

        // Sheets are read only after the whole workbook part has parsed without error, so a
        // damaged one is refused before any sheet is inflated, and its buffer can be used again
        // here.
        for (const Entry& e : sheets) {
            XlsxSheet s;
            s.name = e.name;
            if (e.target.isEmpty()) {
                m_wb->m_sheets.push_back(std::move(s));
                m_broken.insert(e.name, QStringLiteral("sheet \"%1\" has no part").arg(e.name));
                continue;
            }
            const Part sp = readPart(e.target, &data);
            if (sp == Part::Failed) return false; // a bomb or a damaged entry condemns the archive
            // The sheet is still added below, without cells; the mark makes sheet() return null
            // for it, so that it is not taken for an empty sheet.
            if (sp == Part::Missing) {
                m_broken.insert(e.name,
                                QStringLiteral("sheet \"%1\": part %2 is missing").arg(e.name, e.target));
            } else if (!readSheet(data, e.target, &s)) {
                return false;
            }
            m_wb->m_sheets.push_back(std::move(s));
        }
        m_wb->m_brokenSheets = m_broken;
        return true;
    }

    // "B12" → column 2, row 12 (row 0 when the reference has no digits).
    static bool parseRef(QStringView ref, int* col, int* row) {
        // "AB12" gives A = 1, then 1 * 26 + 2 = 28 for the column, and 12 for the row. Both bounds
        // are tested before the multiplication, so the results stay below 2,600,027 and
        // 1,000,000,010 and fit an int. A part that is absent stays 0, and any other character,
        // such as "$", fails.
        int c = 0, r = 0, i = 0;
        for (; i < ref.size() && ref[i].isLetter(); ++i) {
            const int d = ref[i].toUpper().unicode() - 'A' + 1;
            if (d < 1 || d > 26 || c > 100'000) return false;
            c = c * 26 + d;
        }
        for (; i < ref.size(); ++i) {
            if (!ref[i].isDigit() || r > 100'000'000) return false;
            r = r * 10 + ref[i].digitValue();
        }
        *col = c;
        *row = r;
        return true;
    }

    bool readSheet(const QByteArray& data, const QString& part, XlsxSheet* s) {
        QXmlStreamReader x(data);
        int prevRow = 0;
        int badShared = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (isDtd(x)) return fail(QStringLiteral("%1 carries a DTD").arg(part));
            if (!x.isStartElement() || x.name() != QLatin1String("row")) continue;
            // A row without a number follows the one before it. The range is tested for each cell,
            // since a cell's own reference can replace the row.
            int row = prevRow + 1;
            const QStringView rAttr = x.attributes().value(QLatin1String("r"));
            if (!rAttr.isEmpty()) {
                bool ok = false;
                row = rAttr.toInt(&ok);
                if (!ok) return fail(QStringLiteral("%1: row number \"%2\"").arg(part, rAttr.toString()));
            }
            // A cell may name a row beyond its row element: if row 5 holds "B7", the next row
            // without a number is 8, not 6.
            int maxRowSeen = row;
            int prevCol = 0;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("row")) break;
                if (!x.isStartElement() || x.name() != QLatin1String("c")) continue;
                int col = prevCol + 1, cellRow = row;
                const QXmlStreamAttributes a = x.attributes();
                const QStringView ref = a.value(QLatin1String("r"));
                if (!ref.isEmpty()) {
                    int c = 0, r = 0;
                    if (!parseRef(ref, &c, &r))
                        return fail(QStringLiteral("%1: cell reference \"%2\"").arg(part, ref.toString()));
                    // Zero means that the reference lacks this half, so the position found by
                    // counting stands.
                    if (c > 0) col = c;
                    if (r > 0) cellRow = r;
                }
                if (cellRow < 1 || cellRow > m_limits.maxRow)
                    return fail(QStringLiteral("%1: row %2 is outside 1..%3")
                                    .arg(part)
                                    .arg(cellRow)
                                    .arg(m_limits.maxRow));
                if (col < 1 || col > m_limits.maxColumn)
                    return fail(QStringLiteral("%1: column %2 is outside 1..%3")
                                    .arg(part)
                                    .arg(col)
                                    .arg(m_limits.maxColumn));
                // Moved on before the value is looked at, so a cell dropped below still takes its
                // column: after an empty C3, a cell without a reference is D3.
                prevCol = col;
                maxRowSeen = std::max(maxRowSeen, cellRow);
                const QString type = a.value(QLatin1String("t")).toString();
                QString value, inlineText;
                bool hasValue = false, hasInline = false;
                // Reads to the end of the cell whatever its type, so the branches below can drop
                // it with a plain continue and the reader stands ready for the next one.
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isEndElement() && x.name() == QLatin1String("c")) break;
                    if (!x.isStartElement()) continue;
                    if (x.name() == QLatin1String("v")) {
                        value = x.readElementText(QXmlStreamReader::SkipChildElements);
                        hasValue = true;
                    } else if (x.name() == QLatin1String("is")) {
                        inlineText = readStringItem(x);
                        hasInline = true;
                    } else {
                        x.skipCurrentElement(); // formulas, extensions
                    }
                }
                QString text;
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const int i = value.trimmed().toInt(&ok);
                    // A bad index costs only its own cell, and counting gives one note for the
                    // sheet instead of one for each. With 3 shared strings, 0 to 2 are valid.
                    if (!ok || i < 0 || i >= m_shared.size()) {
                        ++badShared;
                        continue;
                    }
                    text = m_shared.at(i);
                } else if (type == QLatin1String("inlineStr")) {
                    // The inline item wins over a plain value. An item that is present but blank
                    // still makes a cell with empty text.
                    if (!hasInline && !hasValue) continue;
                    text = hasInline ? inlineText : value;
                } else if (type == QLatin1String("b")) {
                    if (!hasValue) continue;
                    text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                 : QStringLiteral("FALSE");
                } else if (type == QLatin1String("str") || type == QLatin1String("e") ||
                           type == QLatin1String("d")) {
                    // Formula text, error codes and ISO dates are kept as written, without
                    // trimming.
                    if (!hasValue) continue;
                    text = value;
                } else {
                    // A number; a cell with style only and no value is no cell.
                    const QString v = value.trimmed();
                    if (v.isEmpty()) continue;
                    bool ok = false;
                    const double d = v.toDouble(&ok);
                    text = ok ? TextUtil::shortest(d) : v;
                }
                // Counts kept cells over all sheets together: with a limit of 1000, 600 in the
                // first sheet leave 400 for the others.
                if (qint64(m_cells) >= m_limits.maxCells)
                    return fail(QStringLiteral("%1: more than %2 cells").arg(part).arg(m_limits.maxCells));
                ++m_cells;
                // Cells stay in the order of the XML; nothing sorts them by row or column.
                s->cells.push_back(XlsxCell{cellRow, col, std::move(text)});
            }
            prevRow = maxRowSeen;
        }
        if (x.hasError()) return xmlFailed(x, part);
        if (badShared > 0)
            m_wb->m_notes << QStringLiteral("%1: %2 cells name a shared string that does not exist")
                                 .arg(part)
                                 .arg(badShared);
        return true;
    }

    const QByteArray& m_bytes;
    XlsxWorkbook::Limits m_limits;
    zip_t* m_zip = nullptr;
    XlsxWorkbook* m_wb = nullptr;
    QStringList m_shared;
    QHash<QString, QString> m_broken;
    qint64 m_cells = 0;
    QString m_error;
};

// The archive is closed on return, and the workbook holds only its own text, so the bytes are not
// needed afterwards. The error may be null and is left untouched on success.
std::unique_ptr<XlsxWorkbook> XlsxWorkbook::fromBytes(const QByteArray& bytes, QString* error,
                                                      const Limits& limits) {
    XlsxReader reader(bytes, limits);
    return reader.read(error);
}

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::fromFile(const QString& path, QString* error,
                                                     const Limits& limits) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot open: %1").arg(f.errorString());
        return nullptr;
    }
    // Asked before reading, so that an oversized file is never loaded into memory.
    if (f.size() > limits.maxFileBytes) {
        if (error)
            *error = QStringLiteral("file of %1 bytes is over the %2 byte limit")
                         .arg(f.size())
                         .arg(limits.maxFileBytes);
        return nullptr;
    }
    // One byte more than allowed, to catch a file that has grown since its size was asked: with a
    // limit of 100 and 150 bytes now there, 101 are read and fromBytes() refuses them instead of
    // parsing a cut-off archive.
    const QByteArray bytes = f.read(limits.maxFileBytes + 1);
    return fromBytes(bytes, error, limits);
}

// The runner is given both steps and must finish the first before it calls the second, which reads
// what the first has stored. An empty runner brings the thread pool back.
void XlsxWorkbook::setRunner(Runner r) {
    runnerSlot() = std::move(r);
}

// The callback gets the workbook, or null after a failure whose reason goes to the trace. It is
// not called at all when a context was given and has been destroyed by then.
void XlsxWorkbook::open(const QString& path, Done done, QObject* context) {
    struct Result {
        std::unique_ptr<XlsxWorkbook> wb;
        QString error;
    };
    // Held by both steps, which may run on different threads. It needs no lock because delivery
    // begins only after the work has ended.
    auto result = std::make_shared<Result>();
    // A QPointer is null both when no context was given and when the context has died; this flag
    // tells the two apart, so that an open without a context still delivers.
    const bool guarded = context != nullptr;
    QPointer<QObject> ctx(context);
    auto work = [result, path] { result->wb = fromFile(path, &result->error); };
    auto deliver = [result, path, done = std::move(done), guarded, ctx] {
        // Checked on delivery only: losing the context does not stop a reading under way, but its
        // result is dropped without a trace line.
        if (guarded && !ctx) return;
        for (const QString& n : result->wb ? result->wb->m_notes : QStringList())
            Trace::line(QStringLiteral("XlsxWorkbook: %1: %2").arg(path, n));
        if (!result->wb) Trace::line(QStringLiteral("XlsxWorkbook: %1: %2").arg(path, result->error));
        // Moves the workbook out of the shared result, so the delivery step is good for a single
        // call.
        done(std::shared_ptr<XlsxWorkbook>(std::move(result->wb)));
    };
    if (runnerSlot()) {
        runnerSlot()(std::move(work), std::move(deliver));
        return;
    }
    QThreadPool::globalInstance()->start([work = std::move(work), deliver = std::move(deliver)]() mutable {
        work();
        // Posted to the application object, so it runs on the main thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
    });
}

// In workbook order, and including broken sheets, for which sheet() returns null.
QStringList XlsxWorkbook::sheetNames() const {
    QStringList out;
    for (const XlsxSheet& s : m_sheets)
        out << s.name;
    return out;
}

// Names must match exactly, case included, and the first match counts. The pointer leads into the
// workbook's own list, so it must not be used after the workbook is gone. Both reasons for null
// are traced at each lookup.
const XlsxSheet* XlsxWorkbook::sheet(const QString& name) const {
    for (const XlsxSheet& s : m_sheets) {
        if (s.name != name) continue;
        if (m_brokenSheets.contains(name)) {
            Trace::line(QStringLiteral("XlsxWorkbook: %1").arg(m_brokenSheets.value(name)));
            return nullptr;
        }
        return &s;
    }
    Trace::line(QStringLiteral("XlsxWorkbook: no sheet named \"%1\" (sheets: %2)")
                    .arg(name, sheetNames().join(QStringLiteral(", "))));
    return nullptr;
}

// "AA" gives 1 * 26 + 1 = 27. Zero stands for no column: empty text, a character outside A to Z,
// or a number grown too large, which is tested before it is multiplied.
int XlsxWorkbook::columnIndex(const QString& letters) {
    int c = 0;
    for (const QChar ch : letters) {
        const int d = ch.toUpper().unicode() - 'A' + 1;
        if (d < 1 || d > 26 || c > 100'000) return 0;
        c = c * 26 + d;
    }
    return c;
}

// Both row bounds are inclusive. The result keeps the order of the stored cells, and a row without
// a cell in this column has no entry, so go by each cell's row and not by its index.
QList<XlsxCell> XlsxSheet::column(int column, int firstRow, int lastRow) const {
    QList<XlsxCell> out;
    for (const XlsxCell& c : cells)
        if (c.column == column && c.row >= firstRow && c.row <= lastRow) out.append(c);
    return out;
}

// Letters that name no column give an empty list without a search.
QList<XlsxCell> XlsxSheet::column(const QString& letters, int firstRow, int lastRow) const {
    const int c = XlsxWorkbook::columnIndex(letters);
    return c > 0 ? column(c, firstRow, lastRow) : QList<XlsxCell>();
}
