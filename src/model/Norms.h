#pragma once
#include "vo/FPCConfigVO.h"
#include "vo/GameVO.h"

#include <QString>

// The daily norms: the one place their formulas live.
namespace Norms {
// Harris–Benedict basal value; every gender other than "male" counts as female.
double basal(double weight, double height, double age, const QString& gender);
// k: basal × activity, truncated toward zero.
int calorieBase(double weight, double height, double age, const QString& gender, double activity);
int calorieBase(const GameVO& user);

struct Grams {
    int fat = 0;
    int protein = 0;
    int carbs = 0;
};
// Grams from a whole kcal value and three percents: the product first, then the divisions, truncated last.
Grams grams(int kcal, double fatPercent, double proteinPercent, double carbsPercent);

// Whole part of (25·W + 500)·(1 + factor/9), in ml.
int waterNorm(double weight, double activity);

struct Targets {
    int kkal = 0;
    int fat = 0;
    int protein = 0;
    int carbs = 0;
};
// The standard split of k (0.2/9, 0.3/4, 0.5/4).
Targets standard(int k);
// The targets in force: the standard norm of the user, or the stored configuration when its type is
// not empty and its kkal is not 0.
Targets daily(const GameVO& user, const FPCConfigVO& config);
}  // namespace Norms
