#include "LooksHarness.h"
#include "model/DayHistory.h"
#include "views/Navigator.h"
#include "views/StatView.h"
#include "views/items/StatPeriod.h"
#include "views/items/WeightChart.h"
#include "views/subprofile/ProfileView.h"
#include "views/ui/NumericStepper.h"

#include <QQuickItem>

namespace {
// TestEnv's clock: 05.03.2026.
const QDate TODAY(2026, 3, 5);

void storeDays(const QList<int>& daysBack, double kkal) {
    PFCTaskVO t = Shared::PFCTaskSO();
    for (int back : daysBack) {
        const QDate d = TODAY.addDays(-back);
        PFCVO p(kkal, 80, 60, 200, d.toString(QStringLiteral("dd.MM")));
        p.year = d.year();
        t.pfc.append(p);
    }
    Shared::PFCTaskSO(t);
}
void storeWeights(const QList<QPair<int, int>>& backAndKg) {
    QList<WeightVO> log;
    for (const auto& [back, kg] : backAndKg) {
        const QDate d = TODAY.addDays(-back);
        log.append(WeightVO(kg, d.toString(QStringLiteral("dd.MM")), d.year()));
    }
    Shared::WeightLogSO(log);
}
QQuickItem* named(QQuickItem* in, const QString& name, bool visibleOnly = false) {
    return LooksHarness::find(in, name, visibleOnly);
}
// The strokes drawn after the last line style of that width: a bar or a dot each.
QList<Drawing::Command> strokes(const Drawing* d, double width) {
    QList<Drawing::Command> out;
    bool on = false;
    for (const Drawing::Command& c : d->commands()) {
        if (c.op == Drawing::Command::LineStyle)
            on = std::fabs(c.a - width) < 1e-9;
        else if (on && c.op == Drawing::Command::LineTo)
            out << c;
    }
    return out;
}
int lineStyles(const Drawing* d) {
    int n = 0;
    for (const Drawing::Command& c : d->commands())
        n += c.op == Drawing::Command::LineStyle;
    return n;
}
} // namespace

