#pragma once
#include <QString>

// The totals of one day.
struct PFCVO {
    PFCVO() = default;
    PFCVO(double kkal, double protaine, double fat, double carbone, QString date)
        : kkal(kkal), protaine(protaine), fat(fat), carbone(carbone), date(std::move(date)) {}
    double kkal = 0;
    double protaine = 0;
    double fat = 0;
    double carbone = 0;
    QString date;
    int year = 0; // of the day key; 0 = unknown
};
