#pragma once
#include "utils/TextUtil.h"

#include <QString>

// The water drunk on one day.
struct WaterTaskVO {
    WaterTaskVO() = default;
    WaterTaskVO(int capacity, int drunk, int maxDrunk, QString date)
        : capacity(capacity), drunk(drunk), maxDrunk(maxDrunk), date(std::move(date)) {}
    int capacity = 0; // the portion that created the record
    int drunk = 0;
    int maxDrunk = 0; // the norm when the record was created
    QString date;     // day key
    int year = 0;     // of the day key; 0 = unknown
    // One day's record: a year of 0 (not yet known) stands for the latest such day up to today.
    bool operator==(const WaterTaskVO& o) const {
        return capacity == o.capacity && drunk == o.drunk && maxDrunk == o.maxDrunk &&
               TextUtil::sameDay(date, year, o.date, o.year);
    }
};
