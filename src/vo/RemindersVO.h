#pragma once
#include <QList>
#include <QTime>

// The reminders the user set on the settings screen; off until switched on.
struct RemindersVO {
    bool water = false;
    QList<QTime> waterTimes{QTime(10, 0), QTime(12, 0), QTime(14, 0),
                            QTime(16, 0), QTime(18, 0), QTime(20, 0)};
    bool meal = false;
    QList<QTime> mealTimes{QTime(9, 0), QTime(13, 0), QTime(19, 0)};
    // Nothing is sent from quietFrom to quietTo (across midnight when quietFrom is the later).
    QTime quietFrom{22, 0};
    QTime quietTo{8, 0};
    bool operator==(const RemindersVO&) const = default;
};
