#pragma once
#include "vo/PFCTaskVO.h"
#include "vo/ProductVO.h"

#include <QHash>
#include <QString>
#include <optional>

// The rules that keep diary entries, per-day totals and water records in step.
namespace Diary {
// Water entries: name contains " мл. вод", weight and kcal both 0; the amount is the text before it.
bool isWaterEntry(const ProductVO& p);
double waterAmount(const ProductVO& p);
// Coffee entries: name contains " мл. коф", weight, kcal and fat all 0.
bool isCoffeeEntry(const ProductVO& p);
ProductVO waterEntry(int portion, const QString& dayKey, int year = 0);

// Days are told apart by key and year everywhere; a year of 0 stands for TextUtil::yearOf(key).
// Adds the four values to every total of the day; appends a new total when none matched.
void addToTotals(PFCTaskVO& diary, const ProductVO& entry, const QString& dayKey, int year = 0);
// Takes the four values from every total of the entry's day; nothing is appended or removed.
void takeFromTotals(PFCTaskVO& diary, const ProductVO& entry);

struct Sums {
    int kkal = 0;
    int protaine = 0;
    int fat = 0;
    int carbone = 0;
    // Adds one entry, each single addition truncated to a whole number.
    void add(const ProductVO& p);
};
// Sums of the day's entries in stored order.
Sums daySums(const PFCTaskVO& diary, const QString& dayKey, int year = 0);
Sums todaySums(const PFCTaskVO& diary);
// A day's sums in the stored diary, read from that day's entries alone.
Sums storedDaySums(const QString& dayKey, int year);
Sums storedTodaySums();
// The calories of today's entries in the stored diary (the recipe screen's eaten calories).
int todayKkal();

// A calendar day: year and key.
using DayId = std::pair<int, QString>;
DayId dayOf(const ProductVO& p);
// Appends an entry and adds it to its day's totals; stores the diary.
void add(const ProductVO& entry);

// Removes that very entry from the stored diary: the one at hintIndex when it is equal field by field,
// otherwise the equal entry nearest to it. A water entry credits its amount back to its day's water
// record (raising needUpdateWater) and leaves the totals; any other entry is taken off its day's totals.
// Stores the diary and raises needUpdateKkal. False when no equal entry is stored. removedAt, when given,
// gets the index taken out
// (-1 when none), so a caller holding indices into the diary can shift the later ones.
bool remove(const ProductVO& entry, int hintIndex = -1, int* removedAt = nullptr);

// What a removal took, so that it can be put back as it was.
struct Removal {
    int at = -1;           // the entry's index in the stored diary
    double waterTaken = 0; // ml taken off the day's water record (a water entry; 0 when it had none)
};
// remove() that also says what it took; none when no equal entry is stored.
std::optional<Removal> take(const ProductVO& entry, int hintIndex = -1);
// Undoes a take(): the entry goes back to its index (or the end, when the diary is shorter now), with
// its values on its day's totals, or the water it took back on its day's record. Stores the diary and
// raises the flags as a removal does.
void putBack(const ProductVO& entry, const Removal& removal);

// Changes the drunk amount of a day's water record by delta ml, never below 0; a day without a record
// gets one when delta is positive. Raises needUpdateWater.
void changeWater(const QString& dayKey, int year, double delta);
} // namespace Diary
