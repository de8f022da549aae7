#include "LooksHarness.h"
#include "views/Navigator.h"
#include "views/StatView.h"
#include "views/items/StatItem.h"

namespace {
QQuickItem* named(QQuickItem* in, const QString& name) {
    return LooksHarness::find(in, name, false);
}

// A height of the curve's drawing as the painter puts it on its item.
double drawnY(const QQuickItem* painter, double y) {
    return y * painter->property("yScale").toDouble() + painter->property("yShift").toDouble();
}

QRectF sceneRect(QQuickItem* i) {
    return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
}

// Every height the curve's drawing passes through or bends toward (its pieces lie inside these), in
// the scene.
QList<QPointF> curveInScene(QQuickItem* painter, const Drawing* d) {
    QList<QPointF> out;
    for (const auto& c : d->commands()) {
        if (c.op == Drawing::Command::LineStyle) continue;
        out << painter->mapToScene(QPointF(c.a + d->x(), drawnY(painter, c.b) + d->y()));
        if (c.op == Drawing::Command::CurveTo)
            out << painter->mapToScene(QPointF(c.c + d->x(), drawnY(painter, c.d) + d->y()));
    }
    return out;
}

// The screen at 360 × 640 under the header, its offsets all 0.5, settled.
bool openPhone(LooksHarness& looks, StatView*& view, QQuickItem*& screen) {
    Settings::setScreen(360, 640);
    StatView::random = [] { return 0.5; };
    view = looks.env->norvel->navigator()->push<StatView>();
    if (!looks.openWindow(360, 586)) return false;
    screen = looks.load("StatView { view: subject; width: 360; height: 586 }", view);
    looks.settle();
    return screen != nullptr;
}

// One chart's store: recorded calorie days and water days against norms of 1800.
void storeWeek(const QList<double>& kkal, const QList<int>& water) {
    Settings::setMaxDrunk(1800);
    Shared::FPCConfigSO(FPCConfigVO(FPCConfigVO::MANUAL, 1800, 40, 20, 135, 30, 225, 50));
    PFCTaskVO t = Shared::PFCTaskSO();
    GameVO g = Shared::GameSO();
    for (int i = 0; i < std::max(kkal.size(), water.size()); ++i) {
        const QString day = QStringLiteral("%1.02").arg(10 + i);
        if (i < kkal.size()) t.pfc.append(PFCVO(kkal[i], 0, 0, 0, day));
        if (i < water.size()) g.waterTasks.append(WaterTaskVO(250, water[i], 1800, day));
    }
    Shared::PFCTaskSO(t);
    Shared::GameSO(g);
}
} // namespace

