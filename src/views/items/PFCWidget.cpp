/*
 * Fills the progress panel from the user's record, the norms, today's diary and today's water.
 * created() runs pfckkal(), which sets the captions, draws the background rings and then runs both
 * updates. Later refresh() repeats only the updates whose flags in Settings are set. Both entry
 * points catch exceptions and write them to the trace, while the update methods themselves let
 * them through.
 */
#include "PFCWidget.h"

#include "Norvel.h"
#include "Settings.h"
#include "animation/PFCChartAnimation.h"
#include "model/Diary.h"
#include "model/GameModel.h"
#include "model/Norms.h"
#include "platform/Trace.h"
#include "utils/Drawing.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/Navigator.h"
#include "views/subprofile/AddProductView.h"
#include "views/subprofile/WaterView.h"

#include <exception>

namespace {
const QString KKAL_UNIT = QStringLiteral("ккал");
const QString GRAM_UNIT = QStringLiteral("г");
const QString WATER_UNIT = QStringLiteral("мл");

// Gets the text by rethrowing the exception and catching it by type. The pointer must not be null;
// both callers pass the exception they are handling.
QString what(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}
} // namespace

PFCWidget::PFCWidget(QObject* parent)
    : QObject(parent), readGame([] { return Shared::GameSO(); }),
      readConfig([] { return Shared::FPCConfigSO(); }), readDiary([] {
          // Only today's entries count here: years of history are not read for them.
          const TextUtil::Day t = TextUtil::today();
          return PFCTaskVO({}, Shared::dayEntriesSO(t.key, t.year));
      }),
      m_kkalProgress(new Drawing(this)), m_waterProgress(new Drawing(this)),
      m_kkalBackground(new Drawing(this)), m_waterBackground(new Drawing(this)) {
    // The labels are members and children at once. Members are destroyed before the QObject base,
    // and each then leaves its parent's list, so none is deleted twice.
    for (TextLabel* l : {&kNL, &fNL, &pNL, &cNL, &wNL, &kDL, &fDL, &pDL, &cDL, &wDL})
        l->setParent(this);
}

void PFCWidget::created() {
    try {
        pfckkal();
    } catch (...) {
        Trace::line(QStringLiteral("PFCWidget draw error ") + what(std::current_exception()));
    }
}

void PFCWidget::pfckkal() {
    // The captions are past-tense verbs, which in Russian differ by gender.
    const bool male = readGame().myGender == GameVO::DEFAULT_MALE;
    m_waterLabel = male ? QStringLiteral("+ Выпил") : QStringLiteral("+ Выпила");
    m_forkLabel = male ? QStringLiteral("+ Съел") : QStringLiteral("+ Съела");
    emit captionsChanged();
    // A value of 100 out of 100 makes the background a full ring.
    PFCChartAnimation(m_kkalBackground, KKAL_BACKGROUND_COLOR, 100, 100, false, 200);
    PFCChartAnimation(m_waterBackground, WATER_BACKGROUND_COLOR, 100, 100, false, 600);
    updateKkal(false);
    updateWater(false);
}

void PFCWidget::updateKkal(bool redraw) {
    const GameVO user = readGame();
    const Norms::Targets t = Norms::daily(user, readConfig());
    m_kkal = t.kkal;
    m_fat = t.fat;
    m_proteins = t.protein;
    m_carbs = t.carbs;
    // Sent after all four targets are set, so a listener never reads a mix of old and new ones.
    emit targetsChanged();
    TextAnimation(m_kkal, &kNL, KKAL_UNIT);
    TextAnimation(m_fat, &fNL, GRAM_UNIT);
    TextAnimation(m_proteins, &pNL, GRAM_UNIT);
    TextAnimation(m_carbs, &cNL, GRAM_UNIT);

    const Diary::Sums s = Diary::todaySums(readDiary());
    TextAnimation(s.kkal, &kDL);
    TextAnimation(s.fat, &fDL);
    TextAnimation(s.protaine, &pDL);
    TextAnimation(s.carbone, &cDL);
    PFCChartAnimation(m_kkalProgress, Settings::FPC_WIDGET_COLOR, m_kkal, s.kkal, redraw, 200);
}

void PFCWidget::updateWater(bool redraw) {
    const GameVO user = readGame();
    const int norm = Norms::waterNorm(user.myWeight, user.myActivity2);
    // Stored for other screens as well: the statistics screen takes its water scale from
    // Settings::maxDrunk().
    Settings::setMaxDrunk(norm);
    const auto today = GameModel::current().todayWaterTask();
    // A day without a water record counts as 0 drunk.
    const int drunk = today ? today->drunk : 0;
    TextAnimation(drunk, &wDL);
    TextAnimation(norm, &wNL, WATER_UNIT);
    PFCChartAnimation(m_waterProgress, Settings::WATER_WIDGET_COLOR, norm, drunk, redraw, 400);
}

void PFCWidget::refresh() {
    // A flag is cleared only once its update went through; a failure leaves the rest for next time.
    try {
        // One try covers both updates: if the water update throws, the calorie update is skipped
        // too and both flags keep their values for the next call.
        if (Settings::needUpdateWater) {
            updateWater(true);
            Settings::needUpdateWater = false;
        }
        if (Settings::needUpdateKkal) {
            updateKkal(true);
            Settings::needUpdateKkal = false;
        }
    } catch (...) {
        Trace::line(QStringLiteral("PFCWidget refresh error ") + what(std::current_exception()));
    }
}

void PFCWidget::openWater() {
    Norvel* n = Norvel::Instance();
    n->navigator()->push<WaterView>();
    n->analytic(QStringLiteral("layout"), QStringLiteral("water"));
}

void PFCWidget::openAddEaten() {
    Norvel* n = Norvel::Instance();
    n->navigator()->push<AddProductView>();
    n->analytic(QStringLiteral("layout"), QStringLiteral("eating"));
}
