#pragma once
#include "vo/PFCTaskVO.h"
#include "vo/ProductVO.h"

#include <QString>

// The rules that keep diary entries, per-day totals and water records in step.
namespace Diary {
// Water entries: name contains " мл. вод", weight and kcal both 0; the amount is the text before it.
bool isWaterEntry(const ProductVO& p);
double waterAmount(const ProductVO& p);
// Coffee entries: name contains " мл. коф", weight, kcal and fat all 0.
bool isCoffeeEntry(const ProductVO& p);
ProductVO waterEntry(int portion, const QString& dayKey);

// Adds the four values to every total of the day; appends a new total when none matched.
void addToTotals(PFCTaskVO& diary, const ProductVO& entry, const QString& dayKey);
// Takes the four values from every total of the entry's day; nothing is appended or removed.
void takeFromTotals(PFCTaskVO& diary, const ProductVO& entry);

struct Sums {
    int kkal = 0;
    int protaine = 0;
    int fat = 0;
    int carbone = 0;
};
// Sums of the day's entries in stored order, each single addition truncated to a whole number.
Sums daySums(const PFCTaskVO& diary, const QString& dayKey);

// Appends an entry and adds it to its day's totals; stores the diary.
void add(const ProductVO& entry);

// Removes that very entry from the stored diary: the one at hintIndex when it is equal field by field,
// otherwise the equal entry nearest to it. A water entry credits its amount back to its day's water
// record (raising needUpdateWater) and leaves the totals; any other entry is taken off its day's totals. Stores the diary and raises
// needUpdateKkal. False when no equal entry is stored. removedAt, when given, gets the index taken out
// (-1 when none), so a caller holding indices into the diary can shift the later ones.
bool remove(const ProductVO& entry, int hintIndex = -1, int* removedAt = nullptr);

// Changes the drunk amount of a day's water record by delta ml, never below 0; a day without a record
// gets one when delta is positive. Raises needUpdateWater.
void changeWater(const QString& dayKey, double delta);
} // namespace Diary
