/*
 * Walks diary entries from newest to oldest, groups them by exact name, and cuts two short lists
 * from the groups. A stored diary and a paged source share the same walk: the first is handed over
 * as one reversed page. A group takes its values from the first entry met and counts those inside
 * the window. The frequent list is filled first, because the recent one leaves out the names in
 * it.
 */
#include "RecentFoods.h"

#include "Diary.h"
#include "utils/TextUtil.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>

namespace RecentFoods {
namespace {
// Entries keep values for their weight; scaling back by 100 / weight leaves binary noise
// (52.00000000000001) that the per-100 g description would show.
double per100(double v, double weight) {
    const double x = v * 100 / weight;
    return std::isfinite(x) ? std::round(x * 1e6) / 1e6 : x;
}
QDate dayOf(const ProductVO& p) {
    // A stored year wins; 0 has it derived from the date text. That text must be five characters,
    // day first: "07.03" is 7 March, and other lengths give an invalid date.
    const int year = p.year != 0 ? p.year : TextUtil::yearOf(p.date);
    if (p.date.size() != 5) return {};
    return QDate(year, p.date.mid(3).toInt(), p.date.left(2).toInt());
}
// Edits move an old entry to the end, so one old entry does not end the walk; a run of them does.
constexpr int OLD_RUN_TO_STOP = 64;
} // namespace

bool isFood(const ProductVO& e) {
    return e.weight > 0 && !e.name.trimmed().isEmpty() && !Diary::isWaterEntry(e) && !Diary::isCoffeeEntry(e);
}

Lists from(const PFCTaskVO& diary, const QDate& today) {
    bool given = false;
    return fromNewest(
        [&] {
            QList<ProductVO> all;
            // The second call returns an empty page, which ends the walk.
            if (std::exchange(given, true)) return all;
            all.reserve(diary.products.size());
            for (qsizetype i = diary.products.size(); i-- > 0;)
                all.append(diary.products.at(i));
            return all;
        },
        today);
}

Lists fromNewest(const std::function<QList<ProductVO>()>& olderPage, const QDate& today) {
    struct Seen {
        Food food;
    };
    QHash<QString, qsizetype> at; // name → index in seen
    QList<Seen> seen;             // in order of the latest entry, latest first
    int oldRun = 0;
    QList<ProductVO> page;
    qsizetype k = 0;
    auto next = [&]() -> const ProductVO* {
        if (k == page.size()) {
            page = olderPage();
            k = 0;
            if (page.isEmpty()) return nullptr;
        }
        return &page.at(k++);
    };
    while (const ProductVO* newest = next()) {
        const ProductVO& e = *newest;
        if (!isFood(e)) continue;
        const QDate d = dayOf(e);
        // An undated entry gets -1 and a future one a negative count, so both fall outside the
        // window.
        const qint64 ago = d.isValid() ? d.daysTo(today) : -1;
        const bool inWindow = ago >= 0 && ago < WINDOW_DAYS;
        oldRun = inWindow ? 0 : oldRun + 1;
        // Ten names are enough to fill the recent list even when five of them go to the frequent
        // one.
        if (oldRun >= OLD_RUN_TO_STOP && seen.size() >= FREQUENT + RECENT) break;
        auto it = at.constFind(e.name);
        if (it == at.constEnd()) {
            ProductVO p(e.name, per100(e.kkal, e.weight), per100(e.protaine, e.weight),
                        per100(e.fat, e.weight), per100(e.carbone, e.weight), e.weight, QString());
            // The size before the append is the new element's index.
            it = at.insert(e.name, seen.size());
            seen.append(Seen{Food{p, 0}});
        }
        if (inWindow) ++seen[*it].food.times;
    }
    // Pointers into seen stay valid because it no longer grows.
    QList<const Seen*> byTimes;
    for (const Seen& s : seen)
        if (s.food.times >= 2) byTimes.append(&s);
    std::stable_sort(byTimes.begin(), byTimes.end(),
                     [](const Seen* a, const Seen* b) { return a->food.times > b->food.times; });
    Lists out;
    QSet<QString> frequent;
    for (const Seen* s : byTimes) {
        if (out.frequent.size() == FREQUENT) break;
        out.frequent.append(s->food);
        frequent.insert(s->food.product.name);
    }
    for (const Seen& s : seen) {
        if (out.recent.size() == RECENT) break;
        if (!frequent.contains(s.food.product.name)) out.recent.append(s.food);
    }
    return out;
}
} // namespace RecentFoods
