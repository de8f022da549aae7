#include "LooksHarness.h"
#include "views/Navigator.h"
#include "views/StatView.h"
#include "views/items/StatItem.h"

namespace {
QQuickItem* named(QQuickItem* in, const QString& name) {
    return LooksHarness::find(in, name, false);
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
                QCOMPARE(ball->y(), model->ballY()[i].toDouble());
                QCOMPARE(named(line, QStringLiteral("date"))->property("text").toString(), model->dates()[i]);
                // The marker's centre sits on the curve's point for that day (up to the random offset).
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
                    curve->mapToScene(QPointF(cx + model->pathHolder()->x(), cy + model->pathHolder()->y()));
                QVERIFY2(std::fabs(onCurve.x() - centre.x()) < 1e-3 &&
                             std::fabs(onCurve.y() - 0.5 - centre.y()) < 1e-3,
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
