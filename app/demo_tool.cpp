// norvel-demo DIR [--dark]: fills a fresh data folder with a believable two months (a profile, 59 past days and
// today of meals and water, a weight log of those months, two favourite news items, three own
// products; the dark theme chosen with --dark), through the app's own store interface, so that screenshots show a used app whatever the storage below. The folder must be empty or
// absent.
#include "Settings.h"
#include "SkinSettings.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "model/Norms.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "vo/FirstRunVO.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {
struct Meal {
    const char* name;
    double kkal, protaine, fat, carbone; // per 100 g
    double grams;
};
// A rotating menu: each day takes a few of these, so the week's totals vary.
const Meal MENU[] = {
    {"Овсяная каша на молоке", 102, 3.2, 4.1, 14.2, 300},
    {"Яблоко", 47, 0.4, 0.4, 9.8, 180},
    {"Творог 5%", 121, 17.2, 5, 1.8, 150},
    {"Гречка отварная", 110, 4.2, 1.1, 21.3, 200},
    {"Куриная грудка отварная", 137, 29.8, 1.8, 0.5, 150},
    {"Суп овощной", 43, 1.2, 1.8, 5.6, 300},
    {"Банан", 96, 1.5, 0.5, 21, 120},
    {"Рис отварной", 116, 2.2, 0.5, 24.9, 180},
    {"Кефир 1%", 40, 3, 1, 4, 250},
    {"Хлеб ржаной", 174, 6.6, 1.2, 34.2, 60},
};
// Her own products: dishes made at home, per 100 g, with the weight she eats.
const Meal OWN[] = {
    {"Сырники бабушкины", 220, 15, 10, 20, 150},
    {"Суп из чечевицы", 95, 5.5, 2.4, 13, 350},
    {"Смузи шпинат и банан", 62, 1.6, 0.4, 13.5, 300},
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool dark = argc == 3 && QByteArray(argv[2]) == "--dark";
    if (argc != 2 && !dark) {
        std::fputs("usage: norvel-demo DIR [--dark]\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (QDir(dir).exists() && !QDir(dir).isEmpty()) {
        std::fputs("norvel-demo: the folder is not empty\n", stderr);
        return 1;
    }
    QDir().mkpath(dir);
    Trace::setSink([](const QString&) {});
    QtScheduler scheduler;
    Platform::setScheduler(&scheduler);
    Shared::setDataDir(dir);

    // Seen before: no first-run hints over the pictures.
    Shared::FirstRunSO(FirstRunVO(false, false, false, false, false));
    // Two items of the reference server's feed starred, by their feed positions.
    Shared::FAVORITES({8, 4});

    GameModel& user = GameModel::current();
    user.userParam(GameVO::ACTIVITY_2, 64, 168, 31, GameVO::DEFAULT_FEMALE);
    const int k = Norms::calorieBase(Shared::GameSO());
    const Norms::Grams g = Norms::grams(k, 20, 30, 50);
    Shared::FPCConfigSO(FPCConfigVO(FPCConfigVO::STANDART, k, g.fat, 20, g.protein, 30, g.carbs, 50));
    const int norm = Norms::waterNorm(64, GameVO::ACTIVITY_2);
    Settings::setMaxDrunk(norm);

    const double now = scheduler.now().toMSecsSinceEpoch() / 1000.0;
    const int count = int(sizeof MENU / sizeof MENU[0]);
    const int waterPerDay[] = {1500, 2250, 1750, 2500, 1250, 2000, 1000};
    const int DAYS = 60;
    QList<WeightVO> weights;
    for (int back = DAYS - 1, day = 0; back >= 0; --back, ++day) {
        const QString key = TextUtil::timeStampConverterSmall(now - double(Settings::SEC_PER_DAY) * back);
        // Every few days on the scales: from 67 kg down to the profile's 64.
        if (day % 4 == 0 || back == 0)
            weights.append(WeightVO(back == 0 ? 64 : 67 - 3 * day / DAYS, key, TextUtil::yearOf(key)));
        const int meals = back == 0 ? 4 : 6 + day % 3;
        int drunk = 0;
        const int portion = 250;
        auto drink = [&] {
            if (drunk + portion > waterPerDay[day % 7] || drunk >= norm) return false;
            drunk += portion;
            user.updateWaterTaskByDate(WaterTaskVO(portion, drunk, norm, key));
            PFCTaskVO diary = Shared::PFCTaskSO();
            diary.products.append(Diary::waterEntry(portion, key));
            Shared::PFCTaskSO(diary);
            return true;
        };
        // A glass after each meal, the rest of the day's water after the last, as a day goes.
        for (int m = 0; m < meals; ++m) {
            const Meal& x = MENU[(day * 3 + m) % count];
            const double f = x.grams / 100;
            ProductVO e(QString::fromUtf8(x.name), x.kkal * f, x.protaine * f, x.fat * f, x.carbone * f,
                        x.grams, key);
            Diary::add(e);
            drink();
        }
        while (drink()) {
        }
    }
    Shared::WeightLogSO(weights);
    // A few products of her own, as the new-product screen lists them.
    const TextUtil::Day today = TextUtil::today();
    QList<ProductVO> own;
    for (const Meal& x : OWN) {
        ProductVO p(QString::fromUtf8(x.name), x.kkal, x.protaine, x.fat, x.carbone, x.grams, today.key);
        p.year = today.year;
        own.append(p);
    }
    Shared::addProductSO(own);
    if (dark) Shared::ThemeSO(SkinSettings::THEME_DARK);
    std::printf("norvel-demo: %s filled (norm %d kcal, water %d ml)\n", qPrintable(dir), k, norm);
    return 0;
}
