/*
 * Builds the day keys and number texts the program works with. A calendar day is a "dd.MM" key
 * without a year; the year travels beside it as an int, with 0 for unknown, and is worked out by
 * stepping back from today. Today comes from the platform scheduler's clock, read in local time.
 * Number formatting is layered: the shortest round-trip text is made first, and rounding to fixed
 * places then works on those characters.
 */
#include "TextUtil.h"

#include "platform/Platform.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

QString TextUtil::twoDigits(int v) {
    return v >= 0 && v <= 9 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

static QString dayKeyOf(const QDateTime& t) {
    const QDate d = t.toLocalTime().date();
    return TextUtil::twoDigits(d.day()) + QLatin1Char('.') + TextUtil::twoDigits(d.month());
}

QString TextUtil::date() {
    return dayKeyOf(Platform::scheduler().now());
}

// Key and year come from one clock reading, so they cannot disagree when midnight falls between
// two calls.
TextUtil::Day TextUtil::today() {
    const QDate d = Platform::scheduler().now().toLocalTime().date();
    return {twoDigits(d.day()) + QLatin1Char('.') + twoDigits(d.month()), d.year()};
}

namespace {
// "dd.MM" as month * 100 + day (29.02 included, whatever the year); -1 for any other text.
int monthDayOf(const QString& key) {
    if (key.size() != 5 || key[2] != QLatin1Char('.')) return -1;
    bool okD = false, okM = false;
    const int d = QStringView(key).left(2).toInt(&okD);
    const int m = QStringView(key).mid(3).toInt(&okM);
    if (!okD || !okM || d < 1 || d > 31 || m < 1 || m > 12) return -1;
    // Month first makes plain integer order calendar order: "28.02" gives 228, below 305 for
    // "05.03".
    return m * 100 + d;
}
} // namespace

TextUtil::YearCursor TextUtil::todayCursor() {
    const QDate d = Platform::scheduler().now().toLocalTime().date();
    return {d.year(), d.month() * 100 + d.day()};
}

// Call with one cursor from the newest entry back, since each result depends on the entry before
// it.
int TextUtil::inferYear(YearCursor& c, const QString& dayKey, int storedYear) {
    const int md = monthDayOf(dayKey);
    if (md < 0) return storedYear; // no day to place; the cursor stays where it was
    if (storedYear > 0) {
        // A known year re-anchors the cursor, so older entries without one count back from here.
        c = {storedYear, md};
        return storedYear;
    }
    // Going back in time, a later month and day means New Year was crossed: from {2024, 110},
    // "28.12" (1228) gives 2023, and "30.11" after it stays in 2023. An equal day keeps the year.
    c = {md > c.monthDay ? c.year - 1 : c.year, md};
    return c.year;
}

// The year of the key's latest occurrence up to today; an unreadable key gives the current year.
int TextUtil::yearOf(const QString& dayKey) {
    YearCursor c = todayCursor();
    const int y = inferYear(c, dayKey, 0);
    return y > 0 ? y : c.year;
}

bool TextUtil::sameDay(const QString& keyA, int yearA, const QString& keyB, int yearB) {
    if (keyA != keyB) return false;
    if (yearA == yearB) return true;
    // An unknown year counts as the key's latest occurrence. Two unknown years were already equal
    // above.
    return (yearA ? yearA : yearOf(keyA)) == (yearB ? yearB : yearOf(keyB));
}

bool TextUtil::isToday(const QString& dayKey, int year) {
    const Day t = today();
    return sameDay(dayKey, year, t.key, t.year);
}

QString TextUtil::timeStampConverterSmall(double seconds) {
    // A moment beyond any date (or not a number) is no moment: the epoch, not undefined behaviour.
    const double ms = seconds * 1000;
    return dayKeyOf(
        QDateTime::fromMSecsSinceEpoch(std::isfinite(ms) && std::fabs(ms) < 8.64e15 ? qint64(ms) : 0));
}

QString TextUtil::clearYear(const QString& text) {
    for (const char* y : {".2014", ".2015"}) {
        const int at = text.indexOf(QLatin1String(y));
        // Whatever follows the year goes too: "05.03.2014 12:00" becomes "05.03".
        if (at >= 0) return text.left(at);
    }
    return text;
}

bool TextUtil::str2bool(const QString& text) {
    return text == QLatin1String("true");
}

QString TextUtil::DDMM2DDMName(const QString& dayKey) {
    static const char* const names[] = {"Января", "Февраля", "Марта",    "Апреля",  "Мая",    "Июня",
                                        "Июля",   "Августа", "Сентября", "Октября", "Ноября", "Декабря"};
    const QStringList parts = dayKey.split(QLatin1Char('.'));
    // Going through a number drops the leading zero: "05.03" starts with "5". A missing part reads
    // as 0 or empty, and an unmatched month leaves the name empty after the space.
    const int day = parts.value(0).toInt();
    const QString month = parts.value(1);
    QString name;
    static const char* const keys[] = {"01", "02", "03", "04", "05", "06",
                                       "07", "08", "09", "10", "11", "12"};
    for (int i = 0; i < 12; ++i)
        if (month == QLatin1String(keys[i])) name = QString::fromUtf8(names[i]);
    return QString::number(day) + QLatin1Char(' ') + name;
}

QString TextUtil::shortest(double v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Catches negative zero as well, so "-0" is never printed.
    if (v == 0) return QStringLiteral("0");
    // Shortest round-trip digits, laid out as a script runtime prints numbers.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    const auto e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exp = std::stoi(sci.substr(e + 1));
    const int k = int(digits.size());
    // 1234.5 arrives as 1.2345e+03: digits "12345", exp 3, so the point goes after 4 digits.
    const int n = exp + 1; // position of the decimal point
    std::string out;
    if (k <= n && n <= 21) {
        // 1500 has digits "15" and n = 4, so two zeros are added.
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        // 0.05 has n = -1: one zero between the point and the 5.
        out = "0." + std::string(-n, '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return QString::fromStdString((v < 0 ? "-" : "") + out);
}

QString TextUtil::oneDecimal(double v) {
    return decimals(v, 1);
}

QString TextUtil::decimals(double v, int places) {
    if (!std::isfinite(v)) return shortest(v);
    // Round the decimal text, not the binary value, so 2.25 and 0.15 go up as written.
    const QString s = shortest(std::fabs(v));
    // Exponent form only below 1e-6 (always zero here, never "-0") or from 1e21 on.
    if (s.contains(QLatin1Char('e')))
        return std::fabs(v) < 1 ? QStringLiteral("0.") + QString(places, QLatin1Char('0'))
                                : QString::number(v, 'f', places);
    const int dot = s.indexOf(QLatin1Char('.'));
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // The first dropped digit alone decides, and must be read before the next line cuts it off.
    const bool up = frac.size() > places && frac[places].digitValue() >= 5;
    frac = frac.left(places).leftJustified(places, QLatin1Char('0'));
    // The digits without the point; a carry runs through the fraction into the integer part.
    QString d = (dot < 0 ? s : s.left(dot)) + frac;
    if (up) {
        int i = int(d.size()) - 1;
        while (i >= 0 && d[i] == QLatin1Char('9'))
            d[i--] = QLatin1Char('0');
        // All nines: 9.96 to one place is "99", turns to "00", then "100", and reads "10.0".
        if (i < 0)
            d.prepend(QLatin1Char('1'));
        else
            d[i] = QChar(d[i].unicode() + 1);
    }
    const qsizetype whole = d.size() - places;
    const QString body = places > 0 ? d.left(whole) + QLatin1Char('.') + d.mid(whole) : d;
    // A value rounded to nothing loses its sign: -0.04 to one place gives "0.0".
    const bool zero = std::all_of(d.begin(), d.end(), [](QChar c) { return c == QLatin1Char('0'); });
    return (v < 0 && !zero ? QStringLiteral("-") : QString()) + body;
}

double TextUtil::hundredths(double v) {
    if (!std::isfinite(v)) return v;
    // Parsing the rounded text gives the double nearest the written value: 0.145 becomes 0.15.
    return decimals(v, 2).toDouble();
}

QString TextUtil::lower(const QString& text) {
    return text.toLower();
}
