/*
 * Scales a calorie value per 100 g to a portion: 52 at 155 g is 80.6, cut to 80.
 */
#include "Portion.h"

#include "utils/TextUtil.h"

#include <cmath>

double Portion::kkal(double kkalPer100, double grams) {
    const double v = kkalPer100 * grams / 100;
    return std::isfinite(v) ? std::trunc(v) + 0.0 : v; // + 0.0: no "-0" for a tiny negative
}

QString Portion::kkalText(double kkalPer100, double grams) {
    return TextUtil::shortest(kkal(kkalPer100, grams)) + QStringLiteral(" ккал");
}
