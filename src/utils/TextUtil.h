#pragma once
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

    // The shortest decimal text that reads back as the same number ("56", "0.3", "12.5", "NaN").
    static QString shortest(double v);
    // Exactly one decimal, a tie going away from zero as judged on the number's shortest decimal text
    // (2.25 → "2.3", 0.15 → "0.2", 78 → "78.0").
    static QString oneDecimal(double v);
    // Lower case that handles Cyrillic.
    static QString lower(const QString& text);
};
