#pragma once
#include "vo/ProductVO.h"

#include <QList>
#include <QString>

// The add-eaten screen's search over the user's own products and the catalogue.
class ProductSearch {
public:
    struct Result {
        QList<ProductVO> products; // own products first, then catalogue matches on the whole query,
                                   // then catalogue matches on the query without its last character
        bool found = false;
    };

    // catalogue may be null while it is still loading: then only own products are searched.
    static Result find(const QString& text, const QList<ProductVO>& own, const QList<ProductVO>* catalogue);
    // The same, keeping the catalogue's lower-case names between searches (the catalogue never
    // changes once loaded; a different list is noticed and its names are made anew).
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
    const ProductVO* m_for = nullptr;
    qsizetype m_size = -1;
    QList<QString> m_lowered;
    QList<QString> m_ownNames, m_ownLowered; // own products are read afresh each time; mostly the same
};
