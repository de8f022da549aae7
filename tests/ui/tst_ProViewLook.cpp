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
        Settings::setScreen(360, 640);
        PageServer site;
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
        QCOMPARE(LooksHarness::allNamed(screen, QStringLiteral("recipeRow")).size(), 2);
        QVERIFY(!LooksHarness::find(screen, QStringLiteral("findMore")));

        const QString markup =
            QStringLiteral("<b>Жирный</b> <a href=\"http://127.0.0.1:9/\">ссылка</a><img src=\"file:///x\">");
        view->findRecipesHandler(
            site.baseUrl() + QStringLiteral("/c.png"), markup, QStringLiteral("120"),
            {RecipeVO(site.baseUrl() + QStringLiteral("/s.png"), markup)},
            {IngredientVO(QStringLiteral("Соль"), QString(), QStringLiteral(" по вкусу"))});
        QQuickItem* cover = LooksHarness::find(screen, QStringLiteral("img"));
        QVERIFY(cover);
        QTRY_COMPARE(cover->property("status").toInt(), 1); // Image.Ready
        looks->settle();
        looks->shot(QStringLiteral("pro_view"));
        QCOMPARE(LooksHarness::allNamed(screen, QStringLiteral("recipeRow")).size(),
                 view->vGroupContainer()->count());
        QVERIFY(LooksHarness::find(screen, QStringLiteral("findMore")));

        QQuickItem* title = LooksHarness::find(screen, QStringLiteral("titleLabel"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), markup);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        const QList<QQuickItem*> texts = LooksHarness::allNamed(screen, QStringLiteral("rowText"));
        QVERIFY(!texts.isEmpty());
        for (QQuickItem* t : texts)
            QCOMPARE(t->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(texts.first()->property("text").toString(), QStringLiteral("Ингредиенты:"));
        QCOMPARE(texts.at(1)->property("text").toString(), QStringLiteral("Соль -   по вкусу"));

        QQuickItem* photo = LooksHarness::find(screen, QStringLiteral("rowPhoto"));
        QVERIFY(photo);
        QCOMPARE(photo->width(), 360.0);
        QVERIFY(qFuzzyCompare(photo->height(), 360 * Settings::RATION2));

        view->loadNewRecipeHandler();
        looks->settle();
        QCOMPARE(LooksHarness::allNamed(screen, QStringLiteral("recipeRow")).size(), 2);
        QVERIFY(!LooksHarness::find(screen, QStringLiteral("findMore")));
        LOOKS_CLOSE_CLEAN(looks);
    }
};

QTEST_MAIN(tst_ProViewLook)
#include "tst_ProViewLook.moc"
