#pragma once
#include "vo/WeightVO.h"

#include <QDate>
#include <QList>

// The history of the profile's weight: one record per day, the last change of the day wins.
namespace WeightLog {
// Records today's weight.
void record(int weight);
// One value per day of the period that ends `today`, oldest first; NaN on a day without a record.
QList<double> series(const QList<WeightVO>& log, int days, const QDate& today);
// The weight in force on `day`: the latest record on or before it; 0 with none.
int weightOn(const QList<WeightVO>& log, const QDate& day);
} // namespace WeightLog