// The longer periods under the statistics and the weight's history under the statistics and the
// profile: they draw what their objects computed and switch when an option is tapped.
class tst_PeriodLooks : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        Settings::setScreen(360, 640);
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    // The statistics screen in a 360 × 586 window, once the card under the charts (built after the
    // first frame) is there.
    QQuickItem* openStat(StatView*& view, const QString& card) {
        view = looks->env->norvel->navigator()->push<StatView>();
        if (!looks->openWindow(360, 586)) return nullptr;
        QQuickItem* screen = looks->load("StatView { view: subject; width: 360; height: 586 }", view);
        if (!screen || !QTest::qWaitFor([&] { return named(screen, card) != nullptr; })) return nullptr;
        return screen;
    }

    // A bar for each recorded day only, at its computed height, with the norm line at the norm's level;
    // tapping a period or a measure reads the days again.
    void periodBarsAndSwitches() {
        storeDays({0, 1, 5, 40, 80}, 1509); // the default user's norm
        StatView* view = nullptr;
        QQuickItem* screen = openStat(view, QStringLiteral("period"));
        QVERIFY(screen);
        QQuickItem* card = named(screen, QStringLiteral("period"));
        // The seven-day charts keep the screen's first view; the period card is reached by scrolling.
        QQuickItem* scroller = named(screen, QStringLiteral("scroller"));
        QVERIFY(scroller->property("contentHeight").toDouble() >=
                card->mapToItem(scroller->property("contentItem").value<QQuickItem*>(),
                                QPointF(0, card->height()))
                    .y());

        QQuickItem* plot = named(card, QStringLiteral("plot"));
        QQuickItem* bars = named(plot, QStringLiteral("bars"));
        QCOMPARE(bars->width(), plot->width());
        const Drawing* drawn = view->period()->plot();
        const double slot = plot->width() / 30, bar = view->period()->barWidth();
        QVERIFY(bar > 0 && bar < slot && bar <= StatPeriod::MAX_BAR); // a gap between neighbours
        // One bar for each recorded day (today, yesterday and five days back), at its day and height.
        QCOMPARE(lineStyles(drawn), 1);
        const QList<Drawing::Command> days = strokes(drawn, bar);
        QCOMPARE(days.size(), 3);
        const double h = plot->height();
        for (const auto& [at, back] : {std::pair{0, 5}, std::pair{1, 1}, std::pair{2, 0}}) {
            const int i = 29 - back;
            QVERIFY(std::fabs(days[at].a - (i + 0.5) * slot) < 1e-9);
            const double top = h - view->period()->levels()[i].toDouble() * h;
            QVERIFY(std::fabs(days[at].b - bar / 2 - top) < 1e-9);
        }
        QQuickItem* norm = named(plot, QStringLiteral("normLine"));
        QVERIFY(std::fabs(norm->y() + 1 - (h - view->period()->normLevel() * h)) < 1e-6);
        // On the norm, each bar's top meets the norm line.
        QVERIFY(std::fabs(days[2].b - bar / 2 - (norm->y() + 1)) < 1e-6);
        // Every recorded day is on the norm here.
        QCOMPARE(named(card, QStringLiteral("withinText"))->property("text").toString(),
                 QStringLiteral("В пределах ±10 % от нормы: 3 дня"));

        scroller->setProperty(
            "contentY",
            card->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y());
        looks->settle();
        looks->tapOn(named(named(card, QStringLiteral("periods")), QStringLiteral("chip1")));
        QCOMPARE(view->period()->days(), 90);
        QVERIFY(view->period()->barWidth() < plot->width() / 90);
        QCOMPARE(strokes(drawn, view->period()->barWidth()).size(), 5);
        looks->shot(QStringLiteral("stat-period"));
        looks->tapOn(named(named(card, QStringLiteral("measures")), QStringLiteral("chip4")));
        QCOMPARE(view->period()->measure(), QStringLiteral("water"));
        QCOMPARE(strokes(drawn, view->period()->barWidth()).size(), 0);
        QCOMPARE(named(card, QStringLiteral("averageText"))->property("text").toString(),
                 QStringLiteral("Нет записей за этот период"));
    }

    // At a phone's, a tablet's and a desktop window's size the cards and their options stay inside the
    // window's width, and the plot spans its card.
    void cardsFitTheWindow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("360 × 640") << 360 << 640;
        QTest::newRow("768 × 900") << 768 << 900;
        QTest::newRow("1280 × 800") << 1280 << 800;
    }
    void cardsFitTheWindow() {
        QFETCH(int, width);
        QFETCH(int, height);
        storeDays({0, 2, 3, 9}, 1700);
        storeWeights({{12, 70}, {3, 69}});
        auto* view = looks->env->norvel->navigator()->push<StatView>();
        QVERIFY(looks->openWindow(width, height));
        QQuickItem* screen = looks->load(QStringLiteral("StatView { view: subject; width: %1; height: %2 }")
                                             .arg(width)
                                             .arg(height)
                                             .toUtf8(),
                                         view);
        QVERIFY(screen);
        QTRY_VERIFY(named(screen, QStringLiteral("weightChart")));
        for (const char* card : {"period", "weightChart"}) {
            QQuickItem* c = named(screen, QString::fromLatin1(card));
            const QRectF r = c->mapRectToItem(screen, QRectF(0, 0, c->width(), c->height()));
            QVERIFY2(r.left() >= 0 && r.right() <= width, card);
            for (const char* row : {"periods", "measures", "weightPeriods"})
                if (QQuickItem* chips = named(c, QString::fromLatin1(row))) {
                    QVERIFY2(chips->property("childrenRect").toRectF().width() <= chips->width() + 0.5, row);
                    QVERIFY(chips->width() <= c->width());
                }
        }
        QQuickItem* plot = named(named(screen, QStringLiteral("period")), QStringLiteral("plot"));
        QVERIFY(plot->width() > width - 60);
        QQuickItem* scroller = named(screen, QStringLiteral("scroller"));
        QQuickItem* period = named(screen, QStringLiteral("period"));
        scroller->setProperty(
            "contentY",
            period->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y());
        looks->settle();
        looks->shot(QStringLiteral("stat-period-%1").arg(width));
    }

    // The weight chart: a dot for each record, the change since the period began; under the profile
    // it follows a step of the weight at once.
    void weightUnderStatisticsAndProfile() {
        storeWeights({{60, 80}, {20, 79}, {10, 78}, {2, 77}});
        StatView* stat = nullptr;
        QQuickItem* screen = openStat(stat, QStringLiteral("weightChart"));
        QVERIFY(screen);
        QQuickItem* chart = named(screen, QStringLiteral("weightChart"));
        QQuickItem* plot = named(chart, QStringLiteral("weightPlot"));
        QCOMPARE(named(plot, QStringLiteral("weightLine"))->width(), plot->width());
        const QList<Drawing::Command> dots = strokes(stat->weightChart()->plot(), WeightChart::DOT);
        QCOMPARE(dots.size(), 3);
        QCOMPARE(named(chart, QStringLiteral("changeText"))->property("text").toString(),
                 QStringLiteral("Изменение за период: −3 кг"));
        // Every dot and the whole average line lie inside the plot.
        for (const Drawing::Command& c : stat->weightChart()->plot()->commands())
            if (c.op != Drawing::Command::LineStyle)
                QVERIFY(c.a >= 0 && c.a <= plot->width() && c.b >= WeightChart::DOT / 2 - 1e-9 &&
                        c.b <= plot->height() - WeightChart::DOT / 2 + 1e-9);
        QVERIFY(std::fabs(dots.last().a - (27 + 0.5) * plot->width() / 30) < 0.02); // two days back
        QQuickItem* scroller = named(screen, QStringLiteral("scroller"));
        scroller->setProperty(
            "contentY",
            chart->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y() - 200);
        looks->settle();
        looks->shot(QStringLiteral("stat-weight"));

        auto& panel = looks->make<ProfileView>();
        panel.created();
        QQuickItem* profile = looks->load("ProfileView { view: subject; width: 360; height: 586 }", &panel);
        QVERIFY(profile);
        QQuickItem* under = named(profile, QStringLiteral("weightChart"));
        QVERIFY(under);
        panel.myWeight->setValue(74);
        panel.myWeight->updateFunction(std::nullopt);
        looks->settle();
        QCOMPARE(named(under, QStringLiteral("changeText"))->property("text").toString(),
                 QStringLiteral("Изменение за период: −6 кг"));
        // Today's dot, at the right end.
        const QList<Drawing::Command> now = strokes(panel.weightChart()->plot(), WeightChart::DOT);
        QCOMPARE(now.size(), 4); // 60 days back is outside the 30 days
        QVERIFY(std::fabs(now.last().a - 29.5 * named(under, QStringLiteral("weightPlot"))->width() / 30) <
                0.02);
    }
};

QTEST_MAIN(tst_PeriodLooks)
#include "tst_PeriodLooks.moc"
