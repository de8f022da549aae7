#include "Diary.h"

#include "Settings.h"
#include "model/GameModel.h"
#include "model/Reminders.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

int Diary::todayKkal() {
    return todaySums(Shared::PFCTaskSO()).kkal;
}

QHash<Diary::DayId, Diary::Sums> Diary::allDaySums(const PFCTaskVO& d) {
    QHash<DayId, Sums> out;
    for (const ProductVO& p : d.products)
        out[dayOf(p)].add(p);
    return out;
}

Diary::DayId Diary::dayOf(const ProductVO& p) {
    return {p.year ? p.year : TextUtil::yearOf(p.date), p.date};
}

void Diary::add(const ProductVO& entry) {
    const Shared::Transaction change;
    PFCTaskVO d = Shared::PFCTaskSO();
    ProductVO e = entry;
    if (!e.year) e.year = TextUtil::yearOf(e.date);
    d.products.append(e);
    addToTotals(d, e, e.date, e.year);
    Shared::PFCTaskSO(d);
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
    PFCTaskVO d = Shared::PFCTaskSO();
    int at = -1;
    if (hint >= 0 && hint < d.products.size() && d.products[hint].sameAs(entry)) {
        at = hint;
    } else {
        for (int i = 0; i < d.products.size(); ++i) {
            if (!d.products[i].sameAs(entry)) continue;
            if (at < 0 || (hint >= 0 && std::abs(i - hint) < std::abs(at - hint))) at = i;
        }
    }
    if (at < 0) return std::nullopt;
    Removal removal{at, 0};
    d.products.removeAt(at);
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
        takeFromTotals(d, entry);
    }
    Shared::PFCTaskSO(d);
    Settings::needUpdateKkal = true;
    return removal;
}

void Diary::putBack(const ProductVO& entry, const Removal& removal) {
    // The entry comes back with its totals or its water in one change, as it went.
    const Shared::Transaction change;
    PFCTaskVO d = Shared::PFCTaskSO();
    d.products.insert(std::clamp<qsizetype>(removal.at, 0, d.products.size()), entry);
    if (isWaterEntry(entry)) {
        if (removal.waterTaken > 0) changeWater(entry.date, entry.year, removal.waterTaken);
        Settings::needUpdateWater = true;
    } else {
        addToTotals(d, entry, entry.date, entry.year);
    }
    Shared::PFCTaskSO(d);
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
