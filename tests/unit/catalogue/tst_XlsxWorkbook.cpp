/*
 * Checks the workbook reader from zip archive to cell text, on fixture files and on small packages
 * built in memory. Each test opens a workbook through fromFile, fromBytes or the asynchronous
 * open, picks a sheet by name and lists a column as row and text. The refusal tests expect no
 * workbook and a reason in the error string. The asynchronous tests need a running event loop,
 * since the result is delivered on the calling thread.
 */
#include "platform/Trace.h"
#include "catalogue/XlsxWorkbook.h"

#include <QFile>
#include <QThreadPool>
#include <QtTest>

namespace {
QString fixture(const QString& name) {
    return qEnvironmentVariable("NORVEL_FIXTURES") + "/xlsx/" + name;
}

// "row:text" per cell, so a table row reads as the sheet does.
QStringList columnA(const XlsxSheet& s, int first = 1, int last = 1298) {
    QStringList out;
    for (const XlsxCell& c : s.column(QStringLiteral("A"), first, last))
        out << QString::number(c.row) + ":" + c.text;
    return out;
}
} // namespace

class tst_XlsxWorkbook : public QObject {
    Q_OBJECT
private slots:
    // Workbooks written by two independent writers, read through their relationships.
    void readsColumnA_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("cells");
        // openpyxl: inline strings, absolute sheet target, numbers, a boolean, a gap, blanks kept,
        // column B left out.
        QTest::newRow("openpyxl basic") << "op_basic.xlsx"
                                        << QStringList{"1:Кефир|40|3|1|4",
                                                       "2:Яблоко|52|0.3|0.2|14",
                                                       "3:Вода||||",
                                                       "4:Соль|0",
                                                       "5:Без палок",
                                                       "6:Творог 5%|121|17.2|5|1.8|лишнее|поле",
                                                       "7:42",
                                                       "8:0.1",
                                                       "9:TRUE",
                                                       "12:  Пробелы вокруг  "};
        // rows and cells without r: counted on from the previous one
        QTest::newRow("no r attributes")
            << "op_no_r.xlsx"
            << QStringList{"1:Кефир|40|3|1|4", "2:Молоко|60|3|3.2|4.7", "3:Сыр|350|25|27|0"};
        // libxlsxwriter: shared strings, rich-text runs joined, relative targets, a cached formula
        // value, xml:space="preserve"
        QTest::newRow("libxlsxwriter rich shared")
            << "xw_rich.xlsx" << QStringList{"1:Кефир|40|3|1|4",
                                             "2:Рис отварной|116|2.2|0.5|24.9",
                                             "3:Яблоко|52|0.3|0.2|14",
                                             "4:FALSE",
                                             "5:2",
                                             "6:  с пробелами "};
        QTest::newRow("libxlsxwriter inline")
            << "xw_inline.xlsx" << QStringList{"1:Кефир|40|3|1|4", "2:Яблоко|52|0.3|0.2|14",
                                               "3:Вода||||",       "4:Соль|0",
                                               "5:Без палок",      "6:12.5",
                                               "7:  с пробелами "};
        // A sheet with nothing in column A still opens. The result is an empty list, not an error.
        QTest::newRow("empty column A") << "op_empty_column.xlsx" << QStringList{};
    }
    void readsColumnA() {
        QFETCH(QString, file);
        QFETCH(QStringList, cells);
        QString error;
        const auto wb = XlsxWorkbook::fromFile(fixture(file), &error);
        QVERIFY2(wb, qPrintable(error));
        const XlsxSheet* s = wb->sheet(QStringLiteral("Sheet1"));
        QVERIFY(s);
        QCOMPARE(columnA(*s), cells);
    }

    void otherColumnsAndSheetsStayApart() {
        QString error;
        const auto wb = XlsxWorkbook::fromFile(fixture("op_basic.xlsx"), &error);
        QVERIFY(wb);
        QCOMPARE(wb->sheetNames(), (QStringList{"Sheet1", "Другой"}));
        // A column can be asked for by number as well as by letter, counted from 1, so 2 is column
        // B.
        const QList<XlsxCell> b = wb->sheet("Sheet1")->column(2, 1, 10);
        QCOMPARE(b.size(), 1);
        QCOMPARE(b[0].row, 2);
        QCOMPARE(b[0].text, QStringLiteral("не колонка A"));
        QCOMPARE(columnA(*wb->sheet("Другой")), QStringList{"1:не тот лист"});
        // the row range is inclusive at both ends
        QCOMPARE(columnA(*wb->sheet("Sheet1"), 2, 4),
                 (QStringList{"2:Яблоко|52|0.3|0.2|14", "3:Вода||||", "4:Соль|0"}));
    }

    void rowsPastTheRangeAreLeftOut() {
        QString error;
        const auto wb = XlsxWorkbook::fromFile(fixture("op_past_1298.xlsx"), &error);
        QVERIFY(wb);
        const QStringList a = columnA(*wb->sheet("Sheet1"));
        QCOMPARE(a.size(), 1298);
        QCOMPARE(a.last(), QStringLiteral("1298:Продукт 1298|1298|1|1|1"));
        // The rows past 1298 were read and kept: 102 more cells come back when asked for. The
        // default limits let them in, and the range given to column() does the cutting.
        QCOMPARE(wb->sheet("Sheet1")->column("A", 1299, 2000).size(), 102);
    }

    // Refusals: a reason, a Trace line where the caller asked, never a crash or a big allocation.
    void refuses_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut-off archive") << "damaged_truncated.xlsx"
                                         << "not a readable zip archive";
        // The archive itself opens here and the damage is found in one part, so the reason names
        // that part.
        QTest::newRow("flipped bytes") << "damaged_crc.xlsx"
                                       << "xl/worksheets/sheet1.xml";
        // The two bombs take different paths. An honest header already gives a size over the
        // limit, while a lying one passes that check and is stopped during inflation.
        QTest::newRow("bomb, honest header") << "bomb.xlsx"
                                             << "over the limit";
        QTest::newRow("bomb, lying header") << "bomb_lying.xlsx"
                                            << "inflates past the limit";
        QTest::newRow("no such file") << "absent.xlsx"
                                      << "cannot open";
    }
    void refuses() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QString error;
        const auto wb = XlsxWorkbook::fromFile(fixture(file), &error);
        QVERIFY(!wb);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void missingSheetIsTraced() {
        // Must be in place before sheet() is called, since asking for a missing sheet is what
        // writes the line.
        TraceCapture trace;
        QString error;
        const auto wb = XlsxWorkbook::fromFile(fixture("op_missing_sheet1.xlsx"), &error);
        QVERIFY(wb);
        // A missing sheet is a null pointer and not a refusal: the workbook stays usable, and the
        // trace lists the sheets it does have.
        QCOMPARE(wb->sheet("Sheet1"), nullptr);
        QVERIFY(trace.contains("no sheet named \"Sheet1\" (sheets: Лист1)"));
        QVERIFY(wb->sheet("Лист1"));
    }

    // The limits hold while inflating, whatever the headers say, and counts are bounded.
    void limitsBound_data() {
        QTest::addColumn<QString>("file");
        // Picks the one limit that the test lowers. The others keep their defaults, so the reason
        // can only come from the limit under test.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("reason");
        QTest::newRow("entry bytes") << "xw_1298.xlsx" << 0 << "over the limit of 20000";
        QTest::newRow("shared strings") << "xw_1298.xlsx" << 1 << "more than 1000 shared strings";
        // The same file opens under the default limits in rowsPastTheRangeAreLeftOut, so the
        // refusal comes from the lowered value. The limit itself is still a valid row, and 1299 is
        // the first one refused.
        QTest::newRow("rows") << "op_past_1298.xlsx" << 2 << "row 1299 is outside 1..1298";
        QTest::newRow("cells") << "op_past_1298.xlsx" << 3 << "more than 1000 cells";
    }
    void limitsBound() {
        QFETCH(QString, file);
        QFETCH(int, which);
        QFETCH(QString, reason);
        XlsxLimits l;
        if (which == 0) l.maxEntryBytes = 20'000;
        if (which == 1) l.maxSharedStrings = 1000;
        if (which == 2) l.maxRow = 1298;
        if (which == 3) l.maxCells = 1000;
        QString error;
        const auto wb = XlsxWorkbook::fromFile(fixture(file), &error, l);
        QVERIFY(!wb);
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void bombInflatesNoMoreThanTheCap() {
        QFile f(fixture("bomb_lying.xlsx"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        XlsxLimits l;
        // Both caps are set to 1 MiB, for a single part and for the whole archive, so neither
        // leaves room for what the other would stop.
        l.maxEntryBytes = 1 << 20;
        l.maxTotalBytes = 1 << 20;
        QString error;
        QVERIFY(!XlsxWorkbook::fromBytes(f.readAll(), &error, l));
        QVERIFY2(error.contains("inflates past the limit"), qPrintable(error));
    }

    // Hand-written parts for what the two writers do not produce.
    void handWrittenParts_data() {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QStringList>("cells");
        // The reference A3 sets the row to 3 although the row element has no number. The next row
        // and its cell have neither, so they are counted on to 4.
        QTest::newRow("cell r without row r")
            << QByteArray("<row><c r=\"A3\" t=\"str\"><v>x</v></c></row><row><c t=\"str\"><v>y</v></c></row>")
            << QStringList{"3:x", "4:y"};
        // The prefix is declared by the wrapper in handMade. Rows with and without it are both
        // read, so an element is known by its local name. The two text runs are joined to one
        // string and the phonetic text is dropped.
        QTest::newRow("prefixed elements, rPh left out")
            << QByteArray("<x:row r=\"2\"><x:c r=\"A2\" "
                          "t=\"inlineStr\"><x:is><x:r><x:t>Ке</x:t></x:r><x:r><x:t>фир</x:t></x:r>"
                          "<x:rPh><x:t>ignored</x:t></x:rPh></x:is></x:c></x:row>")
            << QStringList{"2:Кефир"};
        // A style alone makes no cell, so row 1 is absent. The number is printed from its value
        // and not from its text, so 1.10 comes out as 1.1.
        QTest::newRow("styled cell without value is no cell")
            << QByteArray(
                   "<row r=\"1\"><c r=\"A1\" s=\"1\"/></row><row r=\"2\"><c r=\"A2\"><v>1.10</v></c></row>")
            << QStringList{"2:1.1"};
        // The package has no shared strings at all, so index 7 finds nothing and only that cell is
        // lost. The second cell says A2 inside row 1 and is listed under row 2: the cell's own
        // reference wins over the row's number. An error cell keeps its text.
        QTest::newRow("shared string index out of range is skipped")
            << QByteArray(
                   "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c><c r=\"A2\" t=\"e\"><v>#N/A</v></c></row>")
            << QStringList{"2:#N/A"};
    }
    void handWrittenParts() {
        QFETCH(QByteArray, sheet);
        QFETCH(QStringList, cells);
        QString error;
        const auto wb = XlsxWorkbook::fromBytes(handMade(sheet), &error);
        QVERIFY2(wb, qPrintable(error));
        QCOMPARE(columnA(*wb->sheet("Sheet1")), cells);
    }

    void dtdIsRefused() {
        QString error;
        // The second argument goes in front of the root element, the only place where XML allows a
        // document type declaration.
        QVERIFY(!XlsxWorkbook::fromBytes(handMade("<row/>", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>"), &error));
        QVERIFY2(error.contains("DTD"), qPrintable(error));
    }

    // A sheet part that is not well-formed XML condemns the workbook, with the part and the line.
    void malformedSheetIsRefused_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::newRow("unclosed cell") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>x</v></row>");
        QTest::newRow("undeclared prefix") << QByteArray("<y:row r=\"1\"/>");
        QTest::newRow("undefined entity") << QByteArray("<row r=\"1\"><c t=\"str\"><v>&bad;</v></c></row>");
    }
    void malformedSheetIsRefused() {
        QFETCH(QByteArray, rows);
        QString error;
        QVERIFY(!XlsxWorkbook::fromBytes(handMade(rows), &error));
        QVERIFY2(error.startsWith("sheets/one.xml: XML error at line 1"), qPrintable(error));
    }

    void opensOffTheMainThreadAndDeliversOnIt() {
        QThread* caller = QThread::currentThread();
        // The callback writes to these locals by reference, so the test waits for the call before
        // it reads them.
        QThread* deliveredOn = nullptr;
        std::shared_ptr<XlsxWorkbook> got;
        bool called = false;
        XlsxWorkbook::open(fixture("xw_rich.xlsx"), [&](std::shared_ptr<XlsxWorkbook> wb) {
            called = true;
            got = wb;
            deliveredOn = QThread::currentThread();
        });
        QVERIFY(!called); // never within open()
        // Runs the event loop until the flag is set, which a plain check would not do, and the
        // delivery needs that loop.
        QTRY_VERIFY(called);
        QCOMPARE(deliveredOn, caller);
        QVERIFY(got && got->sheet("Sheet1"));
    }

    void asyncFailureDeliversNullAfterATrace() {
        TraceCapture trace;
        bool called = false, gotNull = false;
        XlsxWorkbook::open(fixture("damaged_truncated.xlsx"), [&](std::shared_ptr<XlsxWorkbook> wb) {
            called = true;
            gotNull = !wb;
        });
        // The trace is looked at only after the call, by which time the line has to be there.
        QTRY_VERIFY(called);
        QVERIFY(gotNull);
        QVERIFY(trace.contains("damaged_truncated.xlsx: not a readable zip archive"));
    }

    void deliveryIsDroppedWhenTheContextIsGone() {
        bool called = false;
        auto* ctx = new QObject;
        XlsxWorkbook::open(
            fixture("xw_rich.xlsx"), [&](std::shared_ptr<XlsxWorkbook>) { called = true; }, ctx);
        // Deleted right after open() returns and before the event loop has run, so nothing can
        // have been delivered yet.
        delete ctx;
        // The order matters for the last check. First the background work is finished, then the
        // events it queued are run, and only then does an unset flag mean that the delivery was
        // dropped and not just late.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

private:
    // A minimal package around one sheet part, its workbook off the usual place and the sheet
    // reached by a "../" target.
    static QByteArray handMade(const QByteArray& rows, const QByteArray& prolog = QByteArray());
};

#include <zip.h>

// Writes the parts into a zip archive held in memory and returns its bytes. The reader has to
// follow the links: the root relationships lead to book/main.xml, the sheet's id s1 leads to an
// entry in book/_rels, and the target ../sheets/one.xml is taken relative to book/, which gives
// sheets/one.xml. The relationship prefix is rel instead of the usual r, so a reader that looks
// for the literal r:id would find no sheet.
QByteArray tst_XlsxWorkbook::handMade(const QByteArray& rows, const QByteArray& prolog) {
    const QList<QPair<QByteArray, QByteArray>> parts = {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"book/main.xml\"/></Relationships>"},
        {"book/_rels/main.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"s1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"../sheets/one.xml\"/></Relationships>"},
        {"book/main.xml", "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" rel:id=\"s1\"/></sheets></workbook>"},
        {"sheets/one.xml",
         prolog +
             "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
             "<x:sheetData>" +
             rows + "</x:sheetData></x:worksheet>"},
    };
    zip_error_t err;
    zip_error_init(&err);
    // An empty buffer source that grows as the archive is written to it, so no temporary file is
    // needed.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    // Takes a second reference. The archive owns the first and drops it in zip_close, and without
    // this one the source would be gone before the bytes are read back.
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    for (const auto& [name, body] : parts) {
        // The last argument 0 means that libzip neither frees nor copies the bytes here. They stay
        // owned by parts, which has to live until zip_close.
        zip_source_t* s = zip_source_buffer(z, body.constData(), zip_uint64_t(body.size()), 0);
        zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE);
    }
    zip_close(z); // copies the bodies before returning
    zip_source_open(src);
    // The size is found by going to the end and asking for the position, and the second seek
    // returns to the start for the read.
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    QByteArray out(int(size), 0);
    zip_source_read(src, out.data(), zip_uint64_t(size));
    zip_source_close(src);
    // Gives back the reference taken by zip_source_keep.
    zip_source_free(src);
    return out;
}

QTEST_GUILESS_MAIN(tst_XlsxWorkbook)
#include "tst_XlsxWorkbook.moc"
