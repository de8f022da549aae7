/*
 * Asks for a recipe, giving the calories eaten today and those left, and shows the answer as rows
 * of a column. created() works out the two numbers, and startFind() sends the search with a
 * callback that leads to findRecipesHandler(). The button's loadNewRecipeHandler() puts the screen
 * back into its searching state and searches again with the same numbers. Fields are set in
 * groups, and one changed() then tells the look about them all.
 */
#include "ProView.h"

#include "Norvel.h"
#include "Settings.h"
#include "model/Diary.h"
#include "net/FindRecipes.h"
#include "net/GCM.h"
#include "platform/Platform.h"
#include "utils/GUIKit.h"
#include "utils/Shared.h"
#include "utils/TextUtil.h"
#include "views/render/RecipeColumn.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"

#include <QPointer>

ProView::ProView() : m_findMore(new ButtonMD(this)), m_column(new RecipeColumn(this)) {
    m_findMore->setText(FIND_MORE);
    m_findMore->clickFunction = [this](std::optional<QString>) { loadNewRecipeHandler(); };
    RecipeColumn::Row cover, info;
    cover.kind = info.kind = RecipeColumn::Layout;
    cover.text = QStringLiteral("cover");
    info.text = QStringLiteral("info");
    // These two rows are the ones LAYOUT_ROWS counts, so a row added here must be counted there
    // too.
    m_column->append({cover, info});
}

void ProView::created() {
    Norvel::backCounter = 0;
    Norvel::Instance()->header()->setText(TITLE);
    m_findMoreVisible = false;
    m_info = INFO_SEARCH;
    m_bgColor = GUIKit::randomColor();

    m_fromKkal = Diary::storedTodaySums().kkal;
    // With a goal of 2000 and 1500 eaten, 500 are left; the number drops below zero once more than
    // the goal is eaten.
    m_toKkal = Shared::FPCConfigSO().kkal - m_fromKkal;
    emit changed();

    QPointer<ProView> self(this);
    Platform::scheduler().after(FIND_DELAY_MS, [self] {
        if (self) self->startFind(false);
    });
}

void ProView::startFind(bool forceNew) {
    // The push client outlives the screen: its registration answers may come after the screen is gone.
    new GCM(Norvel::Instance());
    // Each callback carries its own search number. If search 2 starts while search 1 is running,
    // the answer to 1 finds m_search at 2 and is dropped.
    const quint64 search = ++m_search;
    QPointer<ProView> self(this);
    FindRecipes(
        m_fromKkal, m_toKkal,
        [self, search](const QString& cover, const QString& title, const QString& kkal,
                       const QList<RecipeVO>& steps, const QList<IngredientVO>& ingredients) {
            if (self && self->m_search == search)
                self->findRecipesHandler(cover, title, kkal, steps, ingredients);
        },
        forceNew);
}

double ProView::rowWidth() const {
    const double w = Settings::defaultWidth();
    // A tablet 800 wide gives rows of 800 / 2 - 6 = 394.
    return Settings::isTablet() ? w / 2 - TABLET_GAP : w;
}

QString ProView::creditText() {
    return QStringLiteral("Спасибо ") + Settings::RECIPE_SITE_NAME + QStringLiteral(" за вкусные рецепты");
}

QString ProView::pictureAddress(const QString& address) {
    return FindRecipes::isWebAddress(address) ? address : QString();
}

void ProView::findRecipesHandler(const QString& cover, const QString& title, const QString& kkal,
                                 const QList<RecipeVO>& steps, const QList<IngredientVO>& ingredients) {
    m_img = pictureAddress(cover);
    m_title = title;
    m_kkal = kkal;
    m_kkalUnit = KKAL_UNIT;
    m_info = INFO_FOUND;
    m_fotterColor = true;

    const double width = rowWidth();
    auto label = [width](RecipeColumn::Kind kind, const QString& text) {
        return RecipeColumn::Row{kind, text, QString(), width, 0, INDENT};
    };
    // Rows are gathered first and appended in one go: ingredients, steps, then the credit. An
    // empty list gets no heading, while the credit is added either way.
    QList<RecipeColumn::Row> rows;
    if (!ingredients.isEmpty()) {
        rows << label(RecipeColumn::Heading, INGREDIENTS);
        // mid() stops at the end of the list, so a list shorter than MAX_SHOWN is taken whole.
        for (const IngredientVO& i : ingredients.mid(0, MAX_SHOWN))
            rows << label(RecipeColumn::Label, i.name + QStringLiteral(" - ") + i.value + u' ' + i.type);
    }
    if (!steps.isEmpty()) {
        rows << label(RecipeColumn::Heading, STEPS);
        for (const RecipeVO& s : steps.mid(0, MAX_SHOWN)) {
            // Each step gives two rows, photo then text. A step whose picture address is refused
            // still gets its photo row, with an empty address.
            rows << RecipeColumn::Row{RecipeColumn::Photo,       QString(), pictureAddress(s.image), width,
                                      width * Settings::RATION2, 0};
            rows << label(RecipeColumn::Label, s.desc);
        }
    }
    rows << label(RecipeColumn::Credit, creditText());
    m_column->append(rows);

    m_needArrow = false;
    m_findMoreVisible = true;
    m_shadowVisible = true;
    emit changed();
}

void ProView::loadNewRecipeHandler() {
    m_shadowVisible = false;
    m_findMoreVisible = false;
    m_needArrow = true;
    m_info = INFO_SEARCH_MORE;
    m_img.clear();
    m_title.clear();
    m_kkal.clear();
    m_kkalUnit.clear();
    m_fotterColor = false;
    // Drops the last recipe's rows and keeps the layout ones; otherwise the next answer would be
    // appended below the old recipe.
    m_column->truncate(LAYOUT_ROWS);
    emit changed();
    Norvel::Instance()->analytic(QStringLiteral("btn"), QStringLiteral("load_new_recipe"));
    // Last, so that an answer given at once is not cleared away again.
    startFind(true);
}
