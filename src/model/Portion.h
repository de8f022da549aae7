#pragma once
#include <QString>

// What a portion of a food gives, from its values per 100 g.
namespace Portion {
// The kilocalories of `grams` of a food of `kkalPer100`, cut to a whole number as every kcal figure is.
double kkal(double kkalPer100, double grams);
// "78 ккал" ("NaN ккал" for a food without a readable value).
QString kkalText(double kkalPer100, double grams);
} // namespace Portion
