#pragma once
#include <QString>

// The body weight on one day, as the profile last stored it that day.
struct WeightVO {
    WeightVO() = default;
    WeightVO(int weight, QString date, int year) : weight(weight), date(std::move(date)), year(year) {}
    int weight = 0; // kg
    QString date;   // day key
    int year = 0;   // of the day key
    bool operator==(const WeightVO&) const = default;
};
