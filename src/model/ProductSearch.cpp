#include "ProductSearch.h"

#include "utils/TextUtil.h"

#include <QSet>

bool ProductSearch::matches(const QString& lowerName, const QString& pattern) {
    if (pattern.isEmpty()) return lowerName.size() >= 2;
    return lowerName.contains(pattern);
}

namespace {
QList<QString> lowerNames(const QList<ProductVO>& list) {
    QList<QString> out;
    out.reserve(list.size());
    for (const ProductVO& p : list)
        out.append(TextUtil::lower(p.name));
    return out;
}
} // namespace

ProductSearch::Result ProductSearch::find(const QString& text, const QList<ProductVO>& own,
                                          const QList<ProductVO>* catalogue) {
    return run(TextUtil::lower(text), own, lowerNames(own), catalogue,
               catalogue ? lowerNames(*catalogue) : QList<QString>());
}

ProductSearch::Result ProductSearch::search(const QString& text, const QList<ProductVO>& own,
                                            const QList<ProductVO>* catalogue) {
    if (catalogue && (catalogue->constData() != m_for || catalogue->size() != m_size)) {
        m_lowered = lowerNames(*catalogue);
        m_for = catalogue->constData();
        m_size = catalogue->size();
    }
    bool same = own.size() == m_ownNames.size();
    for (qsizetype i = 0; same && i < own.size(); ++i)
        same = own[i].name == m_ownNames[i];
    if (!same) {
        m_ownNames.clear();
        for (const ProductVO& p : own)
            m_ownNames.append(p.name);
        m_ownLowered = lowerNames(own);
    }
    return run(TextUtil::lower(text), own, m_ownLowered, catalogue, m_lowered);
}

ProductSearch::Result ProductSearch::run(const QString& q, const QList<ProductVO>& own,
                                         const QList<QString>& ownLowered, const QList<ProductVO>* catalogue,
                                         const QList<QString>& lowered) {
    Result r;
    QSet<QString> names; // compared as stored, case and all
    for (qsizetype i = 0; i < own.size(); ++i) {
        const ProductVO& p = own[i];
        if (!matches(ownLowered.at(i), q)) continue;
        r.products.append(p);
        names.insert(p.name);
        r.found = true;
    }
    if (!catalogue) return r;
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
