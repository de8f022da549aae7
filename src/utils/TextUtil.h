#pragma once
#include <QList>
#include <QString>

class TextUtil {
public:
    // Today's day key ("05.03"), from the clock seam in local time.
    static QString date();
    // The day key of a moment given in seconds since the Unix epoch, local time.
    static QString timeStampConverterSmall(double seconds);
    static QString clearYear(const QString& text);
    static bool str2bool(const QString& text);
    static QString DDMM2DDMName(const QString& dayKey);
    static QString twoDigits(int v);

    // Day keys hold no year; records carry it beside the key (0 = unknown).
    struct Day {
        QString key;
        int year = 0;
    };
    // Today's key and year from one reading of the clock, so midnight cannot split them.
    static Day today();
    // The year a key stands for when none is known: the latest such day up to today.
    static int yearOf(const QString& dayKey);
    // One calendar day: equal keys and equal years, a year of 0 taken as yearOf(key).
    static bool sameDay(const QString& keyA, int yearA, const QString& keyB, int yearB);
    static bool isToday(const QString& dayKey, int year);

    // Gives every record without a year (an older file) the year its place implies. The list is in
    // time order: walking from the newest back, the newest lies in the current year unless its dd.MM
    // is after today, and each rise of dd.MM going back steps one year back; equal keys share a year.
    // A record with a stored year is kept and anchors the ones before it.
    template <class T> static void inferYears(QList<T>& records) {
        YearCursor c = todayCursor();
        for (qsizetype i = records.size(); i-- > 0;) {
            const int y = inferYear(c, records.at(i).date, records.at(i).year);
            if (y != records.at(i).year) records[i].year = y;
        }
    }

    // The shortest decimal text that reads back as the same number ("56", "0.3", "12.5", "NaN").
    static QString shortest(double v);
    // Exactly one decimal, a tie going away from zero as judged on the number's shortest decimal text
    // (2.25 → "2.3", 0.15 → "0.2", 78 → "78.0").
    static QString oneDecimal(double v);
    // Exactly `places` decimals, rounded the same way.
    static QString decimals(double v, int places);
    // The number the screens show: at most two decimals, rounded as above, so float noise such as
    // 191.39999999999998 reads and stores as 191.4. NaN and infinities pass through.
    static double hundredths(double v);
    // Lower case that handles Cyrillic.
    static QString lower(const QString& text);

private:
    struct YearCursor {
        int year;
        int monthDay;
    };
    static YearCursor todayCursor();
    static int inferYear(YearCursor& cursor, const QString& dayKey, int storedYear);

public:
    // inferYears for a list read from the newest back a piece at a time: each record given in turn
    // gets the year it would get there.
    class YearsBack {
    public:
        template <class T> void place(T& record) { record.year = inferYear(m_c, record.date, record.year); }

    private:
        YearCursor m_c = todayCursor();
    };
};
