/*
 * Turns the bytes of an xlsx package into sheets of text cells, either directly or, through
 * open(), as a job for a runner or the thread pool. XlsxReader follows the package relationships
 * to the workbook part, loads the shared strings and then reads the sheets in workbook order. The
 * strings must come first, because a cell looks up its index as it closes. Small parts go through
 * QXmlStreamReader, the bulky ones through ExpatRun handlers. Size and count limits are checked
 * along the way, and the first error ends the reading with null and a reason.
 */
#include "XlsxWorkbook.h"

#include "platform/Trace.h"
#include "utils/TextUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QXmlStreamReader>
#include <expat.h>
#include <string>
#include <string_view>
#include <zip.h>

namespace {
// Relationship types are matched by their ending, so the transitional and the strict namespace
// forms both fit.
const QString REL_OFFICE_DOCUMENT = QStringLiteral("/officeDocument");
const QString REL_SHARED_STRINGS = QStringLiteral("/sharedStrings");

// An empty runner means the global thread pool does the work. The function-local static is built
// on first use, so it does not depend on the order in which globals are set up.
XlsxWorkbook::Runner& runnerSlot() {
    static XlsxWorkbook::Runner r;
    return r;
}

// "xl/workbook.xml" → "xl/"
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target, relative to the part that holds it or absolute from the package root,
// as a part name without a leading slash; empty when it climbs out of the package.
QString resolveTarget(const QString& sourcePart, const QString& target) {
    QString t = QUrl::fromPercentEncoding(target.toUtf8());
    const int cut = t.indexOf(QLatin1Char('#'));
    if (cut >= 0) t.truncate(cut);
    // From "xl/workbook.xml", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
    // "/xl/a.xml" becomes "xl/a.xml". "../../a.xml" removes "xl" and then finds nothing left to
    // remove, which gives the empty result.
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

struct Relationship {
    QString id;
    QString type;
    QString target; // resolved part name
    bool external = false;
};
// The sheet and shared-string parts are the bulk of a workbook: they go through expat, which reads the
// bytes as they are, with no conversion to UTF-16 and no allocation per token. Names arrive as
// "namespace\x01local" (or just "local"); the local name is what is matched, as for the other parts.
constexpr char NS_SEP = '\x01';

// The view points into expat's own string, so it is good only during the handler call. A name
// without a namespace has no separator and comes back whole.
std::string_view localName(const XML_Char* name) {
    const std::string_view n(name);
    const size_t cut = n.rfind(NS_SEP);
    return cut == std::string_view::npos ? n : n.substr(cut + 1);
}

// An unprefixed attribute by name; nullptr when absent.
const char* attribute(const XML_Char** atts, std::string_view name) {
    // Expat passes names and values in turn, ending with a null pointer. A prefixed attribute
    // arrives with its namespace in front, so it never equals the bare name asked for.
    for (; *atts; atts += 2)
        if (name == *atts) return atts[1];
    return nullptr;
}

std::string_view trimmedAscii(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Plain ASCII digits, at most nine of them; false for anything else (the caller then asks Qt).
bool asciiNumber(std::string_view s, int* out) {
    // Nine digits reach 999999999 at most, which fits an int; ten might not. On false, *out keeps
    // its old value, which beginRow() and endCell() then replace through Qt's conversion.
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// "B12" → column 2, row 12 (row 0 when the reference has no digits).
bool parseRef(QStringView ref, int* col, int* row) {
    int c = 0, r = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const int d = ref[i].toUpper().unicode() - 'A' + 1;
        // Letters are digits in base 26 from 1 to 26, so "AB" is 1 * 26 + 2 = 28. The bound is
        // tested before the multiplication, which keeps c far below the int limit.
        if (d < 1 || d > 26 || c > 100'000) return false;
        c = c * 26 + d;
    }
    for (; i < ref.size(); ++i) {
        // With r at most 100000000 before this step, the next value is at most 1000000009 and
        // still fits an int. Anything after the digits that is not a digit makes the reference
        // invalid.
        if (!ref[i].isDigit() || r > 100'000'000) return false;
        r = r * 10 + ref[i].digitValue();
    }
    *col = c;
    *row = r;
    return true;
}

// The same for the bytes of an attribute: ASCII at once, anything else through the QString form.
bool parseRef(std::string_view ref, int* col, int* row) {
    for (const char ch : ref)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return parseRef(QString::fromUtf8(ref.data(), qsizetype(ref.size())), col, row);
    int c = 0, r = 0;
    size_t i = 0;
    for (; i < ref.size(); ++i) {
        const char ch = ref[i];
        const int d = ch >= 'a' && ch <= 'z' ? ch - 'a' + 1 : ch >= 'A' && ch <= 'Z' ? ch - 'A' + 1 : 0;
        // The first character that is no letter ends the column part. A reference without letters,
        // such as "12", gives column 0, which beginCell() takes as "not stated".
        if (d == 0) break;
        if (c > 100'000) return false;
        c = c * 26 + d;
    }
    for (; i < ref.size(); ++i) {
        const char ch = ref[i];
        if (ch < '0' || ch > '9' || r > 100'000'000) return false;
        r = r * 10 + (ch - '0');
    }
    *col = c;
    *row = r;
    return true;
}

// One expat run over a part, the base of the part's handler: DTDs are refused, and a handler may stop
// the run with a reason.
class ExpatRun {
public:
    ExpatRun() : m_parser(XML_ParserCreateNS(nullptr, NS_SEP)) {
        // The pointer stored is an ExpatRun*, so the handlers must cast the void* back to
        // ExpatRun* first and only then to the derived run. A direct cast to the derived type
        // would be right only if both addresses happened to match.
        XML_SetUserData(m_parser, this);
        XML_SetStartDoctypeDeclHandler(m_parser,
                                       [](void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                                           static_cast<ExpatRun*>(u)->stop(QStringLiteral(" carries a DTD"));
                                       });
    }
    ~ExpatRun() { XML_ParserFree(m_parser); }
    ExpatRun(const ExpatRun&) = delete;
    ExpatRun& operator=(const ExpatRun&) = delete;

    // Stops the run; the reason follows the part name ("xl/x.xml carries a DTD", "xl/x.xml: …").
    void stop(const QString& why) {
        // Expat can still call a handler after a stop, for instance the end of an empty element,
        // so only the first reason is kept.
        if (m_stopped) return;
        m_stopped = true;
        m_why = why;
        // XML_FALSE makes the stop final: the current XML_Parse call returns an error, and parse()
        // reports the stored reason in place of expat's own message about an aborted run.
        XML_StopParser(m_parser, XML_FALSE);
    }
    XML_Parser parser() const { return m_parser; }

    // Empty when the part was read; else the reason, part name first.
    QString parse(const QByteArray& data, const QString& part) {
        const char* p = data.constData();
        qsizetype left = data.size();
        // XML_Parse takes its length as an int, so large parts are fed in pieces of 16 MiB. A part
        // of 40 MiB goes in as 16, 16 and 8, and only the last call is marked final. The loop runs
        // at least once, so an empty part also gets its final call and is reported as an XML
        // error.
        constexpr qsizetype CHUNK = 16 << 20;
        do {
            const int n = int(std::min(left, CHUNK));
            left -= n;
            if (XML_Parse(m_parser, p, n, left == 0) != XML_STATUS_OK) {
                if (m_stopped) return part + m_why;
                return QStringLiteral("%1: XML error at line %2: %3")
                    .arg(part)
                    .arg(qulonglong(XML_GetCurrentLineNumber(m_parser)))
                    .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(m_parser))));
            }
            p += n;
        } while (left > 0);
        return QString();
    }

protected:
    XML_Parser m_parser;

private:
    bool m_stopped = false;
    QString m_why;
};

// Text of an <si> or <is>: its own <t> and the <t> of its rich-text runs, phonetic runs left out; the
// text of elements inside a <t> is not its text. Kept as written, blanks included.
struct StringItem {
    // Each depth field holds the level at which its element opened, and 0 means none is open. The
    // caller counts levels from 1 and passes the same level to start() and end() of an element.
    int itemDepth = 0; // depth of the <si>/<is>, 0 when outside one
    int tDepth = 0;
    int skipDepth = 0;
    std::string text;

    void begin(int depth) {
        itemDepth = depth;
        tDepth = skipDepth = 0;
        text.clear();
    }
    // Inside the item (depth > itemDepth): t collects, rPh and phoneticPr are left out.
    void start(std::string_view name, int depth) {
        // Once something is skipped, its whole subtree is ignored until end() sees the same depth.
        // For an <si> with a run whose <t> is "ab" and an <rPh> whose <t> is "x", the text is
        // "ab". A run's own element changes no state, so its <t> is found one level further down.
        if (skipDepth) return;
        if (tDepth) {
            skipDepth = depth;
        } else if (name == "t") {
            tDepth = depth;
        } else if (name == "rPh" || name == "phoneticPr") {
            skipDepth = depth;
        }
    }
    void end(int depth) {
        if (skipDepth == depth)
            skipDepth = 0;
        else if (tDepth == depth)
            tDepth = 0;
    }
    void chars(const XML_Char* s, int len) {
        // Expat may deliver one text in several pieces, so each is appended to what is there. The
        // texts of several runs are joined in the same way.
        if (tDepth && !skipDepth) text.append(s, size_t(len));
    }
};
} // namespace

// The reading itself, one instance per open; holds the archive while the workbook is built.
class XlsxReader {
public:
    // The bytes are kept by reference and libzip reads from them directly, so the caller's array
    // must outlive the reader.
    XlsxReader(const QByteArray& bytes, const XlsxWorkbook::Limits& limits)
        : m_bytes(bytes), m_limits(limits) {}
    ~XlsxReader() {
        // The archive is only read, so it is dropped without writing anything back.
        if (m_zip) zip_discard(m_zip);
    }

