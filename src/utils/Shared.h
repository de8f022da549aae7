#pragma once
#include "store/Records.h"
#include "utils/TextUtil.h"
#include "vo/FPCConfigVO.h"
#include "vo/FirstRunVO.h"
#include "vo/GameVO.h"
#include "vo/PFCTaskVO.h"
#include "vo/ProductVO.h"
#include "vo/RemindersVO.h"
#include "vo/WeightVO.h"

#include <QJsonValue>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

// The only code that touches stored data. Each typed accessor is a read and a write under one name;
// every read builds a fresh record, every write replaces the key and writes the store to disk at once.
class Shared {
public:
    static inline const QString BACK_DOOR_UPDATE = Records::BACK_DOOR_UPDATE;
    static inline const QString RECIPE_PATH = Records::RECIPE_PATH;

    static GameVO GameSO();
    static void GameSO(const GameVO& v);
    // One water record in the place of the one at `at` (at past the end appends it), without reading,
    // copying or comparing the others.
    struct WaterChange {
        qsizetype at = 0;
        WaterTaskVO task;
    };
    static void GameSO(const WaterChange& c);
    static PFCTaskVO PFCTaskSO();
    static void PFCTaskSO(const PFCTaskVO& v);
    // The diary's day totals alone, as PFCTaskSO().pfc gives them, without reading every entry.
    static QList<PFCVO> PFCListSO();
    // A change of a few diary rows, without reading, copying or comparing the rest: `removed` entries
    // at `at` give way to `inserted` (at past the end appends), and each of `totals` replaces the day
    // total at its index (an index past the end appends one). The record's own sums stay.
    struct DiaryChange {
        qsizetype at = 0;
        qsizetype removed = 0;
        QList<ProductVO> inserted;
        QList<std::pair<qsizetype, PFCVO>> totals;
    };
    static void PFCTaskSO(const DiaryChange& c);
    // A day's entries in stored order, as PFCTaskSO().products holds them; before the diary is in
    // memory, read from that day's rows alone.
    static QList<ProductVO> dayEntriesSO(const QString& dayKey, int year);
    // The diary's entries from the newest back, a page at a time, each as PFCTaskSO().products holds it
    // (its year placed); while the diary is not in memory, only the rows given are read.
    class DiaryPages {
    public:
        DiaryPages();
        qsizetype size() const { return m_size; }    // the entries there were when opened
        qsizetype next() const { return m_end - 1; } // the newest entry's index not given yet; -1: all given
        // Up to `count` entries, newest first, going on from the last page.
        QList<ProductVO> older(qsizetype count);

    private:
        qsizetype m_size = 0, m_end = 0;
        TextUtil::YearsBack m_years;
    };
    // Where the day totals with this day key are, in stored order (of any year).
    static QList<qsizetype> dayTotalsAt(const QString& dayKey);
    // The day's totals with their places in the diary; before the diary is in memory, read from that
    // day's rows alone.
    static QList<std::pair<qsizetype, PFCVO>> dayTotalsSO(const QString& dayKey, int year);
    // Each diary entry in stored order, as PFCTaskSO().products holds it, without holding them all
    // (twice through the rows: years are placed from the newest back); false when they could not be
    // read.
    static bool eachEntrySO(const std::function<void(const ProductVO&)>& each);
    // The diary's entry at an index, as PFCTaskSO().products holds it; none past the end.
    static std::optional<ProductVO> diaryEntryAt(qsizetype index);
    static FPCConfigVO FPCConfigSO();
    static void FPCConfigSO(const FPCConfigVO& v);
    static FirstRunVO FirstRunSO();
    static void FirstRunSO(const FirstRunVO& v);
    static bool RateSO();
    static void RateSO(bool v);
    static bool AllowVKSO();
    static void AllowVKSO(bool v);
    // The colour theme chosen on the settings screen ("theme"): "system", "light" or "dark";
    // anything else, or nothing stored, reads as "system".
    static QString ThemeSO();
    static void ThemeSO(const QString& v);
    static QList<int> FAVORITES();
    static void FAVORITES(const QList<int>& v);
    static QList<ProductVO> addProductSO();
    static void addProductSO(const QList<ProductVO>& v);
    // The weight log ("weightlog"): one record per day, oldest first.
    static QList<WeightVO> WeightLogSO();
    static void WeightLogSO(const QList<WeightVO>& v);
    static QJsonValue encode(const QList<WeightVO>& v);
    static QList<WeightVO> decodeWeightLog(const QJsonValue& v);
    // The reminder settings ("reminders"); absent or unreadable fields read as their defaults.
    static RemindersVO RemindersSO();
    static void RemindersSO(const RemindersVO& v);
    static QJsonValue encode(const RemindersVO& v);
    static RemindersVO decodeReminders(const QJsonValue& v);

    static void setData(const QString& key, const QJsonValue& value);
    static std::optional<QJsonValue> getData(const QString& key);

    // Where the two documents live: the app's data folder unless set (--data-dir, tests).
    // Setting it drops the memory images; the next access loads from there.
    static void setDataDir(const QString& dir);
    static QString dataDir();
    // Writes whatever a failed write left unsaved (at exit, and a while after the failure); true when
    // nothing is left unsaved.
    static bool flush();
    // A store could not be read this run: what the reads give is not the user's data, and nothing is
    // written until the next start.
    static bool readOnly();
    // How long after a failed write it is tried again without another change (30 s unless set).
    static void setRetryInterval(int ms);

    // One change of the system: the writes made while it lives reach the disk together or not at all
    // (both stores included), when the outermost scope ends. Reads inside see the writes made so far.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // Reals survive a round trip with their value, NaN and infinities included (JSON has neither).
    static QJsonValue real(double v);
    static double toReal(const QJsonValue& v); // absent → NaN, null → 0
    // Cutting a real to a 32-bit integer drops the fraction toward zero (NaN and infinities give 0,
    // larger values wrap as a 32-bit integer does).
    static int cutToInt(double v);

    // Record encodings, shared by the accessors, the fuzz harness and the benchmarks.
    static QJsonValue encode(const GameVO& v);
    static GameVO decodeGame(const QJsonValue& v);
    static QJsonValue encode(const PFCTaskVO& v);
    // The diary as the compact JSON text the store writes: the same bytes as the generic writer gives
    // for encode(v), without building the JSON value first.
    static QByteArray encodeText(const PFCTaskVO& v);
    static PFCTaskVO decodePFCTask(const QJsonValue& v);
    static PFCVO decodePFC(const QJsonValue& v);
    static QJsonValue encode(const ProductVO& v);
    static ProductVO decodeProduct(const QJsonValue& v);
    // An entry from its stored text: the same record decodeProduct gives for the parsed text, read
    // directly when the text is in the form this store writes.
    static ProductVO decodeProductText(const QByteArray& text);
    // The same for a day's totals and a water record.
    static PFCVO decodePFCText(const QByteArray& text);
    static WaterTaskVO decodeWater(const QJsonValue& v);
    static WaterTaskVO decodeWaterText(const QByteArray& text);
};
