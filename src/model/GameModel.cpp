#include "GameModel.h"

#include "model/WeightLog.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include <QPointer>

namespace {
QPointer<GameModel>& installed() {
    static QPointer<GameModel> model;
    return model;
}
} // namespace

void GameModel::setCurrent(GameModel* model) {
    installed() = model;
}

GameModel& GameModel::current() {
    if (GameModel* m = installed()) return *m;
    static GameModel standIn;
    return standIn;
}

void GameModel::userParam(double activity, int weight, int height, int age, const QString& gender) {
    // The profile and its weight log change together.
    const Shared::Transaction change;
    GameVO g = Shared::GameSO();
    const int before = g.myWeight;
    if (activity != 0) g.myActivity2 = activity;
    if (weight != 0) g.myWeight = weight;
    if (height != 0) g.myHeight = height;
    if (age != 0) g.myAge = age;
    if (!gender.isEmpty()) g.myGender = gender;
    Shared::GameSO(g);
    if (g.myWeight != before) WeightLog::record(g.myWeight);
}

int GameModel::weight() const {
    return Shared::GameSO().myWeight;
}
double GameModel::activity() const {
    return Shared::GameSO().myActivity2;
}
QList<WaterTaskVO> GameModel::waterTasks() const {
    return Shared::GameSO().waterTasks;
}

std::optional<WaterTaskVO> GameModel::findWaterTaskByDate(const QString& dayKey, int year) const {
    const int y = year ? year : TextUtil::yearOf(dayKey);
    for (const WaterTaskVO& w : Shared::GameSO().waterTasks)
        if (TextUtil::sameDay(w.date, w.year, dayKey, y)) return w;
    return std::nullopt;
}

std::optional<WaterTaskVO> GameModel::todayWaterTask() const {
    const TextUtil::Day t = TextUtil::today();
    return findWaterTaskByDate(t.key, t.year);
}

void GameModel::updateWaterTaskByDate(const WaterTaskVO& task) {
    const int y = task.year ? task.year : TextUtil::yearOf(task.date);
    Shared::WaterChange c;
    {
        // Read through a handle that is gone before the change, so the change copies nothing.
        const GameVO g = Shared::GameSO();
        c.at = g.waterTasks.size();
        c.task = task;
        c.task.year = y;
        for (qsizetype i = 0; i < g.waterTasks.size(); ++i) {
            if (TextUtil::sameDay(g.waterTasks[i].date, g.waterTasks[i].year, task.date, y)) {
                c.at = i;
                c.task = g.waterTasks[i];
                c.task.drunk = task.drunk;
                break;
            }
        }
    }
    Shared::GameSO(c);
}
