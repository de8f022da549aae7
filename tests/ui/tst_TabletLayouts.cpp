/*
 * Starts the app in a harness window, pushes a screen at a chosen window size and measures the
 * live item tree in scene coordinates. Geometry is read only after open() has resized, pushed and
 * let time pass on the test clock, since a half-finished transition would give wrong rectangles.
 * One test walks the visible items, collects width and edge problems and reports them together;
 * the other opens the side menu and compares its width. init() builds a new harness for each data
 * row, and cleanup() closes it.
 */
#include "LooksHarness.h"
#include "views/Navigator.h"
#include "views/ProView.h"
#include "views/ScreenTable.h"
#include "views/ui/SwipeMenu.h"

#include <QQuickItem>

// Every side-menu screen from a 360 px phone to a 1,280 px tablet: nothing past the window's edge,
// forms no wider than they read well, the menu no wider than a phone's.
class tst_TabletLayouts : public QObject {
    Q_OBJECT
    std::unique_ptr<LooksHarness> looks;
    // Borrowed from looks, so it must not be used once looks is closed or replaced; init() sets it
    // again for each row.
    TestEnv* env = nullptr;

    QQuickItem* root() const { return looks->window()->contentItem(); }
    QRectF sceneRect(QQuickItem* i) const { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }
    // Time moves only when the clock is advanced. The second round of advance and settle gives
    // time to whatever the first settle started.
    void open(const QString& id, QSize size) {
        looks->window()->resize(size);
        looks->settle();
        ScreenTable::push(id);
        env->clock.advance(2000);
        looks->settle();
        env->clock.advance(2000);
        looks->settle();
    }
    // Widest visible item of that name.
    QRectF widest(const QString& name) const {
        // Stays a null rectangle when nothing matches, so callers must check isEmpty() before
        // trusting the result. On equal widths the first item found wins.
        QRectF best;
        for (QQuickItem* i : LooksHarness::allNamed(root(), name))
            if (sceneRect(i).width() > best.width()) best = sceneRect(i);
        return best;
    }

private slots:
    void init() {
        looks = std::make_unique<LooksHarness>();
        env = looks->env.get();
        QVERIFY(looks->openStartedApp());
    }
    void cleanup() { LOOKS_CLOSE_CLEAN(looks); }

    void everyScreenAtEverySize_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("size");
        // Eight screens at three sizes give 24 rows.
        for (const QString& id :
             {Settings::TASK_VIEW, Settings::RATION_VIEW, Settings::CREATE_NEW_VIEW, Settings::PROFILE_VIEW,
              Settings::PRO_VIEW, Settings::NEWS_VIEW, Settings::FAV_VIEW, Settings::SETTINGS_VIEW})
            for (QSize s : {QSize(360, 640), QSize(768, 900), QSize(1280, 800)})
                QTest::addRow("%s %dx%d", qPrintable(id), s.width(), s.height()) << id << s;
    }
    void everyScreenAtEverySize() {
        QFETCH(QString, id);
        QFETCH(QSize, size);
        // Done before open(), so the product is already in place when the screen is created.
        Shared::PFCTaskSO(PFCTaskVO(
            {}, {ProductVO(QStringLiteral("Гречка"), 110, 4.2, 1.1, 21.3, 200, QStringLiteral("05.03"))}));
        open(id, size);
        if (id == Settings::PRO_VIEW) {
            // The cast gives null if another screen is active, and the check then stops the test
            // before pro is used. Calling the handler directly shows a fixed recipe without a
            // search.
            auto* pro = qobject_cast<ProView*>(env->norvel->navigator()->active());
            QVERIFY(pro);
            pro->findRecipesHandler(
                QString(), QStringLiteral("Гречка с овощами"), QStringLiteral("320"),
                {RecipeVO(QString(), QStringLiteral("Отварите гречку до готовности."))},
                {IngredientVO(QStringLiteral("Гречка"), QStringLiteral("200"), QStringLiteral("г"))});
            looks->settle();
        }
        looks->shot(QStringLiteral("tablet-%1-%2").arg(id).arg(size.width()));

        // Controls and cards: inside the window, and no wider than a form or a card reads well.
        const QRectF window(0, 0, size.width(), size.height());
        // Counts the items measured. Without it, a screen on which no class name matched would
        // pass with an empty problem list.
        int seen = 0;
        QStringList problems;
        // A std::function, because a lambda held in auto could not call itself by name. In Qt
        // Quick a hidden item's children are hidden too, so returning early skips nothing visible.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (!i->isVisible()) return;
            const QByteArray cls = i->metaObject()->className();
            // QML types get generated class names, the file's name plus a suffix, so only the
            // prefix is stable. Renaming one of these QML files means changing its prefix here.
            const bool form = cls.startsWith("NumericStepper_") || cls.startsWith("ButtonMD_") ||
                              cls.startsWith("QQuickTextInput");
            const bool card = cls.startsWith("NewsItem_") || cls.startsWith("ProductAddItem_");
            const QRectF r = sceneRect(i);
            if ((form || card) && r.height() > 0) {
                ++seen;
                // Half a pixel is allowed for fractional layout: a form control 600.4 wide passes
                // and one 601 wide is reported. The limit for cards is 640.
                if (r.width() > (form ? 600 : 640) + 0.5)
                    problems << QStringLiteral("%1 is %2 wide").arg(QString::fromLatin1(cls)).arg(r.width());
                if (r.left() < -0.5 || r.right() > window.right() + 0.5)
                    problems << QString::fromLatin1(cls) + QStringLiteral(" past the edge");
            }
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(root());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        // The tracker has its own test of every size; empty favourites show only their label.
        if (id != Settings::TASK_VIEW && id != Settings::FAV_VIEW) QVERIFY(seen > 0);

        if (id == Settings::PRO_VIEW) {
            // The recipe: one column, title and rows on one left edge, a readable width.
            const QRectF title = widest(QStringLiteral("titleLabel"));
            QVERIFY(!title.isEmpty());
            QVERIFY(title.width() <= 720.5);
            // On a 360 px window the title must be at least 360 wide; at 768 and 1,280 it must lie
            // between 600 and 720.5.
            QVERIFY(title.width() >= std::min(size.width(), 600));
            for (QQuickItem* row : LooksHarness::allNamed(root(), QStringLiteral("rowText"))) {
                QCOMPARE(sceneRect(row).left(), title.left());
                QCOMPARE(sceneRect(row).width(), title.width());
            }
        }
    }

    // The side menu's panel is a phone's width at most: 0.8 of the window on a phone.
    void theMenuIsAPhoneWideAtMost_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("panel");
        // 0.8 of 360 is 288, below the cap. 0.8 of 768 would be 614.4 and of 1,280 would be 1,024,
        // so both stop at 360.
        QTest::newRow("360") << 360 << 288;
        QTest::newRow("768") << 768 << 360;
        QTest::newRow("1280") << 1280 << 360;
    }
    void theMenuIsAPhoneWideAtMost() {
        QFETCH(int, width);
        QFETCH(int, panel);
        looks->window()->resize(width, 800);
        looks->settle();
        env->norvel->menu()->showMenu();
        // Gives the menu time to slide in; only then is the panel expected at x = 0.
        env->clock.advance(1000);
        looks->settle();
        QCOMPARE(env->norvel->menu()->menuWidth(), panel);
        QVERIFY(env->norvel->menu()->isOpen());
        QCOMPARE(env->norvel->menu()->panelX(), 0.0);
        looks->shot(QStringLiteral("tablet-menu-%1").arg(width));
    }
};

QTEST_MAIN(tst_TabletLayouts)
#include "tst_TabletLayouts.moc"