    std::unique_ptr<XlsxWorkbook> read(QString* error) {
        std::unique_ptr<XlsxWorkbook> wb(new XlsxWorkbook());
        // This is a borrowed pointer for the helper methods; the unique_ptr owns the workbook and
        // deletes it if a step fails.
        m_wb = wb.get();
        if (!openArchive() || !readWorkbook()) {
            if (error) *error = m_error;
            return nullptr;
        }
        return wb;
    }

private:
    bool fail(const QString& why) {
        // The innermost method reports first and knows the most, so a later and more general
        // reason does not replace it. Returning false lets callers write "return fail(...)".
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
        // The 0 tells libzip not to free the buffer, which still belongs to the caller.
        zip_source_t* src =
            zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &err);
        if (src) m_zip = zip_open_from_source(src, ZIP_RDONLY, &err);
        if (!m_zip) {
            const QString why = QString::fromUtf8(zip_error_strerror(&err));
            // An opened archive takes over the source, but a failed open leaves it with us, so it
            // is freed only on this path. The message was copied before, because it belongs to
            // err.
            if (src) zip_source_free(src);
            zip_error_fini(&err);
            return fail(QStringLiteral("not a readable zip archive (%1)").arg(why));
        }
        zip_error_fini(&err);
        return true;
    }

