// Three years of history whose day keys repeat: only today's records count as today's, on every
// screen, whether the records carry their year or come from an older file without it.
#include "TestEnv.h"

#include "model/Diary.h"
#include "model/GameModel.h"
#include "views/CreateNewProductView.h"
#include "views/MyRationView.h"
#include "views/Navigator.h"
#include "views/ScreenTable.h"
#include "views/StatView.h"
#include "views/items/PFCWidget.h"
#include "views/items/StatItem.h"
#include "views/render/ProductAddItem.h"
#include "views/render/RationHeader.h"
#include "views/render/RowList.h"
#include "views/subprofile/EditProductView.h"
#include "views/subprofile/WaterView.h"
#include "views/ui/NumericStepper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
const QDateTime TODAY(QDate(2028, 3, 1), QTime(12, 0)); // the day after a 29 February

struct Day {
    const char* name;
    double kkal;
    const char* key;
    int year;
    int drunk; // 0: no water record that day
};
// In time order, as the app appends them.
const Day HISTORY[] = {
    {"Каша", 100, "01.03", 2026, 1000}, {"Оливье", 50, "31.12", 2026, 500},
    {"Салат", 20, "01.01", 2027, 0},    {"Суп", 200, "01.03", 2027, 1500},
    {"Блины", 70, "29.02", 2028, 700},  {"Сырники", 300, "01.03", 2028, 0},
};

// The history written to the main store's document, with or without the year fields.
void writeHistory(TestEnv& env, bool withYears) {
    PFCTaskVO diary({}, {});
    GameVO game = Shared::GameSO();
    for (const Day& d : HISTORY) {
        ProductVO e(QString::fromUtf8(d.name), d.kkal, 1, 1, 1, 100, QString::fromUtf8(d.key));
        PFCVO total(d.kkal, 1, 1, 1, e.date);
        WaterTaskVO water(250, d.drunk, 1800, e.date);
        if (withYears) e.year = total.year = water.year = d.year;
        diary.products.append(e);
        diary.pfc.append(total);
        if (d.drunk) game.waterTasks.append(water);
    }
    const QJsonObject doc{{"pfctask", Shared::encode(diary)}, {"game", Shared::encode(game)}};
    QFile f(env.dataDir() + QStringLiteral("/norvel.json"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(doc).toJson(QJsonDocument::Compact));
    f.close();
    env.reopenStores();
}

QStringList rationRows(const MyRationView* v) {
    QStringList out;
    for (int i = 0; i < v->onProducts()->count(); ++i) {
        QObject* r = v->onProducts()->at(i);
        if (auto* h = qobject_cast<RationHeader*>(r))
            out << QStringLiteral("# %1 %2 %3").arg(h->text(), h->kkalText(), h->yearText()).trimmed();
        else
            out << qobject_cast<ProductAddItem*>(r)->name();
    }
    return out;
}
} // namespace

