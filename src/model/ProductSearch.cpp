#include "ProductSearch.h"

#include "utils/TextUtil.h"

#include <QSet>

bool ProductSearch::matches(const QString& lowerName, const QString& pattern) {
    if (pattern.isEmpty()) return lowerName.size() >= 2;
    return lowerName.contains(pattern);
}

ProductSearch::Result ProductSearch::find(const QString& text, const QList<ProductVO>& own,
                                          const QList<ProductVO>* catalogue) {
    Result r;
    const QString q = TextUtil::lower(text);
    QSet<QString> names; // compared as stored, case and all
    for (const ProductVO& p : own) {
        if (!matches(TextUtil::lower(p.name), q)) continue;
        r.products.append(p);
        names.insert(p.name);
        r.found = true;
    }
    if (!catalogue) return r;

    QList<QString> lowered;
    lowered.reserve(catalogue->size());
    for (const ProductVO& p : *catalogue)
        lowered.append(TextUtil::lower(p.name));
    auto pass = [&](const QString& pattern) {
        for (qsizetype i = 0; i < catalogue->size(); ++i) {
            if (!matches(lowered.at(i), pattern)) continue;
            r.found = true;
            const ProductVO& p = catalogue->at(i);
            if (names.contains(p.name)) continue;
            r.products.append(p);
            names.insert(p.name);
        }
    };
    pass(q);
    if (q.size() > 2) pass(q.left(q.size() - 1));
    return r;
}

QString ProductSearch::description(const ProductVO& p) {
    return QStringLiteral("ккал: ") + TextUtil::shortest(p.kkal) + QStringLiteral("; бел.: ") +
           TextUtil::shortest(p.protaine) + QStringLiteral("; жир.: ") + TextUtil::shortest(p.fat) +
           QStringLiteral("; угл.: ") + TextUtil::shortest(p.carbone);
}
