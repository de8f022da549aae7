/*
 * Turns body parameters into daily calorie, macronutrient and water targets. Basal value times
 * activity gives the calories, which standard() splits into grams unless a stored configuration
 * takes their place.
 */
#include "Norms.h"

#include "utils/Shared.h"

#include <cmath>

double Norms::basal(double w, double h, double a, const QString& gender) {
    if (gender == GameVO::DEFAULT_MALE) return 66 + 13.7 * w + 5 * h - 6.8 * a;
    return 655 + 9.6 * w + 1.8 * h - 4.7 * a;
}

int Norms::calorieBase(double w, double h, double a, const QString& gender, double activity) {
    return Shared::cutToInt(basal(w, h, a, gender) * activity);
}

int Norms::calorieBase(const GameVO& u) {
    return calorieBase(u.myWeight, u.myHeight, u.myAge, u.myGender, u.myActivity2);
}

Norms::Grams Norms::grams(int k, double fatP, double protP, double carbP) {
    // For k = 2000 and 30 percent fat, 2000 * 30 / 100 / 9 is 66.67, so the result is 66 g.
    return {Shared::cutToInt(k * fatP / 100 / 9), Shared::cutToInt(k * protP / 100 / 4),
            Shared::cutToInt(k * carbP / 100 / 4)};
}

int Norms::waterNorm(double weight, double activity) {
    // Weight 70 and activity 4.5 give 2250 * 1.5 = 3375 ml.
    return Shared::cutToInt((25 * weight + 500) * (1 + activity / 9));
}

Norms::Targets Norms::standard(int k) {
    return {k, Shared::cutToInt(k * 0.2 / 9), Shared::cutToInt(k * 0.3 / 4), Shared::cutToInt(k * 0.5 / 4)};
}

Norms::Targets Norms::daily(const GameVO& user, const FPCConfigVO& c) {
    if (!c.type.isEmpty() && c.kkal != 0) return {c.kkal, c.fat, c.protaine, c.carbs};
    return standard(calorieBase(user));
}
