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
    // An argument of 0 (or an empty gender) leaves that stored field as it was.
    void userParam(double activity, int weight, int height, int age, const QString& gender);
    int weight() const;
    double activity() const;
    QList<WaterTaskVO> waterTasks() const;
    std::optional<WaterTaskVO> findWaterTaskByDate(const QString& dayKey) const;
    // The first record of that day takes the given drunk amount; with none, the record is appended.
    void updateWaterTaskByDate(const WaterTaskVO& task);
};
