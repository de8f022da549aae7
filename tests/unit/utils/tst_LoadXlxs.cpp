/*
 * Checks how cell texts of an xlsx workbook become product entries, from parsing one text up to
 * loading a whole file. The parsing tests call the reader directly and compare the results at
 * once. The loading tests hand a callback to an asynchronous start, so they must run the event
 * loop until the list or a trace line turns up. A failed load shows only in the trace, since the
 * callback stays silent. Retry pauses run on the test environment's clock, which the tests move by
 * hand.
 */
#include "TestEnv.h"
#include "utils/LoadXlxs.h"

#include <QtTest>
#include <cmath>

namespace {
// The folder comes from the environment. With NORVEL_FIXTURES unset the path begins at "/xlsx/",
// so the tests that load workbooks need it set.
QString fixture(const QString& name) {
    return qEnvironmentVariable("NORVEL_FIXTURES") + "/xlsx/" + name;
}
} // namespace

class tst_LoadXlxs : public QObject {
    Q_OBJECT
private slots:
    void entry_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("values");
        // NaN marks a value that is absent or unreadable, which keeps it apart from a real 0.
        const double N = NAN;
        QTest::newRow("five fields") << "Кефир|40|3|1|4"
                                     << "Кефир" << QList<double>{40, 3, 1, 4};
        // A field that is present but empty counts as 0, while a field that is missing gives NaN:
        // four bars yield four zeros, but "Соль|12" yields 12 and then three NaNs.
        QTest::newRow("four empty fields") << "Вода||||"
                                           << "Вода" << QList<double>{0, 0, 0, 0};
        QTest::newRow("name and one number") << "Соль|12"
                                             << "Соль" << QList<double>{12, N, N, N};
        QTest::newRow("no bar") << "Без палок"
                                << "Без палок" << QList<double>{N, N, N, N};
        QTest::newRow("blanks around numbers") << "Рис| 116 |\t2.2|0.5 |24.9"
                                               << "Рис" << QList<double>{116, 2.2, 0.5, 24.9};
        // An unreadable field spoils only itself: "25,5" becomes NaN, and 350, 27 and 0 around it
        // are still read.
        QTest::newRow("comma is unreadable") << "Сыр|350|25,5|27|0"
                                             << "Сыр" << QList<double>{350, N, 27, 0};
        // "inf" has to end as NaN too, so an infinity never passes for a value here, and
        // hexadecimal is refused.
        QTest::newRow("words are unreadable") << "Сыр|много|inf|nan|0x10"
                                              << "Сыр" << QList<double>{N, N, N, N};
        QTest::newRow("fields after the fifth ignored") << "Пиво|43|0.5|0|3.6|alcohol|x"
                                                        << "Пиво" << QList<double>{43, 0.5, 0, 3.6};
        QTest::newRow("empty cell") << ""
                                    << "" << QList<double>{N, N, N, N};
        // Blanks are dropped around numbers but not around the name.
        QTest::newRow("name kept as written") << " Кефир |.5|5.|-1|+2"
                                              << " Кефир " << QList<double>{0.5, 5, -1, 2};
    }
    void entry() {
        QFETCH(QString, cell);
        QFETCH(QString, name);
        QFETCH(QList<double>, values);
        const ProductVO p = LoadXlxs::entry(cell);
        QCOMPARE(p.name, name);
        const QList<double> got{p.kkal, p.protaine, p.fat, p.carbone};
        for (int i = 0; i < 4; ++i) {
            // NaN is not equal to itself, hence the separate check, with the field's index as the
            // message. QCOMPARE on doubles is approximate, so exact bits are left to
            // numberReadsAsQtDoes.
            if (std::isnan(values[i]))
                QVERIFY2(std::isnan(got[i]), qPrintable(QString::number(i)));
            else
                QCOMPARE(got[i], values[i]);
        }
        // A cell carries neither weight nor date, so both must stay at zero and empty.
        QCOMPARE(p.weight, 0.0);
        QVERIFY(p.date.isEmpty());
    }

    // A plain decimal reads as Qt's own reader reads it, to the last bit, out of range and
    // subnormal values included.
    void numberReadsAsQtDoes_data() {
        QTest::addColumn<QString>("text");
        for (const char* t : {"0",
                              "-0",
                              "0.0",
                              "40",
                              "2.2",
                              "0.1",
                              "+2",
                              "-1",
                              ".5",
                              "5.",
                              "12.6",
                              "57.10",
                              "1e3",
                              "1E-3",
                              "2.5e+2",
                              "123456789012345678901234567890",
                              "0.30000000000000004",
                              "1.7976931348623157e308",
                              "1e308",
                              "1e309",
                              "2.2250738585072014e-308",
                              "4.9e-324",
                              "1e-320",
                              "1e-400",
                              "0.000000000000000000000000000000000000000000000000000000000000000001"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void numberReadsAsQtDoes() {
        QFETCH(QString, text);
        bool ok = false;
        const double qt = text.toDouble(&ok);
        const double got = LoadXlxs::number(text);
        // Where Qt reports failure, as for 1e309, which overflows a double, the reader must give
        // NaN and not the infinity or zero that Qt may return beside the flag.
        if (!ok) {
            QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
            return;
        }
        // Zero and minus zero compare equal, so the sign is checked on its own for "-0".
        QCOMPARE(std::signbit(got), std::signbit(qt));
        // Seventeen significant digits tell any two different doubles apart: 0.30000000000000004
        // would not match 0.3 here, though an approximate comparison would let it through.
        QCOMPARE(QByteArray::number(got, 'g', 17), QByteArray::number(qt, 'g', 17));
    }

    void loadsEveryCellOfColumnA_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("libxlsxwriter") << "xw_rich.xlsx" << 6 << "Кефир"
                                       << "  с пробелами ";
        QTest::newRow("openpyxl, first row is an entry too") << "op_basic.xlsx" << 10 << "Кефир"
                                                             << "  Пробелы вокруг  ";
        QTest::newRow("rows past 1298 never read") << "op_past_1298.xlsx" << 1298 << "Продукт 1"
                                                   << "Продукт 1298";
    }
    void loadsEveryCellOfColumnA() {
        QFETCH(QString, file);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        TestEnv env;
        // The optional tells "not called yet" from "called with an empty list".
        std::optional<QList<ProductVO>> got;
        LoadXlxs::start([&](QList<ProductVO> list) { got = list; }, fixture(file));
        // The callback must not run inside start; it arrives only once the event loop turns, which
        // QTRY_VERIFY sees to.
        QVERIFY(!got);
        QTRY_VERIFY(got.has_value());
        // A wrong size ends the test here, before first() and last() could be asked of an empty
        // list.
        QCOMPARE(got->size(), count);
        QCOMPARE(got->first().name, first);
        QCOMPARE(got->last().name, last);
    }

    void unreadableWorkbookNeverCallsBack_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("trace");
        QTest::newRow("damaged") << "damaged_truncated.xlsx"
                                 << "not a readable zip archive";
        QTest::newRow("bomb") << "bomb_lying.xlsx"
                              << "inflates past the limit";
        QTest::newRow("no Sheet1") << "op_missing_sheet1.xlsx"
                                   << "no sheet named \"Sheet1\"";
        QTest::newRow("no file") << "absent.xlsx"
                                 << "cannot open";
    }
    void unreadableWorkbookNeverCallsBack() {
        QFETCH(QString, file);
        QFETCH(QString, trace);
        TestEnv env;
        TraceCapture lines;
        bool called = false;
        LoadXlxs::start([&](QList<ProductVO>) { called = true; }, fixture(file));
        QTRY_VERIFY(lines.contains(trace));
        // A minute is far longer than the first retry pause of 1000 ms, so a retry wrongly
        // scheduled would fire now. Pool work is then finished before the events it may have
        // posted are delivered; in the other order a late callback could be missed.
        env.clock.advance(60'000);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!called);
        QCOMPARE(env.clock.pending(), 0); // no retry for a workbook that cannot be read
    }

    // No cells: opened again after a growing pause, a bounded number of times, never in a busy loop.
    void noCellsRetriesWithPausesThenGivesUp() {
        TestEnv env;
        TraceCapture lines;
        bool called = false;
        LoadXlxs::start([&](QList<ProductVO>) { called = true; }, fixture("op_empty_column.xlsx"));
        QTRY_VERIFY(lines.contains("opening again in 1000 ms"));
        QCOMPARE(env.clock.pending(), 1);
        // The number of trace lines serves as the sign of activity: it must not change while the
        // pause lasts.
        const int before = int(lines.lines.size());
        env.clock.advance(999);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(int(lines.lines.size()), before); // not yet
        // 999 + 1 reaches exactly the 1000 ms of the first pause, so the second open starts here
        // and not earlier.
        env.clock.advance(1);
        QTRY_VERIFY(lines.contains("opening again in 2000 ms"));
        // The clock moves only after the trace has announced the doubled pause. The opens add up
        // to three: one at the start, one after 1000 ms and one after 2000 ms more.
        env.clock.advance(2000);
        QTRY_VERIFY(lines.contains("no cells after 3 opens, giving up"));
        QCOMPARE(env.clock.pending(), 0);
        QVERIFY(!called);
    }
};

// Supplies the QCoreApplication whose event loop the waiting checks rely on, without needing a
// display.
QTEST_GUILESS_MAIN(tst_LoadXlxs)
#include "tst_LoadXlxs.moc"
