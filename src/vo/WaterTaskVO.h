#pragma once
#include <QString>

// The water drunk on one day.
struct WaterTaskVO {
    WaterTaskVO() = default;
    WaterTaskVO(int capacity, int drunk, int maxDrunk, QString date)
        : capacity(capacity), drunk(drunk), maxDrunk(maxDrunk), date(std::move(date)) {}
    int capacity = 0;  // the portion that created the record
    int drunk = 0;
    int maxDrunk = 0;  // the norm when the record was created
    QString date;      // day key
    bool operator==(const WaterTaskVO&) const = default;
};
