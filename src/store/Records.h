#pragma once
#include "vo/FPCConfigVO.h"
#include "vo/FirstRunVO.h"
#include "vo/GameVO.h"
#include "vo/PFCTaskVO.h"
#include "vo/ProductVO.h"
#include "vo/RemindersVO.h"
#include "vo/WeightVO.h"

#include <QJsonObject>
#include <QJsonValue>

// The stored records as JSON values, read by the rules of their layouts: what the store's interface
// and a backup agree on.
namespace Records {
// The two loose values of the main store, reached through setData and getData.
inline const QString BACK_DOOR_UPDATE = QStringLiteral("update");
inline const QString RECIPE_PATH = QStringLiteral("recipspath");

// Reals survive a round trip with their value, NaN and infinities included (JSON has neither).
QJsonValue real(double v);
double toReal(const QJsonValue& v); // absent → NaN, null → 0
// Cutting a real to a 32-bit integer drops the fraction toward zero (NaN and infinities give 0,
// larger values wrap as a 32-bit integer does).
int cutToInt(double v);

QJsonValue encode(const GameVO& v);
GameVO decodeGame(const QJsonValue& v);
WaterTaskVO decodeWater(const QJsonValue& v);
QJsonValue encode(const WaterTaskVO& v);
QJsonValue encode(const PFCTaskVO& v);
PFCTaskVO decodePFCTask(const QJsonValue& v);
PFCVO decodePFC(const QJsonValue& v);
QJsonValue encode(const PFCVO& v);
QJsonValue encode(const ProductVO& v);
ProductVO decodeProduct(const QJsonValue& v);
QJsonObject encode(const FPCConfigVO& v);
QJsonObject encode(const FirstRunVO& v);
QJsonValue encode(const QList<WeightVO>& v);
QList<WeightVO> decodeWeightLog(const QJsonValue& v);
QJsonValue encode(const RemindersVO& v);
RemindersVO decodeReminders(const QJsonValue& v);
// The stored colour theme: "light" or "dark" as written, anything else "system".
QString theme(const QJsonValue& v);

// Field readers. Field names are Latin-1 literals: a read of ten years of diary looks them up a
// quarter million times.
bool given(const QJsonObject& o, const char* name); // present and not null
double realField(const QJsonObject& o, const char* k);
int intField(const QJsonObject& o, const char* k);
QString textField(const QJsonObject& o, const char* k);
bool flagField(const QJsonObject& o, const char* k);
// The largest year a record may carry.
constexpr int MAX_YEAR = 9999;
} // namespace Records