// The statistics look only places what the screen computed: columns, markers on the curve, texts.
class tst_StatViewLook : public QObject {
    Q_OBJECT
private slots:
    void placesTheComputedParts() {
        auto looks = std::make_unique<LooksHarness>();
        TestEnv& env = *looks->env;
        Settings::setScreen(360, 640);
        PFCTaskVO t = Shared::PFCTaskSO();
        t.pfc.append(PFCVO(1200, 0, 0, 0, QStringLiteral("04.03")));
        t.pfc.append(PFCVO(2100, 0, 0, 0, QStringLiteral("05.03")));
        Shared::PFCTaskSO(t);
        GameVO g = Shared::GameSO();
        g.waterTasks.append(WaterTaskVO(250, 2600, 1800, QStringLiteral("05.03")));
        Shared::GameSO(g);
        StatView::random = [] { return 0.5; };
        auto* view = env.norvel->navigator()->push<StatView>();

        QVERIFY(looks->openWindow(360, 586));
        QQuickItem* screen = looks->load("StatView { view: subject; width: 360; height: 586 }", view);
        QVERIFY(screen);

        for (const char* name : {"gr0", "gr1"}) {
            const StatGroup* model =
                name == QLatin1String("gr0") ? view->statItem()->gr0() : view->statItem()->gr1();
            QQuickItem* group = named(screen, QString::fromLatin1(name));
            QVERIFY(group);
            QVERIFY(group->y() + group->height() <=
                    586); // both charts fit a 360 × 640 phone under the header
            const QQuickItem* curve = named(group, QStringLiteral("pathHolder"));
            QVERIFY(curve);
            const auto& commands = model->pathHolder()->commands();
            for (int i = 0; i < 7; ++i) {
                QQuickItem* line = named(group, QStringLiteral("line%1").arg(i));
                QVERIFY(line);
                QCOMPARE(line->x(), model->lineX()[i].toDouble());
                QQuickItem* ball = named(line, QStringLiteral("ball"));
                QCOMPARE(named(line, QStringLiteral("date"))->property("text").toString(), model->dates()[i]);
                // The marker's centre sits on the curve's point for that day as the painter draws it (up
                // to the random offset, in chart units, drawn unitPx pixels each).
                const QPointF centre = ball->mapToScene(QPointF(ball->width() / 2, ball->height() / 2));
                double cx = 0, cy = 0;
                for (const auto& c : commands) {
                    const double x = c.op == Drawing::Command::MoveTo ? c.a : c.c;
                    if (c.op != Drawing::Command::LineStyle && std::fabs(x - 49.0 * i) < 1e-4) {
                        cx = x;
                        cy = c.op == Drawing::Command::MoveTo ? c.b : c.d;
                    }
                }
                const QPointF onCurve =
                    curve->mapToScene(QPointF(cx + model->pathHolder()->x(), drawnY(curve, cy)));
                QVERIFY2(std::fabs(onCurve.x() - centre.x()) < 1e-3 &&
                             std::fabs(onCurve.y() - 0.5 * model->unitPx() - centre.y()) < 1e-3,
                         qPrintable(QStringLiteral("%1 column %2").arg(QLatin1String(name)).arg(i)));
            }
            QCOMPARE(named(group, QStringLiteral("max"))->property("text").toString(), model->maxText());
            QCOMPARE(named(group, QStringLiteral("medium"))->property("text").toString(),
                     model->mediumText());
            QQuickItem* goal = named(group, QStringLiteral("goal"));
            QCOMPARE(goal->x(), 42.0);
            QCOMPARE(named(goal, QStringLiteral("line"))->width(), 6.0 * 49);
        }
        StatView::random = nullptr;
        LOOKS_CLOSE_CLEAN(looks);
    }

    // Days far over the norm, up to what the screens let a day reach (the edit screen takes 20000 kcal
    // an entry, a day holds several): each marker whole inside its card, under the title, on its curve,
    // and the curve inside the card too.
    void everyDayIsDrawnOnItsCurveInsideItsCard_data() {
        QTest::addColumn<QList<double>>("kkal");
        QTest::addColumn<QList<int>>("water");
        QTest::newRow("6436 kcal") << QList<double>{2100, 6436, 1500} << QList<int>{1800, 1500};
        QTest::newRow("16436 kcal") << QList<double>{16436, 1800} << QList<int>{1800};
        QTest::newRow("a week of 20000 kcal entries")
            << QList<double>{20000, 40000, 100000, 500, 0, 20000, 1800} << QList<int>{9000, 0, 2600};
        QTest::newRow("one day, the rest to come") << QList<double>{200000} << QList<int>{50000};
    }
    void everyDayIsDrawnOnItsCurveInsideItsCard() {
        QFETCH(QList<double>, kkal);
        QFETCH(QList<int>, water);
        auto looks = std::make_unique<LooksHarness>();
        storeWeek(kkal, water);
        StatView* view = nullptr;
        QQuickItem* screen = nullptr;
        QVERIFY(openPhone(*looks, view, screen));
        for (const char* name : {"gr0", "gr1"}) {
            const StatGroup* model =
                name == QLatin1String("gr0") ? view->statItem()->gr0() : view->statItem()->gr1();
            QQuickItem* group = named(screen, QString::fromLatin1(name));
            const QRectF card = sceneRect(named(group, QStringLiteral("card")));
            const double titleBottom = card.top() + 8 + 20;
            QQuickItem* painter = named(group, QStringLiteral("pathHolder"));
            const QList<QPointF> curve = curveInScene(painter, model->pathHolder());
            for (const QPointF& p : curve)
                QVERIFY2(
                    p.y() >= titleBottom - 1e-6,
                    qPrintable(
                        QStringLiteral("%1: the curve reaches %2 above the title").arg(name).arg(p.y())));
            for (int i = 0; i < 7; ++i) {
                QQuickItem* ball =
                    named(named(group, QStringLiteral("line%1").arg(i)), QStringLiteral("ball"));
                const QRectF r = sceneRect(ball);
                const QString where = QStringLiteral("%1 column %2 at %3").arg(name).arg(i).arg(r.top());
                QVERIFY2(card.contains(r) && r.top() >= titleBottom, qPrintable(where));
                // On its curve: some point of the drawing at the column's x and the marker's height.
                bool on = false;
                for (const QPointF& p : curve)
                    on = on || (std::fabs(p.x() - r.center().x()) < 1e-3 &&
                                std::fabs(p.y() - 0.5 * model->unitPx() - r.center().y()) < 1e-3);
                QVERIFY2(on, qPrintable(where));
            }
        }
        StatView::random = nullptr;
        LOOKS_CLOSE_CLEAN(looks);
    }

