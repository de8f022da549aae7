/*
 * Reads and writes the body parameters and daily water records of the shared game record, keeping
 * no copy of its own. Each getter works on a fresh snapshot. userParam() stores a whole changed
 * record, while updateWaterTaskByDate() hands over a change to a single water record. Both water
 * paths resolve a year of 0 before they look for the day.
 */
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
// Where the day's water record is (the first, should there be more); -1 when the day has none.
qsizetype waterIndexOf(const QList<WaterTaskVO>& tasks, const QString& dayKey, int year) {
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (TextUtil::sameDay(tasks[i].date, tasks[i].year, dayKey, year)) return i;
    return -1;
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
    // Kept for the comparison after storing: the log gets a record only when the weight differs,
    // so passing 0 or the same weight logs nothing.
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
    const QList<WaterTaskVO> tasks = Shared::GameSO().waterTasks;
    const qsizetype i = waterIndexOf(tasks, dayKey, year ? year : TextUtil::yearOf(dayKey));
    return i < 0 ? std::nullopt : std::optional<WaterTaskVO>(tasks[i]);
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
        const qsizetype i = waterIndexOf(g.waterTasks, task.date, y);
        // An index equal to the list size means append; a smaller one names the record to replace.
        c.at = i < 0 ? g.waterTasks.size() : i;
        c.task = i < 0 ? task : g.waterTasks[i];
        // A record already there keeps its other fields and takes only the drunk amount.
        if (i < 0)
            c.task.year = y;
        else
            c.task.drunk = task.drunk;
    }
    Shared::GameSO(c);
}
