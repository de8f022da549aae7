/*
 * Makes diary exports in memory, reads them back and compares the fields with the entries that
 * went in. CSV is read by a small parser of its own, so an error in the exporter's quoting cannot
 * cancel itself out, and JSON by Qt's reader. Slots with a twin ending in _data run once per row
 * of that table. The exports made in memory then serve as the expected bytes for files written to
 * a temporary folder, where an empty returned string means success.
 */
#include "store/DiaryExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {
// RFC 4180 as a spreadsheet reads it, with ";" between fields.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b. This must be
            // tried before the closing quote, or the first of the pair would end the quoting.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += u'"', ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << field, field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // Only CRLF outside quotes ends a row. A lone \n or \r stays in the field, so an
            // export with bare \n line ends would come back as one row and fail the row counts. A
            // blank line gives a row with one empty field.
            row << field, field.clear();
            rows << row, row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text that ends in CRLF leaves field and row empty and adds nothing here; a last line without
    // its line end is still kept.
    if (!field.isEmpty() || !row.isEmpty()) rows << (row << field);
    return rows;
}

// Stands in for an entry in dateText, so that the year can be set directly.
struct WithYear {
    QString date;
    int year;
};
} // namespace

class tst_DiaryExport : public QObject {
    Q_OBJECT
private slots:
    void csvRowsReadBack_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("Творог 5%");
        QTest::newRow("separator") << QStringLiteral("Борщ; со сметаной");
        QTest::newRow("quotes") << QStringLiteral("Сырок \"Б.Ю. Александров\"");
        // Holds a bare \n inside and a CRLF at the end. Both must survive as part of the name,
        // which works only if the field is quoted.
        QTest::newRow("line break") << QStringLiteral("Салат\nиз огурцов\r\n");
        QTest::newRow("number-like") << QStringLiteral("12,5");
        // The blanks at both ends must come back too, so the export may not trim names.
        QTest::newRow("blanks") << QStringLiteral("  Чай  ");
    }
    void csvRowsReadBack() {
        QFETCH(QString, name);
        // The arguments run name, kcal, protein, fat, carbohydrate, weight, date, while the CSV
        // puts the weight right after the name. All the numbers differ, so swapped columns would
        // show.
        const ProductVO e(name, 121, 17.2, 5, 1.8, 150, QStringLiteral("05.03"));
        // The same entry twice must give two rows: equal entries are not merged.
        const QByteArray bytes = DiaryExport::csv({e, e});
        // These three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding. They are cut off before parsing.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0],
                 (QStringList{"Дата", "Продукт", "Вес, г", "Ккал", "Белки, г", "Жиры, г", "Углеводы, г"}));
        for (int i = 1; i < 3; ++i)
            QCOMPARE(rows[i], (QStringList{"05.03", name, "150", "121", "17,2", "5", "1,8"}));
    }

    void numbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 250.0 << QStringLiteral("250");
        QTest::newRow("fraction") << 0.3 << QStringLiteral("0,3");
        QTest::newRow("negative") << -12.25 << QStringLiteral("-12,25");
        // A value that is not finite leaves its cell empty instead of putting a word into a column
        // of numbers.
        QTest::newRow("NaN") << double(NAN) << QString();
        QTest::newRow("infinity") << double(INFINITY) << QString();
        // Sums of the diary carry float noise; the file shows what the screens show.
        QTest::newRow("noise above") << 84.60000000000001 << QStringLiteral("84,6");
        QTest::newRow("noise below") << 191.39999999999998 << QStringLiteral("191,4");
        QTest::newRow("two decimals kept") << 2.25 << QStringLiteral("2,25");
        // The double nearest to 0.825 lies slightly below it, so plain formatting to two decimals
        // would give 0.82. The expected 0,83 needs rounding that treats it as the half it was
        // meant to be.
        QTest::newRow("third decimal rounds up") << 0.825 << QStringLiteral("0,83");
        QTest::newRow("third decimal rounds down") << 12.344 << QStringLiteral("12,34");
        // Rounds to 10.00. The zeros after the comma go, but the zero of the whole part must stay.
        QTest::newRow("a carry into the whole part") << 9.996 << QStringLiteral("10");
        QTest::newRow("negative noise") << -0.30000000000000004 << QStringLiteral("-0,3");
        QTest::newRow("too small to show") << 0.001 << QStringLiteral("0");
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DiaryExport::csvNumber(value), text);
    }

    void dateCarriesTheYearWhereKnown() {
        QCOMPARE(DiaryExport::dateText(WithYear{QStringLiteral("05.03"), 2026}),
                 QStringLiteral("05.03.2026"));
        // Year 0 means that the year is not known, and the date then stays as it is.
        QCOMPARE(DiaryExport::dateText(WithYear{QStringLiteral("05.03"), 0}), QStringLiteral("05.03"));
        // Only the first five characters are compared, so the test leaves open whether a year
        // follows for an entry built without one.
        QCOMPARE(DiaryExport::dateText(ProductVO({}, 0, 0, 0, 0, 0, QStringLiteral("31.12"))).left(5),
                 QStringLiteral("31.12"));
    }

    void jsonKeepsEveryEntry() {
        const ProductVO a(QStringLiteral("Яблоко"), 52, 0.3, 0.2, 14, 180, QStringLiteral("04.03"));
        const ProductVO b(QStringLiteral("Вода"), NAN, 0, 0, 0, 250, QStringLiteral("05.03"));
        const QJsonObject doc = QJsonDocument::fromJson(DiaryExport::json({a, b})).object();
        QCOMPARE(doc.value("format").toString(), QStringLiteral("norvel-diary"));
        const QJsonArray entries = doc.value("entries").toArray();
        QCOMPARE(entries.size(), 2);
        const QJsonObject first = entries[0].toObject();
        QCOMPARE(first.value("name").toString(), QStringLiteral("Яблоко"));
        QCOMPARE(first.value("weight").toDouble(), 180.0);
        QCOMPARE(first.value("protein").toDouble(), 0.3);
        QCOMPARE(first.value("carbohydrate").toDouble(), 14.0);
        // JSON has no NaN, so null is expected. A missing key would read as undefined, for which
        // isNull() is false, so this also proves that the key is there.
        QVERIFY(entries[1].toObject().value("kcal").isNull());
    }

    void jsonNumbersAreShortestAfterRounding() {
        const ProductVO e(QStringLiteral("Хлеб ржаной"), 191.39999999999998, 7.26, 1.3200000000000003,
                          37.620000000000005, 110.00000000000001, QStringLiteral("05.03"));
        const QByteArray text = DiaryExport::json({e});
        // QCOMPARE on doubles allows a tiny relative difference and would accept
        // 191.39999999999998 as 191.4. Searching the raw text for runs of nines or zeros is what
        // catches the noise.
        for (const char* noise : {"99999", "00000"})
            QVERIFY2(!text.contains(noise), text.constData());
        const QJsonObject first =
            QJsonDocument::fromJson(text).object().value("entries").toArray()[0].toObject();
        QCOMPARE(first.value("kcal").toDouble(), 191.4);
        QCOMPARE(first.value("fat").toDouble(), 1.32);
        QCOMPARE(first.value("carbohydrate").toDouble(), 37.62);
        QCOMPARE(first.value("weight").toDouble(), 110.0);
    }

    // The weight log travels with the diary: a second table in the CSV, a list in the JSON.
    void weightLogGoesWithTheDiary() {
        const ProductVO e(QStringLiteral("Хлеб"), 250, 8, 2, 50, 100, QStringLiteral("05.03"));
        const QList<WeightVO> log{WeightVO(81, QStringLiteral("04.03"), 2026),
                                  WeightVO(80, QStringLiteral("05.03"), 2026)};
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(DiaryExport::csv({e}, log).mid(3)));
        // Diary header, one entry, a blank line, the log's header and two weights make six rows.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[2], QStringList{QString()});
        QCOMPARE(rows[3], (QStringList{"Дата", "Вес, кг"}));
        QCOMPARE(rows[4], (QStringList{"04.03.2026", "81"}));
        QCOMPARE(rows[5], (QStringList{"05.03.2026", "80"}));
        // Without a log the file is the diary alone.
        QCOMPARE(DiaryExport::csv({e}, {}), DiaryExport::csv({e}));

        const QJsonObject doc = QJsonDocument::fromJson(DiaryExport::json({e}, log)).object();
        const QJsonArray weights = doc.value("weights").toArray();
        QCOMPARE(weights.size(), 2);
        QCOMPARE(weights[0].toObject().value("date").toString(), QStringLiteral("04.03.2026"));
        QCOMPARE(weights[1].toObject().value("kg").toInt(), 80);
        QCOMPARE(doc.value("entries").toArray().size(), 1);
        // Without a log the key is left out altogether, not written as an empty list.
        QVERIFY(!QJsonDocument::fromJson(DiaryExport::json({e})).object().contains("weights"));
    }

    // The file written a block at a time holds the very bytes of the whole export.
    void writtenAsMadeEqualsTheWhole_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withLog");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("several") << 7 << false;
        QTest::newRow("several and a weight log") << 7 << true;
        QTest::newRow("a weight log alone") << 0 << true;
    }
    void writtenAsMadeEqualsTheWhole() {
        QFETCH(int, count);
        QFETCH(bool, withLog);
        const QList<WeightVO> log =
            withLog ? QList<WeightVO>{WeightVO(81, QStringLiteral("04.03"), 2026), WeightVO(80, QStringLiteral("05.03"), 0)}
                    : QList<WeightVO>{};
        // The third kind gathers the hard cases: quotes, a separator and a line break in the name,
        // a huge number, a negative one, an infinity and an endless fraction.
        const ProductVO kinds[] = {
            ProductVO(QStringLiteral("Яблоко"), 52, 0.3, 0.2, 14, 180, QStringLiteral("04.03")),
            ProductVO(QStringLiteral("Вода"), NAN, 0, 0, 0, 250, QStringLiteral("05.03")),
            ProductVO(QStringLiteral("Сыр \"Российский\"; 45%\n"), 1e21, -0.5, INFINITY, 2.25, 1.0 / 3,
                      QStringLiteral("31.12")),
        };
        QList<ProductVO> entries;
        for (int i = 0; i < count; ++i) {
            ProductVO e = kinds[i % 3];
            // Kinds repeat every three entries and years every two, so the first six of the seven
            // entries show each kind both with and without a year.
            e.year = i % 2 ? 2025 : 0;
            entries.append(e);
        }
        QTemporaryDir dir;
        auto bytesOf = [](const QString& file) {
            QFile f(file);
            // The text returned on failure keeps a file that cannot be opened from passing as an
            // empty one.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
        };
        QCOMPARE(DiaryExport::saveCsv(dir.path() + "/d.csv", entries, log), QString());
        QCOMPARE(bytesOf(dir.path() + "/d.csv"), DiaryExport::csv(entries, log));
        QCOMPARE(DiaryExport::saveJson(dir.path() + "/d.json", entries, log), QString());
        QCOMPARE(bytesOf(dir.path() + "/d.json"), DiaryExport::json(entries, log));
        // The folder does not exist, so the file cannot be created and an error text must come
        // back.
        QVERIFY(!DiaryExport::saveJson(dir.path() + "/no/such/folder/d.json", entries).isEmpty());
        QVERIFY(!DiaryExport::saveCsv(dir.path() + "/no/such/folder/d.csv", entries).isEmpty());
    }

    void saveReportsAFailure() {
        QTemporaryDir dir;
        QCOMPARE(DiaryExport::save(dir.path() + "/d.csv", "x"), QString());
        QVERIFY(!DiaryExport::save(dir.path() + "/no/such/folder/d.csv", "x").isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_DiaryExport)
#include "tst_DiaryExport.moc"
