/*
 * Checks the recipe screen by handing results straight to ProView::findRecipesHandler(), so that
 * no search has to be answered; the local PageServer provides just the pictures. The view fills
 * its column, and the look shows one recipeRow for each entry. Each test builds its own harness,
 * sets the screen size, pushes the view, opens the window and only then loads the look. After each
 * change it calls settle(), because rows and positions are valid only once the layout has caught
 * up.
 */
#include "LooksHarness.h"
#include "PageServer.h"
#include "views/Navigator.h"
#include "views/ProView.h"
#include "views/render/RecipeColumn.h"

#include <QBuffer>
#include <QImage>

// The diet look shows the screen's column as it stands, page text as plain text only.
class tst_ProViewLook : public QObject {
    Q_OBJECT
private slots:
    void showsTheColumnAsPlainText() {
        auto looks = std::make_unique<LooksHarness>();
        TestEnv& env = *looks->env;
        env.start();
        // Set before the view is pushed, so that it is built for a screen 360 wide; the photo's
        // width is checked against that below.
        Settings::setScreen(360, 640);
        PageServer site;
        // A small picture encoded in memory, so the test needs no image file. Cover and step photo
        // are served from the same bytes.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        picture.save(&png, "PNG");
        site.put(QStringLiteral("/c.png"), png.data());
        site.put(QStringLiteral("/s.png"), png.data());
        auto* view = env.norvel->navigator()->push<ProView>();
        QVERIFY(looks->openWindow(360, 586));
        QQuickItem* screen = looks->load("ProView { view: subject; width: 360; height: 586 }", view);
        QVERIFY(screen);
        looks->settle();
        // The state before any recipe: two rows and no button for another one. The end of the test
        // expects the same state again.
        QCOMPARE(LooksHarness::allNamed(screen, QStringLiteral("recipeRow")).size(), 2);
        QVERIFY(!LooksHarness::find(screen, QStringLiteral("findMore")));

        // Bold text, a link and an image address in one string. If a label took it for rich text,
        // the tags would vanish from view and the image would be requested.
        const QString markup =
            QStringLiteral("<b>Жирный</b> <a href=\"http://127.0.0.1:9/\">ссылка</a><img src=\"file:///x\">");
        view->findRecipesHandler(
            site.baseUrl() + QStringLiteral("/c.png"), markup, QStringLiteral("120"),
            {RecipeVO(site.baseUrl() + QStringLiteral("/s.png"), markup)},
            {IngredientVO(QStringLiteral("Соль"), QString(), QStringLiteral(" по вкусу"))});
        QQuickItem* cover = LooksHarness::find(screen, QStringLiteral("img"));
        QVERIFY(cover);
        // The cover arrives through the network, so its status is awaited. Settling comes
        // afterwards, once the picture can no longer change the layout.
        QTRY_COMPARE(cover->property("status").toInt(), 1); // Image.Ready
        looks->settle();
        looks->shot(QStringLiteral("pro_view"));
        // Compared with the column's own count instead of a fixed number, so the check holds
        // however many rows a recipe produces.
        QCOMPARE(LooksHarness::allNamed(screen, QStringLiteral("recipeRow")).size(),
                 view->vGroupContainer()->count());
        QVERIFY(LooksHarness::find(screen, QStringLiteral("findMore")));

        QQuickItem* title = LooksHarness::find(screen, QStringLiteral("titleLabel"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), markup);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        const QList<QQuickItem*> texts = LooksHarness::allNamed(screen, QStringLiteral("rowText"));
        // An empty list would let the loop below pass without checking a single label.
        QVERIFY(!texts.isEmpty());
        for (QQuickItem* t : texts)
            QCOMPARE(t->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(texts.first()->property("text").toString(), QStringLiteral("Ингредиенты:"));
        // The ingredient's amount is empty, but its place in the joined text remains: three spaces
        // follow the hyphen, the last being the unit's own leading one.
        QCOMPARE(texts.at(1)->property("text").toString(), QStringLiteral("Соль -   по вкусу"));

        QQuickItem* photo = LooksHarness::find(screen, QStringLiteral("rowPhoto"));
        QVERIFY(photo);
        QCOMPARE(photo->width(), 360.0);
        QVERIFY(qFuzzyCompare(photo->height(), 360 * Settings::RATION2));

        // Called directly, without a tap on the button. It empties the column at once, and no new
        // result is supplied here, so the opening state stays.
        view->loadNewRecipeHandler();
        looks->settle();
        QCOMPARE(LooksHarness::allNamed(screen, QStringLiteral("recipeRow")).size(), 2);
        QVERIFY(!LooksHarness::find(screen, QStringLiteral("findMore")));
        LOOKS_CLOSE_CLEAN(looks);
    }

    // "Другой рецепт" pressed at the end of a long recipe: the next one starts at its top.
    void anotherRecipeStartsAtItsTop() {
        auto looks = std::make_unique<LooksHarness>();
        TestEnv& env = *looks->env;
        env.start();
        Settings::setScreen(360, 640);
        auto* view = env.norvel->navigator()->push<ProView>();
        QVERIFY(looks->openWindow(360, 586));
        QQuickItem* screen = looks->load("ProView { view: subject; width: 360; height: 586 }", view);
        QVERIFY(screen);
        // Twelve long steps make a column far taller than the window. There are no picture
        // addresses, so the height does not depend on anything being loaded.
        auto longRecipe = [view](const QString& title) {
            QList<RecipeVO> steps;
            for (int i = 0; i < 12; ++i)
                steps << RecipeVO(QString(), QStringLiteral("Шаг %1: перемешайте, накройте крышкой и оставьте на "
                                                            "несколько минут, чтобы всё пропиталось.")
                                                 .arg(i + 1));
            view->findRecipesHandler(QString(), title, QStringLiteral("250"), steps,
                                     {IngredientVO(QStringLiteral("Рис"), QStringLiteral("200"), QStringLiteral("г"))});
        };
        longRecipe(QStringLiteral("Первое блюдо"));
        looks->settle();
        // The flickable is recognised by its class name. The prefix match also accepts the
        // suffixed names that QML gives to extended types, and if several items match, the last
        // one is used.
        QQuickItem* flick = nullptr;
        for (QQuickItem* i : screen->findChildren<QQuickItem*>())
            if (QByteArray(i->metaObject()->className()).startsWith("QQuickFlickable")) flick = i;
        QVERIFY(flick);
        // The largest contentY that still fills the view: content 2000 high in a view of 500 ends
        // at 1500. The check below makes sure there is a long way to jump back.
        const double end = flick->property("contentHeight").toDouble() - flick->height();
        QVERIFY(end > 1000);
        flick->setProperty("contentY", end);
        looks->settle();

        QQuickItem* more = LooksHarness::find(screen, QStringLiteral("findMore"));
        QVERIFY(more);
        looks->tapOn(more);
        env.clock.advance(300); // the ripple, then the new search
        // A server on this machine answers before the emptied column has been laid out again.
        longRecipe(QStringLiteral("Второе блюдо"));
        looks->settle();
        // The position was 'end' before the tap, so zero shows that it was reset and not merely
        // clamped to a shorter column.
        QCOMPARE(flick->property("contentY").toDouble(), 0.0);
        QQuickItem* title = LooksHarness::find(screen, QStringLiteral("titleLabel"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Второе блюдо"));
        // A contentY of zero does not prove that the title is on screen, so a point just inside
        // its corner is also checked against the visible area, both in scene coordinates.
        const QRectF shown = flick->mapRectToScene(QRectF(0, 0, flick->width(), flick->height()));
        QVERIFY(shown.contains(title->mapToScene(QPointF(1, 1))));
        LOOKS_CLOSE_CLEAN(looks);
    }
};

QTEST_MAIN(tst_ProViewLook)
#include "tst_ProViewLook.moc"
