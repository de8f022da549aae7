/*
 * Checks catalogue cells for form, names, numbers and plausible energy, and reports the findings
 * as text. checkCell() judges one cell alone; check() runs it over the list and adds what needs
 * the whole list, duplicates and the entry count. describe() then turns a finding into a printable
 * line.
 */
#include "CatalogueCheck.h"

#include "utils/LoadXlxs.h"
#include "utils/TextUtil.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {
const QStringList TAGS = {QStringLiteral("alcohol"), QStringLiteral("polyol"), QStringLiteral("fibre")};
const char* const FIELD_NAMES[] = {"kcal", "protein", "fat", "carbs"};

QString num(double v) {
    return TextUtil::shortest(std::round(v * 10) / 10);
}
} // namespace

QStringList CatalogueCheck::checkCell(const QString& cell) {
    QStringList out;
    const QStringList f = cell.split(QLatin1Char('|'));
    // A cell with too many fields is reported and still checked on its first six. One with too few
    // stops here, because the reads by index below need five.
    if (f.size() < 5 || f.size() > 6) {
        out << QStringLiteral("%1 fields, expected 5 (or 6 with a tag)").arg(f.size());
        if (f.size() < 5) return out;
    }
    const QString name = f.at(0);
    if (name.trimmed().isEmpty())
        out << QStringLiteral("empty name");
    else if (name != name.trimmed())
        out << QStringLiteral("blanks around the name");
    // value() gives an empty string when there is no sixth field. A sixth field that is present
    // but empty is reported as an unknown tag.
    const QString tag = f.value(5);
    if (f.size() == 6 && !TAGS.contains(tag)) out << QStringLiteral("unknown tag \"%1\"").arg(tag);

    double v[4];
    bool numbersOk = true;
    for (int i = 0; i < 4; ++i) {
        const QString raw = f.at(i + 1);
        v[i] = LoadXlxs::number(raw);
        if (raw.trimmed().isEmpty()) {
            out << QStringLiteral("%1 is empty").arg(QLatin1String(FIELD_NAMES[i]));
            numbersOk = false;
        } else if (!std::isfinite(v[i])) {
            out << QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(FIELD_NAMES[i]), raw);
            numbersOk = false;
        } else if (v[i] < 0) {
            out << QStringLiteral("%1 %2 is negative").arg(QLatin1String(FIELD_NAMES[i]), raw.trimmed());
            numbersOk = false;
        }
    }
    // The sums below make sense only with four usable numbers, so the checks that combine them are
    // left out otherwise.
    if (!numbersOk) return out;

    const double kcal = v[0], p = v[1], fat = v[2], c = v[3];
    const double macros = p + fat + c;
    if (macros > 100 + 1e-9) out << QStringLiteral("protein + fat + carbs = %1 g > 100 g").arg(num(macros));
    const double e = 4 * p + 9 * fat + 4 * c;
    // With 10 g each of protein, fat and carbohydrate, e is 170 and the slack 34, so 136 to 204
    // kcal pass. Below an e of 100 the fixed 20 kcal is the larger slack.
    const double slack = std::max(20.0, 0.2 * e);
    double low = e - slack, high = e + slack;
    // With no protein, fat or carbohydrate, e is 0 and the upper bound becomes 7 * 100 + 20 = 720.
    if (tag == QLatin1String("alcohol"))
        high = e + 7 * (100 - macros) + 20;
    else if (tag == QLatin1String("polyol") || tag == QLatin1String("fibre"))
        low = e * 0.3;
    if (kcal < low - 1e-9 || kcal > high + 1e-9)
        out << QStringLiteral("kcal %1 is outside %2..%3 (4P+9F+4C = %4%5)")
                   .arg(TextUtil::shortest(kcal), num(std::max(low, 0.0)), num(high), num(e),
                        tag.isEmpty() ? QString() : QStringLiteral(", ") + tag);
    return out;
}

QList<CatalogueCheck::Problem> CatalogueCheck::check(const QStringList& cells, bool countBounds) {
    QList<Problem> out;
    QHash<QString, int> seen;
    for (int i = 0; i < cells.size(); ++i) {
        const QString name = cells.at(i).section(QLatin1Char('|'), 0, 0);
        for (const QString& t : checkCell(cells.at(i)))
            out.append({i, name, t});
        // The first position of a name is kept, so a third copy also points to the first. Names
        // are compared as written, blanks included.
        if (const auto it = seen.constFind(name); it != seen.constEnd())
            out.append({i, name, QStringLiteral("duplicate name, first at entry %1").arg(*it + 1)});
        else
            seen.insert(name, i);
    }
    if (countBounds && (cells.size() < MIN_ENTRIES || cells.size() > MAX_ENTRIES))
        out.append({-1, QString(),
                    QStringLiteral("%1 entries, expected %2 to %3")
                        .arg(cells.size())
                        .arg(MIN_ENTRIES)
                        .arg(MAX_ENTRIES)});
    return out;
}

QString CatalogueCheck::describe(const Problem& p) {
    if (p.index < 0) return QStringLiteral("catalogue: ") + p.text;
    return QStringLiteral("entry %1: %2: %3").arg(p.index + 1).arg(p.name, p.text);
}