class tst_YearHistory : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Settings::needUpdateKkal = false;
        Settings::needUpdateWater = false;
        Settings::setScreen(360, 640);
    }

    void history_data() {
        QTest::addColumn<bool>("withYears");
        QTest::newRow("older file, years inferred") << false;
        QTest::newRow("years stored") << true;
    }

    void history() {
        QFETCH(bool, withYears);
        TestEnv env(TODAY);
        writeHistory(env, withYears);

        QList<int> years, totalYears, waterYears;
        for (const ProductVO& p : Shared::PFCTaskSO().products)
            years << p.year;
        for (const PFCVO& p : Shared::PFCTaskSO().pfc)
            totalYears << p.year;
        for (const WaterTaskVO& w : Shared::GameSO().waterTasks)
            waterYears << w.year;
        QCOMPARE(years, QList<int>({2026, 2026, 2027, 2027, 2028, 2028}));
        QCOMPARE(totalYears, years);
        QCOMPARE(waterYears, QList<int>({2026, 2026, 2027, 2028}));

        // Tracker: only today's entry; last year's 1 March water is not today's.
        {
            PFCWidget w;
            w.created();
            env.clock.advance(5000);
            QCOMPARE(w.kDL.text(), QStringLiteral("300 "));
            QCOMPARE(w.wDL.text(), QStringLiteral("0 "));
        }
        QCOMPARE(Diary::todayKkal(), 300);

        // Ration list: one "Сегодня" group; the other 1 March groups carry their year.
        auto* ration = env.norvel->navigator()->push<MyRationView>();
        QCOMPARE(rationRows(ration),
                 QStringList({"# Сегодня: 300 ккал", "Сырники", "# 29 Февраля: 70 ккал", "Блины",
                              "# 1 Марта: 200 ккал 2027", "Суп", "# 1 Января: 20 ккал 2027", "Салат",
                              "# 31 Декабря: 50 ккал 2026", "Оливье", "# 1 Марта: 100 ккал 2026", "Каша"}));

        // The edit screen names the day of the entry it shows.
        const QList<ProductVO> stored = Shared::PFCTaskSO().products;
        QCOMPARE(EditProductView(stored[5], 5).dateText(), QStringLiteral("Сегодня"));
        QCOMPARE(EditProductView(stored[3], 3).dateText(), QStringLiteral("1 Марта"));

        // Water: today's first portion makes today's record; last year's stays as it was.
        Settings::setMaxDrunk(1800);
        auto* water = env.norvel->navigator()->push<WaterView>();
        QCOMPARE(water->drunk(), 0);
        water->addHandler();
        const QList<WaterTaskVO> tasks = Shared::GameSO().waterTasks;
        QCOMPARE(tasks.size(), 5);
        QCOMPARE(tasks[2].drunk, 1500);
        QCOMPARE(tasks.last().drunk, 250);
        QCOMPARE(tasks.last().year, 2028);
        QCOMPARE(tasks.last().date, QStringLiteral("01.03"));

        // More food today grows today's total only.
        ProductVO more(QStringLiteral("Чай"), 10, 0, 0, 0, 200, QStringLiteral("01.03"));
        more.year = 2028;
        Diary::add(more);
        const QList<PFCVO> pfc = Shared::PFCTaskSO().pfc;
        QCOMPARE(pfc.size(), 6);
        QCOMPARE(pfc[0].kkal, 100.0);
        QCOMPARE(pfc[3].kkal, 200.0);
        QCOMPARE(pfc[5].kkal, 310.0);

        // Statistics: the six recorded days in stored order, then the day after today.
        auto* stat = qobject_cast<StatView*>(ScreenTable::push(Settings::STAT_VIEW));
        QVERIFY(stat);
        QCOMPARE(stat->statItem()->gr0()->dates(),
                 QStringList({"01.03", "31.12", "01.01", "01.03", "29.02", "01.03", "02.03"}));
        QCOMPARE(stat->statItem()->gr0()->ballY().value(5).toDouble(), 84 - 310 * 76.0 / 1509);
        QCOMPARE(stat->statItem()->gr1()->dates(),
                 QStringList({"01.03", "31.12", "01.03", "29.02", "01.03", "02.03", "03.03"}));
        QCOMPARE(stat->statItem()->gr1()->ballY().value(4).toDouble(), 84 - 250 * 76.0 / 1800);
    }

    // Deleting last year's entry takes it off last year's total, not today's of the same key.
    void deletingAnOldEntryTakesFromItsOwnYear() {
        TestEnv env(TODAY);
        writeHistory(env, false);
        auto* ration = env.norvel->navigator()->push<MyRationView>();
        auto* header = qobject_cast<RationHeader*>(ration->onProducts()->at(4)); // made before the delete
        QCOMPARE(header->kkalText(), QStringLiteral("200 ккал"));
        auto* soup = qobject_cast<ProductAddItem*>(ration->onProducts()->at(5));
        QCOMPARE(soup->name(), QStringLiteral("Суп"));
        soup->clickDelete();
        const QList<PFCVO> pfc = Shared::PFCTaskSO().pfc;
        QCOMPARE(pfc[3].kkal, 0.0);
        QCOMPARE(pfc[5].kkal, 300.0);
        QCOMPARE(pfc[0].kkal, 100.0);
        QCOMPARE(qobject_cast<RationHeader*>(ration->onProducts()->at(4))->kkalText(),
                 QStringLiteral("0 ккал"));
        QCOMPARE(qobject_cast<RationHeader*>(ration->onProducts()->at(0))->kkalText(),
                 QStringLiteral("300 ккал"));
    }

    // 31 December 23:59:30 → 1 January: the new year's first day starts empty, even where a record of
    // an earlier 1 January exists, and a water screen left open across midnight starts the new day.
    void changeOfYearAtMidnight() {
        TestEnv env(QDateTime(QDate(2027, 12, 31), QTime(23, 59, 30)));
        ProductVO old(QStringLiteral("Салат"), 20, 1, 1, 1, 100, QStringLiteral("01.01"));
        old.year = 2027;
        Diary::add(old);
        GameModel& gm = *env.norvel->gameModel();
        WaterTaskVO oldWater(250, 900, 1800, QStringLiteral("01.01"));
        oldWater.year = 2027;
        gm.updateWaterTaskByDate(oldWater);

        Settings::setMaxDrunk(1800);
        auto* water = env.norvel->navigator()->push<WaterView>();
        CreateNewProductView form;
        CreateNewProductView* food = &form;
        food->myKKal()->setValue(500);
        food->addKkalHandler();
        water->myWater()->setValue(300);
        water->addHandler();
        QCOMPARE(Diary::todayKkal(), 500);
        QCOMPARE(gm.todayWaterTask()->drunk, 300);

        env.clock.advance(60 * 1000);
        QCOMPARE(TextUtil::today().key, QStringLiteral("01.01"));
        QCOMPARE(Diary::todayKkal(), 0);
        QVERIFY(!gm.todayWaterTask());
        food->myKKal()->setValue(40);
        food->addKkalHandler();
        water->addHandler();
        QCOMPARE(water->drunk(), 300);
        QCOMPARE(Diary::todayKkal(), 40);
        QCOMPARE(gm.todayWaterTask()->drunk, 300);

        const QList<PFCVO> pfc = Shared::PFCTaskSO().pfc;
        QCOMPARE(pfc.size(), 3);
        QCOMPARE(pfc[0].kkal, 20.0); // 01.01.2027 untouched
        QCOMPARE(pfc[1].date, QStringLiteral("31.12"));
        QCOMPARE(pfc[1].kkal, 500.0);
        QCOMPARE(pfc[2].date, QStringLiteral("01.01"));
        QCOMPARE(pfc[2].year, 2028);
        QCOMPARE(pfc[2].kkal, 40.0);
        QCOMPARE(gm.findWaterTaskByDate(QStringLiteral("01.01"), 2027)->drunk, 900);
        QCOMPARE(gm.findWaterTaskByDate(QStringLiteral("31.12"), 2027)->drunk, 300);

        // Read back as a new run would: the years were stored, the days stay apart.
        env.reopenStores();
        QCOMPARE(Diary::todayKkal(), 40);
        QCOMPARE(Shared::PFCTaskSO().pfc[0].year, 2027);
        auto* ration = env.norvel->navigator()->push<MyRationView>();
        QCOMPARE(rationRows(ration).first(), QStringLiteral("# Сегодня: 40 ккал"));
    }
};

QTEST_GUILESS_MAIN(tst_YearHistory)
#include "tst_YearHistory.moc"
