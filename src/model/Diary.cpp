#include "Diary.h"

#include "Settings.h"
#include "model/GameModel.h"
#include "model/Reminders.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// A value that is not a number (an unreadable catalogue field, a stepper left on junk) counts as 0 in
// totals and sums: added as it is, it would wipe out or poison the whole day for good.
double counted(double v) {
    return std::isnan(v) ? 0 : v;
}

const QString WATER_MARK = QStringLiteral(" мл. вод");
const QString COFFEE_MARK = QStringLiteral(" мл. коф");
} // namespace

bool Diary::isWaterEntry(const ProductVO& p) {
    return p.name.contains(WATER_MARK) && p.weight == 0 && p.kkal == 0;
}

double Diary::waterAmount(const ProductVO& p) {
    bool ok = false;
    const double v = p.name.left(p.name.indexOf(WATER_MARK)).trimmed().toDouble(&ok);
    return ok ? v : NAN;
}

bool Diary::isCoffeeEntry(const ProductVO& p) {
    return p.name.contains(COFFEE_MARK) && p.weight == 0 && p.kkal == 0 && p.fat == 0;
}

ProductVO Diary::waterEntry(int portion, const QString& dayKey, int year) {
    ProductVO e(QString::number(portion) + QStringLiteral(" мл. воды"), 0, 0, 0, 0, 0, dayKey);
    e.year = year;
    return e;
}

void Diary::addToTotals(PFCTaskVO& d, const ProductVO& e, const QString& dayKey, int year) {
    bool matched = false;
    for (PFCVO& t : d.pfc) {
        if (!TextUtil::sameDay(t.date, t.year, dayKey, year)) continue;
        t.kkal += counted(e.kkal);
        t.protaine += counted(e.protaine);
        t.fat += counted(e.fat);
        t.carbone += counted(e.carbone);
        matched = true;
    }
    if (!matched) {
        d.pfc.append(PFCVO(counted(e.kkal), counted(e.protaine), counted(e.fat), counted(e.carbone), dayKey));
        d.pfc.last().year = year ? year : TextUtil::yearOf(dayKey);
    }
}

void Diary::takeFromTotals(PFCTaskVO& d, const ProductVO& e) {
    for (PFCVO& t : d.pfc) {
        if (!TextUtil::sameDay(t.date, t.year, e.date, e.year)) continue;
        t.kkal -= counted(e.kkal);
        t.protaine -= counted(e.protaine);
        t.fat -= counted(e.fat);
        t.carbone -= counted(e.carbone);
    }
}

void Diary::Sums::add(const ProductVO& p) {
    kkal = Shared::cutToInt(kkal + counted(p.kkal));
    protaine = Shared::cutToInt(protaine + counted(p.protaine));
    fat = Shared::cutToInt(fat + counted(p.fat));
    carbone = Shared::cutToInt(carbone + counted(p.carbone));
}

Diary::Sums Diary::daySums(const PFCTaskVO& d, const QString& dayKey, int year) {
    const int y = year ? year : TextUtil::yearOf(dayKey);
    Sums s;
    for (const ProductVO& p : d.products)
        if (TextUtil::sameDay(p.date, p.year, dayKey, y)) s.add(p);
    return s;
}

Diary::Sums Diary::todaySums(const PFCTaskVO& d) {
    const TextUtil::Day t = TextUtil::today();
    return daySums(d, t.key, t.year);
}

Diary::Sums Diary::storedDaySums(const QString& dayKey, int year) {
    return daySums(PFCTaskVO({}, Shared::dayEntriesSO(dayKey, year)), dayKey, year);
}

Diary::Sums Diary::storedTodaySums() {
    const TextUtil::Day t = TextUtil::today();
    return storedDaySums(t.key, t.year);
}

int Diary::todayKkal() {
    return storedTodaySums().kkal;
}

Diary::DayId Diary::dayOf(const ProductVO& p) {
    return {p.year ? p.year : TextUtil::yearOf(p.date), p.date};
}

namespace {
// The day's totals as `change` leaves them, by their place in the diary: only that day's rows are read.
// When none matched, what `change` makes of no totals (an index past the end appends it).
template <class F>
QList<std::pair<qsizetype, PFCVO>> changedTotals(const QString& dayKey, int year, F change) {
    QList<std::pair<qsizetype, PFCVO>> out;
    for (const auto& [i, total] : Shared::dayTotalsSO(dayKey, year)) {
        PFCTaskVO one;
        one.pfc.append(total);
        change(one);
        out.append({i, one.pfc.first()});
    }
    if (out.isEmpty()) {
        PFCTaskVO none;
        change(none);
        for (const PFCVO& t : none.pfc)
            out.append({std::numeric_limits<qsizetype>::max(), t});
    }
    return out;
}
} // namespace

