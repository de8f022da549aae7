#pragma once
#include "vo/ProductVO.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// "Возможно, вы искали": the names nearest to a query that the search found nothing for. Е and ё are one
// letter, the query's words may come in any order and as the beginnings of the name's words, and a
// word of four letters or more may carry one typo (a letter inserted, dropped, changed, or two
// neighbours swapped). Every word of the query must meet a word of the name; best first.
class ProductSuggest {
public:
    static constexpr int LIMIT = 5;
    static constexpr int TYPO_FROM = 4; // letters a query word needs before a typo is forgiven

    // Own products first, then the catalogue (null while loading); each name once.
    QStringList suggest(const QString& text, const QList<ProductVO>& own, const QList<ProductVO>* catalogue,
                        int limit = LIMIT);

    // Words in lower case with ё as е: runs of letters and digits.
    static std::vector<std::u16string> words(const QString& text);
    // How a query word meets a name word: 0 the same, 1 its beginning, 2 the same but for one typo,
    // 3 its beginning but for one typo; -1 not at all.
    static int meet(std::u16string_view query, std::u16string_view word);

private:
    struct Names {
        QList<ProductVO> list; // held, so the same data means the same names
        std::vector<std::vector<std::u16string>> words;
    };
    static void follow(Names& n, const QList<ProductVO>& list);
    Names m_own, m_catalogue;
};
