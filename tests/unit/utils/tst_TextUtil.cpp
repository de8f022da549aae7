#include "TestEnv.h"
#include "utils/TextUtil.h"

#include <QtTest>

class tst_TextUtil : public QObject {
    Q_OBJECT
private slots:
    void dayKey_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        QTest::newRow("1 January") << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << "01.01";
        QTest::newRow("31 December, last minute")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "31.12";
        QTest::newRow("5 March") << QDateTime(QDate(2026, 3, 5), QTime(12, 0)) << "05.03";
        QTest::newRow("28 November") << QDateTime(QDate(2026, 11, 28), QTime(8, 0)) << "28.11";
    }
    void dayKey() {
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        TestEnv env(now);
        QCOMPARE(TextUtil::date(), key);
        // The same form from a moment in seconds, in local time (Moscow, UTC+3).
        QCOMPARE(TextUtil::timeStampConverterSmall(now.toSecsSinceEpoch()), key);
    }

    void timeStampUsesLocalTime() {
        // 31 December 2026 22:30 UTC is already 1 January in Moscow.
        const double s = QDateTime(QDate(2026, 12, 31), QTime(22, 30), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(TextUtil::timeStampConverterSmall(s), QStringLiteral("01.01"));
    }

    void monthNames_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const char* names[] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                               "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
        for (int m = 1; m <= 12; ++m)
            QTest::newRow(names[m - 1])
                << QStringLiteral("%1.%2").arg(m + 9).arg(m, 2, 10, QLatin1Char('0'))
                << QStringLiteral("%1 %2").arg(m + 9).arg(QString::fromUtf8(names[m - 1]));
        QTest::newRow("leading zero goes") << "05.03"
                                           << "5 Марта";
        QTest::newRow("12 December") << "12.12"
                                     << "12 Декабря";
        QTest::newRow("month 13") << "01.13"
                                  << "1 ";
        QTest::newRow("month without zero") << "01.3"
                                            << "1 ";
    }
    void monthNames() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(TextUtil::DDMM2DDMName(key), text);
    }

    void str2bool_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("no value") << QString() << false;
        QTest::newRow("padded") << " true" << false;
    }
    void str2bool() {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(TextUtil::str2bool(text), value);
    }

    void clearYear_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleared");
        QTest::newRow("2014") << "05.03.2014"
                              << "05.03";
        QTest::newRow("2015 and more") << "05.03.2015 12:00"
                                       << "05.03";
        QTest::newRow("2014 before 2015") << "a.2015.2014"
                                          << "a.2015";
        QTest::newRow("first occurrence") << "1.2014x.2014"
                                          << "1";
        QTest::newRow("day key unchanged") << "05.03"
                                           << "05.03";
        QTest::newRow("other year unchanged") << "05.03.2016"
                                              << "05.03.2016";
    }
    void clearYear() {
        QFETCH(QString, text);
        QFETCH(QString, cleared);
        QCOMPARE(TextUtil::clearYear(text), cleared);
    }

    void twoDigits() {
        QCOMPARE(TextUtil::twoDigits(0), QStringLiteral("00"));
        QCOMPARE(TextUtil::twoDigits(9), QStringLiteral("09"));
        QCOMPARE(TextUtil::twoDigits(10), QStringLiteral("10"));
    }
};

QTEST_GUILESS_MAIN(tst_TextUtil)
#include "tst_TextUtil.moc"
