#include "Diary.h"

#include "Norvel.h"
#include "Settings.h"
#include "model/GameModel.h"
#include "utils/Shared.h"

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

ProductVO Diary::waterEntry(int portion, const QString& dayKey) {
    return ProductVO(QString::number(portion) + QStringLiteral(" мл. воды"), 0, 0, 0, 0, 0, dayKey);
}

void Diary::addToTotals(PFCTaskVO& d, const ProductVO& e, const QString& dayKey) {
    bool matched = false;
    for (PFCVO& t : d.pfc) {
        if (t.date != dayKey) continue;
        t.kkal += counted(e.kkal);
        t.protaine += counted(e.protaine);
        t.fat += counted(e.fat);
        t.carbone += counted(e.carbone);
        matched = true;
    }
    if (!matched)
        d.pfc.append(PFCVO(counted(e.kkal), counted(e.protaine), counted(e.fat), counted(e.carbone), dayKey));
}

void Diary::takeFromTotals(PFCTaskVO& d, const ProductVO& e) {
    for (PFCVO& t : d.pfc) {
        if (t.date != e.date) continue;
        t.kkal -= counted(e.kkal);
        t.protaine -= counted(e.protaine);
        t.fat -= counted(e.fat);
        t.carbone -= counted(e.carbone);
    }
}

Diary::Sums Diary::daySums(const PFCTaskVO& d, const QString& dayKey) {
    Sums s;
    for (const ProductVO& p : d.products) {
        if (p.date != dayKey) continue;
        s.kkal = Shared::cutToInt(s.kkal + counted(p.kkal));
        s.protaine = Shared::cutToInt(s.protaine + counted(p.protaine));
        s.fat = Shared::cutToInt(s.fat + counted(p.fat));
        s.carbone = Shared::cutToInt(s.carbone + counted(p.carbone));
    }
    return s;
}

void Diary::add(const ProductVO& entry) {
    PFCTaskVO d = Shared::PFCTaskSO();
    d.products.append(entry);
    addToTotals(d, entry, entry.date);
    Shared::PFCTaskSO(d);
}

bool Diary::remove(const ProductVO& entry, int hint, int* removedAt) {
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
    if (removedAt) *removedAt = at;
    if (at < 0) return false;
    d.products.removeAt(at);
    if (isWaterEntry(entry)) {
        if (const double amount = waterAmount(entry); !std::isnan(amount)) {
            // Only an existing record is credited; a day without one stays without.
            if (GameModel::current().findWaterTaskByDate(entry.date)) changeWater(entry.date, -amount);
        }
        Settings::needUpdateWater = true;
    } else {
        takeFromTotals(d, entry);
    }
    Shared::PFCTaskSO(d);
    Settings::needUpdateKkal = true;
    return true;
}

void Diary::changeWater(const QString& dayKey, double delta) {
    GameModel& gm = GameModel::current();
    const auto w = gm.findWaterTaskByDate(dayKey);
    // More taken off than the record holds (its total was capped at the norm) leaves 0, not less.
    if (w) {
        gm.updateWaterTaskByDate(WaterTaskVO(w->capacity, std::max(0, Shared::cutToInt(w->drunk + delta)),
                                             Settings::maxDrunk(), dayKey));
    } else if (delta > 0) {
        const int amount = Shared::cutToInt(delta);
        gm.updateWaterTaskByDate(WaterTaskVO(amount, amount, Settings::maxDrunk(), dayKey));
    }
    Settings::needUpdateWater = true;
}
