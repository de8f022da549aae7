/*
 * Pins down how TextUtil turns dates, numbers and flags into text, and how it works out the year
 * that a stored day key lacks. Where a test has a partner ending in _data, QtTest calls the
 * partner first to fill a table, then runs the test once per row, and QFETCH picks the columns by
 * name and type. Tests whose result depends on today build a TestEnv before calling TextUtil,
 * because its clock supplies the current moment, and keep it alive until the last check.
 */
#include "TestEnv.h"
#include "utils/TextUtil.h"
#include "vo/WaterTaskVO.h"

#include <QtTest>
#include <cmath>

class tst_TextUtil : public QObject {
    Q_OBJECT
private slots:
    void dayKey_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        QTest::newRow("1 January") << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << "01.01";
        QTest::newRow("31 December, last minute")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "31.12";
        // Day and month differ and both need a zero, so swapped fields or lost padding would show
        // here.
        QTest::newRow("5 March") << QDateTime(QDate(2026, 3, 5), QTime(12, 0)) << "05.03";
        QTest::newRow("28 November") << QDateTime(QDate(2026, 11, 28), QTime(8, 0)) << "28.11";
    }
    void dayKey() {
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        // date() takes no argument and reads the clock, so the environment has to be set to this
        // row's moment first.
        TestEnv env(now);
        QCOMPARE(TextUtil::date(), key);
        // The same form from a moment in seconds, in local time (Moscow, UTC+3).
        QCOMPARE(TextUtil::timeStampConverterSmall(now.toSecsSinceEpoch()), key);
    }

    void timeStampUsesLocalTime() {
        // 31 December 2026 22:30 UTC is already 1 January in Moscow.
        const double s = QDateTime(QDate(2026, 12, 31), QTime(22, 30), Qt::UTC).toSecsSinceEpoch();
        // 22:30 UTC plus three hours is 01:30 the next day; a conversion done in UTC would give
        // "31.12".
        QCOMPARE(TextUtil::timeStampConverterSmall(s), QStringLiteral("01.01"));
    }

    void monthNames_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const char* names[] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                               "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
        // Days run from 10 to 21, so these rows need no zero removed and test the month name
        // alone: m = 1 gives "10.01" and expects "10 Января".
        for (int m = 1; m <= 12; ++m)
            QTest::newRow(names[m - 1])
                << QStringLiteral("%1.%2").arg(m + 9).arg(m, 2, 10, QLatin1Char('0'))
                << QStringLiteral("%1 %2").arg(m + 9).arg(QString::fromUtf8(names[m - 1]));
        // The day loses its zero, while the month is still looked up by its two-digit form.
        QTest::newRow("leading zero goes") << "05.03"
                                           << "5 Марта";
        QTest::newRow("12 December") << "12.12"
                                     << "12 Декабря";
        // An unknown month is no error: the day and the space after it remain, with an empty name.
        QTest::newRow("month 13") << "01.13"
                                  << "1 ";
        // "3" is not accepted for "03", so a key must be padded before it is passed in.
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
        // The match is exact: other letter case, "1" or surrounding spaces all give false.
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
        // The cut runs from the dot before the year to the end of the text, so the time after it
        // goes too.
        QTest::newRow("2015 and more") << "05.03.2015 12:00"
                                       << "05.03";
        // ".2014" is looked for first even though ".2015" stands earlier, and the rest is not
        // searched again, which leaves "a.2015".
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
        // 9 and 10 are the two sides of the limit where padding stops.
        QCOMPARE(TextUtil::twoDigits(9), QStringLiteral("09"));
        QCOMPARE(TextUtil::twoDigits(10), QStringLiteral("10"));
    }

    // Keys in time order, "dd.MM" or "dd.MM/YYYY" for a stored year; the years each record gets.
    void inferYears_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("years");
        const QDate mar5(2026, 3, 5);
        QTest::newRow("one year, up to today")
            << mar5 << QStringList({"01.03", "04.03", "05.03"}) << QList<int>({2026, 2026, 2026});
        // 20.12 lies after 5 March, so it can't be in 2026 yet and gets 2025; 10.12 comes before
        // it and stays in the same year.
        QTest::newRow("the newest after today is last year's")
            << mar5 << QStringList({"10.12", "20.12"}) << QList<int>({2025, 2025});
        QTest::newRow("equal keys stay in one year")
            << mar5 << QStringList({"05.03", "05.03", "05.03"}) << QList<int>({2026, 2026, 2026});
        QTest::newRow("over new year")
            << QDate(2027, 1, 2) << QStringList({"30.12", "31.12", "01.01", "02.01"})
            << QList<int>({2026, 2026, 2027, 2027});
        // Reading back from 1 March 2028: 29.02 and 05.01 stay in 2028, 28.12 is later in the year
        // than 05.01 and so drops to 2027, 10.05 stays there, and 15.11 drops to 2026.
        QTest::newRow("three years and a 29 February")
            << QDate(2028, 3, 1) << QStringList({"15.11", "10.05", "28.12", "05.01", "29.02", "01.03"})
            << QList<int>({2026, 2027, 2027, 2028, 2028, 2028});
        // Without the stored 2024, 20.12 would get 2025; the known year replaces the running one
        // for older records, while the newer 03.01 keeps 2026.
        QTest::newRow("a stored year anchors the older ones")
            << mar5 << QStringList({"20.12", "25.12/2024", "03.01"}) << QList<int>({2024, 2024, 2026});
        // The stored years go backwards in time here, and neither is corrected.
        QTest::newRow("a stored year is kept whatever its place")
            << mar5 << QStringList({"01.03/2026", "02.03/2020"}) << QList<int>({2026, 2020});
        // Unreadable keys keep 0 and don't break the chain: 20.12 is still compared with 03.01 and
        // gets 2025.
        QTest::newRow("no day key: left unknown, skipped")
            << mar5 << QStringList({"20.12", "", "x.y", "03.01"}) << QList<int>({2025, 0, 0, 2026});
    }
    void inferYears() {
        QFETCH(QDate, today);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, years);
        TestEnv env(QDateTime(today, QTime(23, 0)));
        QList<WaterTaskVO> records;
        for (const QString& k : keys) {
            WaterTaskVO w(0, 0, 0, k.section(QLatin1Char('/'), 0, 0));
            // Without a slash the section is empty and toInt() gives 0, the mark of an unknown
            // year; "25.12/2024" gives 2024.
            w.year = k.section(QLatin1Char('/'), 1, 1).toInt();
            records.append(w);
        }
        // Years are written into the records in place, and the list must already be ordered from
        // oldest to newest.
        TextUtil::inferYears(records);
        QList<int> got;
        for (const WaterTaskVO& w : records)
            got << w.year;
        QCOMPARE(got, years);
    }

    void sameDayComparesTheYear_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("ya");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("yb");
        QTest::addColumn<bool>("same");
        QTest::newRow("same key, same year") << "05.03" << 2025 << "05.03" << 2025 << true;
        QTest::newRow("same key, other year") << "05.03" << 2025 << "05.03" << 2026 << false;
        QTest::newRow("other key") << "04.03" << 2026 << "05.03" << 2026 << false;
        QTest::newRow("unknown year: the latest such day up to today")
            << "05.03" << 0 << "05.03" << 2026 << true;
        // On 5 March the sixth is still to come, so its latest occurrence was in 2025.
        QTest::newRow("unknown year of a later dd.MM is last year's")
            << "06.03" << 0 << "06.03" << 2025 << true;
        QTest::newRow("unknown year is not an earlier year") << "05.03" << 0 << "05.03" << 2025 << false;
    }
    void sameDayComparesTheYear() {
        QFETCH(QString, a);
        QFETCH(int, ya);
        QFETCH(QString, b);
        QFETCH(int, yb);
        QFETCH(bool, same);
        // The rows with year 0 are resolved against the default clock of TestEnv, which stands at
        // 5 March 2026.
        TestEnv env;
        QCOMPARE(TextUtil::sameDay(a, ya, b, yb), same);
        // Swapping the arguments checks that an unknown year is resolved on either side.
        QCOMPARE(TextUtil::sameDay(b, yb, a, ya), same);
    }

    // Rounded as the number is written, not as its binary value lies: 2.675 is 2.67499… in binary.
    void decimals_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        QTest::newRow("one: a tie goes up") << 2.25 << 1 << "2.3";
        QTest::newRow("one: whole") << 78.0 << 1 << "78.0";
        QTest::newRow("one: carry") << 9.96 << 1 << "10.0";
        QTest::newRow("two: a tie as written") << 2.675 << 2 << "2.68";
        QTest::newRow("two: noise") << 25.799999999999997 << 2 << "25.80";
        QTest::newRow("two: carry through") << 99.995 << 2 << "100.00";
        // Ties go away from zero, so a negative one grows in size.
        QTest::newRow("two: negative") << -1.005 << 2 << "-1.01";
        // A value that rounds to zero must lose its minus sign, not read "-0.00".
        QTest::newRow("two: negative to zero") << -0.004 << 2 << "0.00";
        QTest::newRow("two: tiny") << 1e-7 << 2 << "0.00";
        QTest::newRow("zero places") << 2.5 << 0 << "3";
    }
    void decimals() {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(TextUtil::decimals(value, places), text);
    }

    void hundredthsReadAsWritten_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("191.39999999999998") << 191.39999999999998 << "191.4";
        QTest::newRow("84.60000000000001") << 84.60000000000001 << "84.6";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("2.25 kept") << 2.25 << "2.25";
        // Far beyond the range of integer types, so rounding by way of an integer would ruin it.
        QTest::newRow("1e300 kept") << 1e300 << "1e+300";
        QTest::newRow("NaN passes") << double(NAN) << "NaN";
    }
    void hundredthsReadAsWritten() {
        QFETCH(double, value);
        QFETCH(QString, shortest);
        // Comparing text shows leftover binary digits and also lets NaN be checked, which is not
        // equal to itself.
        QCOMPARE(TextUtil::shortest(TextUtil::hundredths(value)), shortest);
    }

    void todayIsKeyAndYearOfOneMoment() {
        TestEnv env(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        QCOMPARE(TextUtil::today().key, QStringLiteral("31.12"));
        QCOMPARE(TextUtil::today().year, 2026);
        QVERIFY(TextUtil::isToday(QStringLiteral("31.12"), 2026));
        // One second crosses midnight, and key and year have to change together: 31.12 of 2026
        // becomes 01.01 of 2027.
        env.clock.advance(1000);
        QCOMPARE(TextUtil::today().key, QStringLiteral("01.01"));
        QCOMPARE(TextUtil::today().year, 2027);
        QVERIFY(!TextUtil::isToday(QStringLiteral("31.12"), 2026));
        QVERIFY(!TextUtil::isToday(QStringLiteral("01.01"), 2026));
        // Year 0 resolves to the latest 1 January, which is today.
        QVERIFY(TextUtil::isToday(QStringLiteral("01.01"), 0));
    }
};

QTEST_GUILESS_MAIN(tst_TextUtil)
#include "tst_TextUtil.moc"
