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
};

QTEST_MAIN(tst_StatViewLook)
#include "tst_StatViewLook.moc"