void Diary::add(const ProductVO& entry) {
    const Shared::Transaction change;
    ProductVO e = entry;
    if (!e.year) e.year = TextUtil::yearOf(e.date);
    Shared::DiaryChange c;
    c.at = std::numeric_limits<qsizetype>::max();
    c.inserted.append(e);
    c.totals = changedTotals(e.date, e.year, [&](PFCTaskVO& d) { addToTotals(d, e, e.date, e.year); });
    Shared::PFCTaskSO(c);
    if (!isWaterEntry(e))
        if (Reminders* r = Reminders::current()) r->foodLogged();
}

bool Diary::remove(const ProductVO& entry, int hint, int* removedAt) {
    const std::optional<Removal> r = take(entry, hint);
    if (removedAt) *removedAt = r ? r->at : -1;
    return r.has_value();
}

std::optional<Diary::Removal> Diary::take(const ProductVO& entry, int hint) {
    // The entry, its totals and a credited water record go together.
    const Shared::Transaction change;
    int at = -1;
    // The entry where its row says it is: found without reading the rest.
    if (const auto there = Shared::diaryEntryAt(hint); there && there->sameAs(entry)) at = hint;
    if (at < 0) {
        // Read through a handle that is gone before the change, so the change copies nothing.
        const PFCTaskVO d = Shared::PFCTaskSO();
        if (hint >= 0 && hint < d.products.size() && d.products[hint].sameAs(entry)) {
            at = hint;
        } else {
            for (int i = 0; i < d.products.size(); ++i) {
                if (!d.products[i].sameAs(entry)) continue;
                if (at < 0 || (hint >= 0 && std::abs(i - hint) < std::abs(at - hint))) at = i;
            }
        }
    }
    if (at < 0) return std::nullopt;
    Removal removal{at, 0};
    Shared::DiaryChange c;
    c.at = at;
    c.removed = 1;
    if (isWaterEntry(entry)) {
        if (const double amount = waterAmount(entry); !std::isnan(amount)) {
            // Only an existing record is credited; a day without one stays without.
            GameModel& gm = GameModel::current();
            if (const auto before = gm.findWaterTaskByDate(entry.date, entry.year)) {
                changeWater(entry.date, entry.year, -amount);
                removal.waterTaken = before->drunk - gm.findWaterTaskByDate(entry.date, entry.year)->drunk;
            }
        }
        Settings::needUpdateWater = true;
    } else {
        c.totals = changedTotals(entry.date, entry.year, [&](PFCTaskVO& d) { takeFromTotals(d, entry); });
    }
    Shared::PFCTaskSO(c);
    Settings::needUpdateKkal = true;
    return removal;
}

void Diary::putBack(const ProductVO& entry, const Removal& removal) {
    // The entry comes back with its totals or its water in one change, as it went.
    const Shared::Transaction change;
    Shared::DiaryChange c;
    c.at = removal.at; // past the end puts it last
    c.inserted.append(entry);
    if (isWaterEntry(entry)) {
        if (removal.waterTaken > 0) changeWater(entry.date, entry.year, removal.waterTaken);
        Settings::needUpdateWater = true;
    } else {
        c.totals = changedTotals(entry.date, entry.year,
                                 [&](PFCTaskVO& d) { addToTotals(d, entry, entry.date, entry.year); });
    }
    Shared::PFCTaskSO(c);
    Settings::needUpdateKkal = true;
}

void Diary::changeWater(const QString& dayKey, int year, double delta) {
    GameModel& gm = GameModel::current();
    const auto w = gm.findWaterTaskByDate(dayKey, year);
    // More taken off than the record holds (its total was capped at the norm) leaves 0, not less.
    if (w) {
        WaterTaskVO t(w->capacity, std::max(0, Shared::cutToInt(w->drunk + delta)), Settings::maxDrunk(),
                      dayKey);
        t.year = w->year;
        gm.updateWaterTaskByDate(t);
    } else if (delta > 0) {
        const int amount = Shared::cutToInt(delta);
        WaterTaskVO t(amount, amount, Settings::maxDrunk(), dayKey);
        t.year = year;
        gm.updateWaterTaskByDate(t);
    }
    Settings::needUpdateWater = true;
}
