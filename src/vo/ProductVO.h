#pragma once
#include "utils/TextUtil.h"

#include <QString>
#include <cmath>

struct ProductVO {
    ProductVO() = default;
    ProductVO(QString name, double kkal, double protaine, double fat, double carbone, double weight,
              QString date)
        : name(std::move(name)), kkal(kkal), protaine(protaine), fat(fat), carbone(carbone), weight(weight),
          date(std::move(date)) {}
    QString name;
    double kkal = 0;
    double protaine = 0;
    double fat = 0;
    double carbone = 0;
    double weight = 0;
    QString date;
    int year = 0; // of the day key; 0 = unknown (records of older files until their year is inferred)

    // Field-wise identity; NaN equals NaN here so a stored entry can be found again.
    bool sameAs(const ProductVO& o) const {
        auto eq = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return name == o.name && eq(kkal, o.kkal) && eq(protaine, o.protaine) && eq(fat, o.fat) &&
               eq(carbone, o.carbone) && eq(weight, o.weight) &&
               TextUtil::sameDay(date, year, o.date, o.year);
    }
};
