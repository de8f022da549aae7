#pragma once
#include "vo/WaterTaskVO.h"

#include <QList>
#include <QObject>
#include <optional>

// The user model: body parameters and per-day water records, always through the stored "game" record.
class GameModel : public QObject {
    Q_OBJECT
public:
    static inline bool VK_IS_CONNECTED = false;
    static inline bool PUSH_ENABLED = true;

    using QObject::QObject;
    // The application's model, or a stand-in when no application object exists (the model keeps no
    // state of its own, so both behave alike).
    static GameModel& current();
    // The application object installs its model here (nullptr when it goes).
    static void setCurrent(GameModel* model);
    // An argument of 0 (or an empty gender) leaves that stored field as it was.
    void userParam(double activity, int weight, int height, int age, const QString& gender);
    int weight() const;
    double activity() const;
    QList<WaterTaskVO> waterTasks() const;
    // The first record of that day (key and year; a year of 0 stands for the latest such day up to
    // today), or none.
    std::optional<WaterTaskVO> findWaterTaskByDate(const QString& dayKey, int year = 0) const;
    std::optional<WaterTaskVO> todayWaterTask() const;
    // The first record of that day takes the given drunk amount; with none, the record is appended
    // (with its year resolved when it has none).
    void updateWaterTaskByDate(const WaterTaskVO& task);
};