    // An ordinary week, every day up to the norm: the norm's line is near the top of the card (a day at
    // the norm and the curve's bend over it are the highest), under its title and label, so the week
    // fills the card instead of its lower half.
    void anOrdinaryWeekFillsTheCard_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("360 × 640") << 360 << 586;
        QTest::newRow("768 × 900") << 768 << 846;
        QTest::newRow("1280 × 800") << 1280 << 746;
    }
    void anOrdinaryWeekFillsTheCard() {
        QFETCH(int, width);
        QFETCH(int, height);
        auto looks = std::make_unique<LooksHarness>();
        TestEnv& env = *looks->env;
        Settings::setScreen(width, height + 54);
        storeWeek({1500, 1750, 1200, 1650, 1800, 1400, 1600}, {1200, 1500, 1800, 900, 1700, 1300, 1000});
        auto* view = env.norvel->navigator()->push<StatView>();
        QVERIFY(looks->openWindow(width, height));
        QQuickItem* screen = looks->load(QStringLiteral("StatView { view: subject; width: %1; height: %2 }")
                                             .arg(width)
                                             .arg(height)
                                             .toUtf8(),
                                         view);
        QVERIFY(screen);
        looks->settle();
        for (const char* name : {"gr0", "gr1"}) {
            QQuickItem* group = named(screen, QString::fromLatin1(name));
            const QRectF card = sceneRect(named(group, QStringLiteral("card")));
            const QRectF norm =
                sceneRect(named(named(group, QStringLiteral("goal")), QStringLiteral("line")));
            const QRectF zero = sceneRect(named(group, QStringLiteral("zeroLine")));
            const QRectF label = sceneRect(named(group, QStringLiteral("max")));
            QVERIFY2(norm.top() - card.top() < 0.3 * card.height(),
                     qPrintable(QStringLiteral("%1: the norm at %2 px in a card of %3 px")
                                    .arg(name)
                                    .arg(norm.top() - card.top())
                                    .arg(card.height())));
            QVERIFY(label.top() >= card.top() + 28); // under the title
            // The week spans most of the card: from the norm down to the zero line.
            QVERIFY(zero.top() - norm.top() > 0.6 * card.height());
        }
        looks->shot(QStringLiteral("stat-fill-%1").arg(width));
        LOOKS_CLOSE_CLEAN(looks);
    }

    // The window grows from a phone's size to a tablet's: the columns, the norm's bar and the curve
    // spread over the new width, and the curve still passes through every marker.
    void theChartsFollowTheWindowsWidth() {
        auto looks = std::make_unique<LooksHarness>();
        storeWeek({1500, 2600, 1200}, {1200, 1500});
        StatView* view = nullptr;
        QQuickItem* screen = nullptr;
        QVERIFY(openPhone(*looks, view, screen));
        const QList<QVariant> before = view->statItem()->gr0()->ballY();
        int offsets = 0;
        StatView::random = [&offsets] {
            ++offsets;
            return 0.5;
        };
        looks->window()->resize(768, 846);
        screen->setSize(QSizeF(768, 846));
        looks->settle();
        const int s = 768 / 7 - 2; // 107
        QCOMPARE(view->step(), s);
        QCOMPARE(offsets, 0); // the same curves, laid out anew
        for (const char* name : {"gr0", "gr1"}) {
            const StatGroup* model =
                name == QLatin1String("gr0") ? view->statItem()->gr0() : view->statItem()->gr1();
            QQuickItem* group = named(screen, QString::fromLatin1(name));
            QCOMPARE(named(group, QStringLiteral("card"))->width(), 768.0 - 12);
            QCOMPARE(sceneRect(named(group, QStringLiteral("line6"))).x(), 42.0 + 6 * s);
            QCOMPARE(named(named(group, QStringLiteral("goal")), QStringLiteral("line"))->width(), 6.0 * s);
            double right = 0;
            for (const QPointF& p :
                 curveInScene(named(group, QStringLiteral("pathHolder")), model->pathHolder()))
                if (std::isfinite(p.x()))
                    right = std::max(right, p.x());            // a fit's control can lie at infinity
            QVERIFY(std::fabs(right - (42.0 + 6 * s)) < 1e-3); // the curve ends at the last column
        }
        QCOMPARE(view->statItem()->gr0()->ballY(), before);
        StatView::random = nullptr;
        LOOKS_CLOSE_CLEAN(looks);
    }

    // The date labels show the stored day keys, which come from the store (and from imported files):
    // outside text, shown as written.
    void dateLabelsShowTheStoredKeyAsWritten() {
        auto looks = std::make_unique<LooksHarness>();
        TestEnv& env = *looks->env;
        Settings::setScreen(360, 640);
        const QString key = QStringLiteral("<b>0</b><br>4.03");
        PFCTaskVO t = Shared::PFCTaskSO();
        t.pfc.append(PFCVO(1200, 0, 0, 0, key));
        Shared::PFCTaskSO(t);
        GameVO g = Shared::GameSO();
        g.waterTasks.append(WaterTaskVO(250, 900, 1800, key));
        Shared::GameSO(g);
        auto* view = env.norvel->navigator()->push<StatView>();
        QVERIFY(looks->openWindow(360, 586));
        QQuickItem* screen = looks->load("StatView { view: subject; width: 360; height: 586 }", view);
        QVERIFY(screen);
        for (const char* name : {"gr0", "gr1"}) {
            QQuickItem* date = named(named(named(screen, QString::fromLatin1(name)), QStringLiteral("line0")),
                                     QStringLiteral("date"));
            QVERIFY(date);
            QCOMPARE(date->property("text").toString(), key);
            QCOMPARE(date->property("lineCount").toInt(), 1);
        }
        LOOKS_CLOSE_CLEAN(looks);
    }

    // Days far over the norm, zero days and a curve that overshoots: everything stays in its card, the
    // curve never below the zero line, the labels inside; the cards share the screen's height; days
    // still to come are told apart from recorded ones.
    void everyValueStaysInsideItsCard_data() {
        QTest::addColumn<QList<double>>("kkal"); // per recorded day, against a norm of 1800
        QTest::addColumn<QList<int>>("water");   // per recorded day, against a norm of 1800
        QTest::addColumn<int>("recorded");
        QTest::newRow("twice the norms, then nothing")
            << QList<double>{3600, 40, 40} << QList<int>{3600, 0, 0} << 3;
        QTest::newRow("a sharp drop overshoots")
            << QList<double>{0, 3000, 0, 0, 3000, 0, 0} << QList<int>{0, 1800, 0, 1800, 0, 1800, 0} << 7;
        QTest::newRow("ten times the norm is clipped") << QList<double>{18000} << QList<int>{18000} << 1;
    }
    void everyValueStaysInsideItsCard() {
        QFETCH(QList<double>, kkal);
        QFETCH(QList<int>, water);
        QFETCH(int, recorded);
        auto looks = std::make_unique<LooksHarness>();
        TestEnv& env = *looks->env;
        Settings::setScreen(360, 640);
        Settings::setMaxDrunk(1800);
        Shared::FPCConfigSO(FPCConfigVO(FPCConfigVO::MANUAL, 1800, 40, 20, 135, 30, 225, 50));
        PFCTaskVO t = Shared::PFCTaskSO();
        GameVO g = Shared::GameSO();
        for (int i = 0; i < kkal.size(); ++i) {
            const QString day = QStringLiteral("%1.02").arg(10 + i);
            t.pfc.append(PFCVO(kkal[i], 0, 0, 0, day));
            g.waterTasks.append(WaterTaskVO(250, water[i], 1800, day));
        }
        Shared::PFCTaskSO(t);
        Shared::GameSO(g);
        auto* view = env.norvel->navigator()->push<StatView>();
        QVERIFY(looks->openWindow(360, 586));
        QQuickItem* screen = looks->load("StatView { view: subject; width: 360; height: 586 }", view);
        QVERIFY(screen);
        looks->settle();
        auto scene = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        double bottom = 0;
        for (const char* name : {"gr0", "gr1"}) {
            QQuickItem* group = named(screen, QString::fromLatin1(name));
            QQuickItem* card = named(group, QStringLiteral("card"));
            QVERIFY(card && card->clip());
            const QRectF box = scene(card);
            bottom = std::max(bottom, box.bottom());
            for (const char* label : {"max", "medium"})
                QVERIFY2(box.contains(scene(named(group, QString::fromLatin1(label)))), label);
            // The curve is drawn only above the zero line, and inside the card.
            QQuickItem* clip = named(group, QStringLiteral("curveClip"));
            QVERIFY(clip && clip->clip());
            const QRectF zero = scene(named(group, QStringLiteral("zeroLine")));
            QVERIFY(scene(clip).bottom() <= zero.top() + 1.5);
            QVERIFY(scene(clip).top() >= box.top());
            const StatGroup* model =
                name == QLatin1String("gr0") ? view->statItem()->gr0() : view->statItem()->gr1();
            QColor recordedDate, comingDate;
            for (int i = 0; i < 7; ++i) {
                QQuickItem* line = named(group, QStringLiteral("line%1").arg(i));
                QQuickItem* ball = named(line, QStringLiteral("ball"));
                const double value = (84 - model->ballY()[i].toDouble()) / 76; // in norms
                // Up to twice the norm a marker shows whole inside its card; beyond, the card clips it.
                if (value <= 2.01)
                    QVERIFY2(box.contains(scene(ball)),
                             qPrintable(QStringLiteral("%1 column %2").arg(name).arg(i)));
                QVERIFY(box.contains(scene(named(line, QStringLiteral("date")))));
                const QColor c = named(line, QStringLiteral("date"))->property("color").value<QColor>();
                (i < recorded ? recordedDate : comingDate) = c;
            }
            QQuickItem* band = named(group, QStringLiteral("comingBand"));
            QCOMPARE(band->isVisible(), recorded < 7);
            if (recorded < 7) {
                QVERIFY(recordedDate != comingDate);
                const double firstComingX = scene(named(group, QStringLiteral("line%1").arg(recorded))).x();
                const double lastRecordedX =
                    scene(named(group, QStringLiteral("line%1").arg(recorded - 1))).x();
                QVERIFY(scene(band).left() < firstComingX && scene(band).left() > lastRecordedX);
            }
        }
        QVERIFY2(bottom >= 586 - 16, "the cards take the screen's height"); // no empty lower band
        looks->shot(QStringLiteral("stat-") + QString::number(recorded));
        LOOKS_CLOSE_CLEAN(looks);
    }
};

QTEST_MAIN(tst_StatViewLook)
#include "tst_StatViewLook.moc"
