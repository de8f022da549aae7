#pragma once
#include "vo/IngredientVO.h"
#include "vo/RecipeVO.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// The recipe reader: picks a page of the recipe table (or the one shown last), downloads it and cuts
// the recipe out of its text by fixed markers. Construction starts the work; the caller keeps nothing.
class FindRecipes {
public:
    using Handler = std::function<void(const QString& cover, const QString& title, const QString& kkal,
                                       const QList<RecipeVO>& steps, const QList<IngredientVO>& ingredients)>;

    // A longer page is not read at all.
    static constexpr qint64 MAX_PAGE_BYTES = 2 * 1024 * 1024;

    // Uniform reals in [0, 1) for the page choice; tests set their own.
    static inline std::function<double()> random;

    // fromKkal: eaten today; toKkal: still missing today. With toKkal > 0 the choice keeps to the pages
    // whose calories are at most toKkal, when there are any.
    FindRecipes(int fromKkal, int toKkal, Handler handler, bool forceNew = false);

    struct Page {
        QString cover; // percent-encoded
        QString title;
        QString kkal;
        QList<RecipeVO> steps;
        QList<IngredientVO> ingredients;
    };
    // Reads a page's text; photo addresses are made under folder. Nothing when a required marker is
    // missing. Linear in the page's length.
    static std::optional<Page> read(QStringView html, const QString& folder);

    // Reads a downloaded page and hands it to the handler; false (and no call) when it cannot be read.
    static bool complete(QStringView body, const Handler& handler);

    // A valid http or https address: the only kind the reader downloads and the screen loads.
    static bool isWebAddress(const QString& address);

    // The index nearest to r × (n − 1), a half going up; −1 when n is 0.
    static int pickIndex(double r, int n);
    // Percent-encodes all but RFC 3986's unreserved and reserved characters, "[" and "]" included.
    static QString encodeCover(const QString& address);
    // The unit as shown: the spoon and "to taste" forms spelled out, every other unit unchanged.
    static QString unitText(QStringView unit);

    int fromKkal() const { return m_fromKkal; }
    int toKkal() const { return m_toKkal; }
    QString recipePath;

private:
    QString choose() const;
    static double nextRandom();

    int m_fromKkal;
    int m_toKkal;
    Handler m_handler;
};
