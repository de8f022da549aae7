#pragma once
#include "vo/ProductVO.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

// The add-eaten screen's search over the user's own products and the catalogue.
class ProductSearch {
public:
    struct Result {
        QList<ProductVO> products; // own products first, then catalogue matches on the whole query,
                                   // then catalogue matches on the query without its last character
        bool found = false;
    };

    ProductSearch();
    ~ProductSearch();
    ProductSearch(ProductSearch&&) noexcept;
    ProductSearch& operator=(ProductSearch&&) noexcept;

    // The rule itself, name by name. catalogue may be null while it is still loading: then only own
    // products are searched.
    static Result find(const QString& text, const QList<ProductVO>& own, const QList<ProductVO>* catalogue);
    // The same results in the same order, from an index of the names kept between searches: the
    // catalogue never changes once loaded, and the own products, read afresh each time, mostly keep
    // their names. A different list is noticed and indexed anew.
    Result search(const QString& text, const QList<ProductVO>& own, const QList<ProductVO>* catalogue);

    // Whether a name (already in lower case) matches a pattern (in lower case). A pattern matches where
    // the name, cut at every occurrence of it, falls into more than one piece. For a non-empty pattern
    // that is plain containment; the empty pattern cuts between every two characters, so it matches
    // exactly the names of at least two characters.
    static bool matches(const QString& lowerName, const QString& pattern);

    // "ккал: K; бел.: P; жир.: F; угл.: C", numbers in shortest decimal form.
    static QString description(const ProductVO& p);

private:
    static Result run(const QString& q, const QList<ProductVO>& own, const QList<QString>& ownLowered,
                      const QList<ProductVO>* catalogue, const QList<QString>& lowered);
    struct Index;
    std::unique_ptr<Index> m_own, m_catalogue;
    std::vector<int> m_ownInCatalogue; // the catalogue's name of each own product, -1 when it has none
    quint64 m_pairedOwn = 0, m_pairedCatalogue = 0; // the builds of the two indexes it was made for
    std::vector<quint32> m_taken;                   // by name of the catalogue: the search that listed it
    quint32 m_searchNo = 0;
};
