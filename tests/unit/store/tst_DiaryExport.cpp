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
            row << field, field.clear();
            rows << row, row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty()) rows << (row << field);
    return rows;
}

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
        QTest::newRow("line break") << QStringLiteral("Салат\nиз огурцов\r\n");
        QTest::newRow("number-like") << QStringLiteral("12,5");
        QTest::newRow("blanks") << QStringLiteral("  Чай  ");
    }
    void csvRowsReadBack() {
        QFETCH(QString, name);
        const ProductVO e(name, 121, 17.2, 5, 1.8, 150, QStringLiteral("05.03"));
        const QByteArray bytes = DiaryExport::csv({e, e});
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
        QTest::newRow("NaN") << double(NAN) << QString();
        QTest::newRow("infinity") << double(INFINITY) << QString();
    }
    void numbers() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(DiaryExport::csvNumber(value), text);
    }

    void dateCarriesTheYearWhereKnown() {
        QCOMPARE(DiaryExport::dateText(WithYear{QStringLiteral("05.03"), 2026}),
                 QStringLiteral("05.03.2026"));
        QCOMPARE(DiaryExport::dateText(WithYear{QStringLiteral("05.03"), 0}), QStringLiteral("05.03"));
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
        QVERIFY(entries[1].toObject().value("kcal").isNull());
    }

    // The file written a block at a time holds the very bytes of the whole export.
    void writtenAsMadeEqualsTheWhole_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("several") << 7;
    }
    void writtenAsMadeEqualsTheWhole() {
        QFETCH(int, count);
        const ProductVO kinds[] = {
            ProductVO(QStringLiteral("Яблоко"), 52, 0.3, 0.2, 14, 180, QStringLiteral("04.03")),
            ProductVO(QStringLiteral("Вода"), NAN, 0, 0, 0, 250, QStringLiteral("05.03")),
            ProductVO(QStringLiteral("Сыр \"Российский\"; 45%\n"), 1e21, -0.5, INFINITY, 2.25, 1.0 / 3,
                      QStringLiteral("31.12")),
        };
        QList<ProductVO> entries;
        for (int i = 0; i < count; ++i) {
            ProductVO e = kinds[i % 3];
            e.year = i % 2 ? 2025 : 0;
            entries.append(e);
        }
        QTemporaryDir dir;
        auto bytesOf = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
        };
        QCOMPARE(DiaryExport::saveCsv(dir.path() + "/d.csv", entries), QString());
        QCOMPARE(bytesOf(dir.path() + "/d.csv"), DiaryExport::csv(entries));
        QCOMPARE(DiaryExport::saveJson(dir.path() + "/d.json", entries), QString());
        QCOMPARE(bytesOf(dir.path() + "/d.json"), DiaryExport::json(entries));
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
