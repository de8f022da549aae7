/*
 * Gathers a user's data in one plain record with usable defaults. The full constructor fills the
 * connections and water data but leaves the body parameters at their defaults, so addUserParam has
 * to follow when real ones are known.
 */
#pragma once
#include "FacebookVO.h"
#include "VkontakteVO.h"
#include "WaterTaskVO.h"

#include <QList>
#include <QString>

// The user's body parameters, social connections and water records.
struct GameVO {
    static constexpr int DEFAULT_WEIGHT = 56;
    static constexpr int DEFAULT_HEIGHT = 165;
    static constexpr int DEFAULT_CAPACITY = 250;
    static constexpr double ACTIVITY_1 = 1.1;
    static constexpr double ACTIVITY_2 = 1.375;
    static constexpr double ACTIVITY_3 = 1.55;
    static constexpr double ACTIVITY_4 = 1.725;
    static constexpr double DEFAULT_ACTIVITY = ACTIVITY_1;
    static constexpr double DEFAULT_AGE = 25;
    static inline const QString DEFAULT_MALE = QStringLiteral("male");
    static inline const QString DEFAULT_FEMALE = QStringLiteral("female");
    static inline const QString DEFAULT_GENDER = DEFAULT_FEMALE;

    GameVO() = default;
    // The records and the list are taken by value and moved in, so a caller passing temporaries
    // avoids a copy.
    GameVO(int totalValue, FacebookVO facebook, VkontakteVO vkontakte, QList<WaterTaskVO> waterTasks,
           int myWaterCapacity)
        : totalValue(totalValue), facebook(std::move(facebook)), vkontakte(std::move(vkontakte)),
          myWaterCapacity(myWaterCapacity), waterTasks(std::move(waterTasks)) {}

    // Replaces all five body values at once and checks none of them; weight and height are both
    // int, so a swap goes unnoticed.
    void addUserParam(int weight, int height, double age, const QString& gender, double activity) {
        myWeight = weight;
        myHeight = height;
        myAge = age;
        myGender = gender;
        myActivity2 = activity;
    }

    int totalValue = 0;
    FacebookVO facebook;
    VkontakteVO vkontakte;
    int myWeight = DEFAULT_WEIGHT;
    int myHeight = DEFAULT_HEIGHT;
    double myActivity2 = DEFAULT_ACTIVITY;
    double myAge = DEFAULT_AGE;
    QString myGender = DEFAULT_GENDER;
    int myWaterCapacity = DEFAULT_CAPACITY;
    QList<WaterTaskVO> waterTasks;
};