    // Inflates one part through a bounded buffer, counting as it goes: the header's size is only a claim.
    enum class Part { Ok, Missing, Failed };
    Part readPart(const QString& name, QByteArray* out) {
        out->clear();
        const QByteArray utf8 = name.toUtf8();
        // Part names are looked up without regard to case, so a target that differs from the
        // archive entry only in case is still found.
        const zip_int64_t index = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_NOCASE);
        if (index < 0) return Part::Missing;
        // A part may use its own limit or what is left of the total, whichever is smaller. With
        // 100 per entry, 250 in total and 200 already inflated, 50 remain.
        const qint64 room = std::min(m_limits.maxEntryBytes, m_limits.maxTotalBytes - m_wb->m_inflated);
        zip_stat_t st;
        zip_stat_init(&st);
        // A claimed size over the limit is refused before anything is inflated. The clamp to 0
        // keeps a negative room from turning into a huge unsigned number.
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
            // The test comes before the append, so the output never grows past the room, even when
            // the header claimed less than the data holds.
            if (out->size() + n > room) {
                fail(QStringLiteral("%1 inflates past the limit of %2 bytes").arg(name).arg(room));
                zip_fclose(f);
                out->clear();
                return Part::Failed;
            }
            out->append(buf, int(n));
        }
        zip_fclose(f);
        // The total covers all parts read so far, so many parts of moderate size also run into it.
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
        // A missing part is a failure only when the caller requires it; otherwise the list stays
        // as it was.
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
            r.target = r.external ? QString()
                                  : resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString());
            rels->append(r);
        }
        // atEnd() is also true after an error, so the loop ends in both cases and the difference
        // shows only here.
        if (x.hasError()) return xmlFailed(x, part);
        return true;
    }

    bool readSharedStrings(const QString& part) {
        QByteArray data;
        const Part p = readPart(part, &data);
        // A workbook without shared strings is accepted. Cells that still refer to one are left
        // out later and counted in badShared.
        if (p == Part::Missing) return true;
        if (p == Part::Failed) return false;
        struct Run : ExpatRun {
            XlsxReader* reader = nullptr;
            int depth = 0;
            StringItem item;
        } run;
        run.reader = this;
        XML_SetElementHandler(
            run.parser(),
            [](void* u, const XML_Char* name, const XML_Char**) {
                Run& r = *static_cast<Run*>(static_cast<ExpatRun*>(u));
                ++r.depth;
                // Inside an item each element belongs to StringItem, so a nested element can never
                // open a second item.
                if (r.item.itemDepth) return r.item.start(localName(name), r.depth);
                if (localName(name) != "si") return;
                if (r.reader->m_shared.size() >= r.reader->m_limits.maxSharedStrings)
                    return r.stop(QStringLiteral(": more than %1 shared strings")
                                      .arg(r.reader->m_limits.maxSharedStrings));
                r.item.begin(r.depth);
            },
            [](void* u, const XML_Char*) {
                Run& r = *static_cast<Run*>(static_cast<ExpatRun*>(u));
                // An empty <si> is appended too, because cells refer to strings by position and a
                // gap would shift all later ones. The item's own end is tested before its
                // children's, and the depth is lowered only after the comparison.
                if (r.item.itemDepth == r.depth) {
                    r.reader->m_shared.append(
                        QString::fromUtf8(r.item.text.data(), qsizetype(r.item.text.size())));
                    r.item.itemDepth = 0;
                } else if (r.item.itemDepth) {
                    r.item.end(r.depth);
                }
                --r.depth;
            });
        XML_SetCharacterDataHandler(run.parser(), [](void* u, const XML_Char* s, int len) {
            static_cast<Run*>(static_cast<ExpatRun*>(u))->item.chars(s, len);
        });
        const QString error = run.parse(data, part);
        return error.isEmpty() || fail(error);
    }

    bool readWorkbook() {
        QList<Relationship> pkg;
        if (!readRels(QStringLiteral("_rels/.rels"), QString(), &pkg, true)) return false;
        QString wbPart;
        // The first usable relationship of this type decides. External ones and those with an
        // unusable target are passed over.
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
            if (r.external || r.target.isEmpty()) continue;
            // Sheets name their part by relationship id, so the ids are collected here for the
            // lookup in the sheet list. If an id occurs twice, the later target wins.
            targetById.insert(r.id, r.target);
            if (r.type.endsWith(REL_SHARED_STRINGS) && sharedPart.isEmpty()) sharedPart = r.target;
        }
        // Without a declared part, the usual name next to the workbook part is tried. Its absence
        // is no error.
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
            // The attributes are walked one by one because the id counts only with a namespace and
            // the name only without one, which a lookup by name alone would not tell apart.
            for (const QXmlStreamAttribute& a : x.attributes()) {
                if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                    e.name = a.value().toString();
                // r:id, whatever the prefix or the (transitional or strict) namespace
                if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                    e.target = targetById.value(a.value().toString());
            }
            sheets.append(e);
        }
        if (x.hasError()) return xmlFailed(x, wbPart);

        for (const Entry& e : sheets) {
            XlsxSheet s;
            s.name = e.name;
            // A sheet without a part stays in the list, so sheetNames() still shows it, while
            // sheet() answers null and traces the reason. One such sheet does not stop the others
            // from being read.
            if (e.target.isEmpty()) {
                m_wb->m_sheets.push_back(std::move(s));
                m_broken.insert(e.name, QStringLiteral("sheet \"%1\" has no part").arg(e.name));
                continue;
            }
            const Part sp = readPart(e.target, &data);
            if (sp == Part::Failed) return false; // a bomb or a damaged entry condemns the archive
            // A missing part is handled like a missing target: the empty sheet is kept below and
            // marked as broken.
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

    // Rows and cells without r are counted on from the previous one.
    class SheetRun : public ExpatRun {
    public:
        SheetRun(XlsxReader* reader, const QString& part, XlsxSheet* sheet)
            : m_reader(reader), m_part(part), m_sheet(sheet) {
            XML_SetElementHandler(
                m_parser,
                [](void* u, const XML_Char* name, const XML_Char** atts) {
                    static_cast<SheetRun*>(static_cast<ExpatRun*>(u))->start(localName(name), atts);
                },
                [](void* u, const XML_Char*) { static_cast<SheetRun*>(static_cast<ExpatRun*>(u))->end(); });
            XML_SetCharacterDataHandler(m_parser, [](void* u, const XML_Char* s, int len) {
                static_cast<SheetRun*>(static_cast<ExpatRun*>(u))->chars(s, len);
            });
        }
        int badShared = 0;

    private:
        void start(std::string_view name, const XML_Char** atts) {
            ++m_depth;
            // The open element is found from the outside in: row, cell, then what is inside the
            // cell. Each non-zero depth field marks an open element, so <c> counts only within a
            // row, and <v> or <is> only within a cell.
            if (!m_rowDepth) {
                if (name == "row") beginRow(atts);
            } else if (!m_cellDepth) {
                if (name == "c") beginCell(atts);
            } else if (m_skipDepth) {
            } else if (m_vDepth) {
                m_skipDepth = m_depth; // what is inside a <v> is not its text
            } else if (m_item.itemDepth) {
                m_item.start(name, m_depth);
            } else if (name == "v") {
                m_vDepth = m_depth;
                // A second <v> in the same cell replaces the first. m_hasValue stays true for an
                // empty <v/>, which lets endCell() tell an empty value from none.
                m_value.clear();
                m_hasValue = true;
            } else if (name == "is") {
                m_item.begin(m_depth);
                m_hasInline = true;
            } else {
                m_skipDepth = m_depth; // formulas, extensions
            }
        }

        void end() {
            if (m_cellDepth) {
                // The tests go from the innermost state outwards. While something is skipped, the
                // ends of its children must fall through without effect, or they could close the
                // value or the cell too early.
                if (m_skipDepth == m_depth)
                    m_skipDepth = 0;
                else if (m_skipDepth)
                    ;
                else if (m_vDepth == m_depth)
                    m_vDepth = 0;
                else if (m_item.itemDepth == m_depth)
                    m_item.itemDepth = 0;
                else if (m_item.itemDepth)
                    m_item.end(m_depth);
                else if (m_cellDepth == m_depth)
                    endCell();
            } else if (m_rowDepth == m_depth) {
                // A following row without r goes on after the highest row seen, not just after
                // this row's number. If row 5 holds a cell "A7", the next such row is 8.
                m_prevRow = m_maxRowSeen;
                m_rowDepth = 0;
            }
            --m_depth;
        }

        void chars(const XML_Char* s, int len) {
            // Text between cells, such as line breaks and indentation, is dropped here. Inside a
            // cell, text outside <v> goes to the item, which takes it only within a <t>.
            if (!m_cellDepth || m_skipDepth) return;
            if (m_vDepth)
                m_value.append(s, size_t(len));
            else
                m_item.chars(s, len);
        }

        void beginRow(const XML_Char** atts) {
            m_row = m_prevRow + 1;
            const char* r = attribute(atts, "r");
            // asciiNumber() writes straight into m_row and leaves the counted number alone when it
            // fails. Qt's conversion then decides, and text it cannot read stops the run. The
            // allowed range is checked later, when a cell uses the row.
            if (r && *r && !asciiNumber(r, &m_row)) {
                bool ok = false;
                m_row = QString::fromUtf8(r).toInt(&ok);
                if (!ok) return stop(QStringLiteral(": row number \"%1\"").arg(QString::fromUtf8(r)));
            }
            m_maxRowSeen = m_row;
            m_prevCol = 0;
            m_rowDepth = m_depth;
        }

        void beginCell(const XML_Char** atts) {
            const XlsxLimits& limits = m_reader->m_limits;
            // The counted position is the default. After "B3", a cell without r gets column 3 in
            // the current row.
            m_col = m_prevCol + 1;
            m_cellRow = m_row;
            const char* ref = attribute(atts, "r");
            if (ref && *ref) {
                int c = 0, r = 0;
                if (!parseRef(std::string_view(ref), &c, &r))
                    return stop(QStringLiteral(": cell reference \"%1\"").arg(QString::fromUtf8(ref)));
                // A part that the reference does not state comes back as 0 and leaves the default
                // in place, so "12" changes only the row.
                if (c > 0) m_col = c;
                if (r > 0) m_cellRow = r;
            }
            if (m_cellRow < 1 || m_cellRow > limits.maxRow)
                return stop(QStringLiteral(": row %1 is outside 1..%2").arg(m_cellRow).arg(limits.maxRow));
            if (m_col < 1 || m_col > limits.maxColumn)
                return stop(QStringLiteral(": column %1 is outside 1..%2").arg(m_col).arg(limits.maxColumn));
            m_prevCol = m_col;
            m_maxRowSeen = std::max(m_maxRowSeen, m_cellRow);
            const char* t = attribute(atts, "t");
            // The attribute strings belong to expat and are gone after this call, so the type is
            // copied for use in endCell(). An absent type becomes the empty string, which is read
            // as a number there.
            m_type = t ? t : "";
            m_value.clear();
            m_item.text.clear();
            m_item.itemDepth = 0;
            m_hasValue = m_hasInline = false;
            // Set only after all checks, so a refused cell never counts as open. If its end still
            // arrives after the stop, endCell() is not called for it.
            m_cellDepth = m_depth;
        }

        static QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

        void endCell() {
            m_cellDepth = 0;
            QString text;
            if (m_type == "s") {
                int i = -1;
                // The usual plain index is read without making a QString; other spellings go
                // through Qt. An empty or unreadable value becomes -1 and is treated like an index
                // out of range.
                if (!asciiNumber(trimmedAscii(m_value), &i)) {
                    bool ok = false;
                    i = utf8(m_value).trimmed().toInt(&ok);
                    if (!ok) i = -1;
                }
                if (i < 0 || i >= m_reader->m_shared.size()) {
                    // A bad index costs only this cell. The number of such cells becomes one note
                    // per sheet part in readSheet().
                    ++badShared;
                    return;
                }
                text = m_reader->m_shared.at(i);
            } else if (m_type == "inlineStr") {
                if (!m_hasInline && !m_hasValue) return;
                // Inline text wins over a <v> when the cell has both.
                text = utf8(m_hasInline ? m_item.text : m_value);
            } else if (m_type == "b") {
                if (!m_hasValue) return;
                // Only "1" counts as true; any other value, an empty one included, gives FALSE.
                text = utf8(m_value).trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                     : QStringLiteral("FALSE");
            } else if (m_type == "str" || m_type == "e" || m_type == "d") {
                // Formula strings, errors and dates are kept as written, blanks included. An empty
                // <v/> still makes a cell with empty text.
                if (!m_hasValue) return;
                text = utf8(m_value);
            } else {
                // A number; a cell with style only and no value is no cell.
                const QString v = utf8(m_value).trimmed();
                if (v.isEmpty()) return;
                bool ok = false;
                const double d = v.toDouble(&ok);
                // Numbers go through a double, so different spellings of one value, such as "1.50"
                // and "1.5", end up as the same text. Text that does not parse is kept, without
                // its outer blanks.
                text = ok ? TextUtil::shortest(d) : v;
            }
            // The count lives in the reader, so the limit holds for all sheets together.
            if (m_reader->m_cells >= m_reader->m_limits.maxCells)
                return stop(QStringLiteral(": more than %1 cells").arg(m_reader->m_limits.maxCells));
            ++m_reader->m_cells;
            // Cells are stored in the order of the file and are not sorted, so column() gives them
            // back in that order too.
            m_sheet->cells.push_back(XlsxCell{m_cellRow, m_col, std::move(text)});
        }

        XlsxReader* m_reader;
        QString m_part;
        XlsxSheet* m_sheet;
        int m_depth = 0, m_rowDepth = 0, m_cellDepth = 0, m_vDepth = 0, m_skipDepth = 0;
        int m_prevRow = 0, m_row = 0, m_maxRowSeen = 0, m_prevCol = 0, m_col = 0, m_cellRow = 0;
        std::string m_type, m_value;
        StringItem m_item;
        bool m_hasValue = false, m_hasInline = false;
    };

    bool readSheet(const QByteArray& data, const QString& part, XlsxSheet* s) {
        SheetRun run(this, part, s);
        const QString error = run.parse(data, part);
        // A malformed sheet ends the whole reading, while a missing one is only marked as broken.
        if (!error.isEmpty()) return fail(error);
        if (run.badShared > 0)
            m_wb->m_notes << QStringLiteral("%1: %2 cells name a shared string that does not exist")
                                 .arg(part)
                                 .arg(run.badShared);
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

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::fromBytes(const QByteArray& bytes, QString* error,
                                                      const Limits& limits) {
    // The reader lives only for this call and drops the archive on return. The workbook keeps its
    // own texts and does not need the bytes afterwards.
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
    if (f.size() > limits.maxFileBytes) {
        if (error)
            *error = QStringLiteral("file of %1 bytes is over the %2 byte limit")
                         .arg(f.size())
                         .arg(limits.maxFileBytes);
        return nullptr;
    }
    // One byte more than the limit is asked for, so a file that grew after the size check is seen
    // as too large by fromBytes() and is not cut off at the limit without a word.
    const QByteArray bytes = f.read(limits.maxFileBytes + 1);
    return fromBytes(bytes, error, limits);
}

void XlsxWorkbook::setRunner(Runner r) {
    // Passing an empty function brings the thread pool back.
    runnerSlot() = std::move(r);
}

void XlsxWorkbook::open(const QString& path, Done done, QObject* context) {
    struct Result {
        std::unique_ptr<XlsxWorkbook> wb;
        QString error;
    };
    // Both steps share this result: work fills it and deliver empties it, so a runner has to
    // finish work before it calls deliver.
    auto result = std::make_shared<Result>();
    // A null QPointer alone cannot tell "no context given" from "context deleted since", so this
    // is noted at the start. In the second case done is not called.
    const bool guarded = context != nullptr;
    QPointer<QObject> ctx(context);
    auto work = [result, path] { result->wb = fromFile(path, &result->error); };
    auto deliver = [result, path, done = std::move(done), guarded, ctx] {
        if (guarded && !ctx) return;
        for (const QString& n : result->wb ? result->wb->m_notes : QStringList())
            Trace::line(QStringLiteral("XlsxWorkbook: %1: %2").arg(path, n));
        if (!result->wb) Trace::line(QStringLiteral("XlsxWorkbook: %1: %2").arg(path, result->error));
        // After a failure done gets a null pointer, and the reason has gone to the trace. The
        // workbook is moved out of the result, so deliver can hand it over only once.
        done(std::shared_ptr<XlsxWorkbook>(std::move(result->wb)));
    };
    if (runnerSlot()) {
        runnerSlot()(std::move(work), std::move(deliver));
        return;
    }
    QThreadPool::globalInstance()->start([work = std::move(work), deliver = std::move(deliver)]() mutable {
        // The work ends before deliver is posted, so the two threads never use the result at the
        // same time and no lock is needed.
        work();
        // Posted to the application object, so it runs on the main thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
    });
}

QStringList XlsxWorkbook::sheetNames() const {
    QStringList out;
    for (const XlsxSheet& s : m_sheets)
        out << s.name;
    return out;
}

const XlsxSheet* XlsxWorkbook::sheet(const QString& name) const {
    for (const XlsxSheet& s : m_sheets) {
        // If several sheets share a name, the first one is taken. Broken sheets are recorded by
        // name as well, so the check comes after the name has matched.
        if (s.name != name) continue;
        if (m_brokenSheets.contains(name)) {
            Trace::line(QStringLiteral("XlsxWorkbook: %1").arg(m_brokenSheets.value(name)));
            return nullptr;
        }
        // The pointer leads into the workbook's own list and is good only as long as the workbook
        // lives.
        return &s;
    }
    Trace::line(QStringLiteral("XlsxWorkbook: no sheet named \"%1\" (sheets: %2)")
                    .arg(name, sheetNames().join(QStringLiteral(", "))));
    return nullptr;
}

int XlsxWorkbook::columnIndex(const QString& letters) {
    int c = 0;
    for (const QChar ch : letters) {
        const int d = ch.toUpper().unicode() - 'A' + 1;
        // Any character other than a letter makes the whole name invalid, so "AA" gives 27 but
        // "A1" gives 0. An empty string also gives 0, which is no column, since columns count from
        // 1.
        if (d < 1 || d > 26 || c > 100'000) return 0;
        c = c * 26 + d;
    }
    return c;
}

QList<XlsxCell> XlsxSheet::column(int column, int firstRow, int lastRow) const {
    QList<XlsxCell> out;
    // Both row bounds are included. The whole cell list is scanned on each call, so reading many
    // columns costs one full pass for each.
    for (const XlsxCell& c : cells)
        if (c.column == column && c.row >= firstRow && c.row <= lastRow) out.append(c);
    return out;
}

QList<XlsxCell> XlsxSheet::column(const QString& letters, int firstRow, int lastRow) const {
    const int c = XlsxWorkbook::columnIndex(letters);
    return c > 0 ? column(c, firstRow, lastRow) : QList<XlsxCell>();
}
