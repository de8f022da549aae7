#include "ProductSearch.h"

#include "utils/TextUtil.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <string>
#include <string_view>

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

namespace {
// Lowered names in one byte a character, so that a whole list is searched as one text: ASCII stays,
// Cyrillic takes 0x80..0xDF and a few marks of food names follow. A name's other characters become
// OTHER, which no query holds (a query with such a character is searched name by name instead).
constexpr char END = 0, OTHER = 1;
int byteOf(char16_t c) {
    if (c >= 2 && c < 0x80) return c;
    if (c >= 0x400 && c < 0x460) return 0x80 + (c - 0x400);
    static constexpr char16_t marks[] = {u'№', u'«', u'»', u'—', u'–', u'°', u'\u00A0', u'’', u'é'};
    for (size_t i = 0; i < std::size(marks); ++i)
        if (c == marks[i]) return int(0xE0 + i);
    return -1;
}
bool toBytes(const QString& lowered, std::string& out) {
    out.clear();
    out.reserve(size_t(lowered.size()));
    for (QChar c : lowered) {
        const int b = byteOf(c.unicode());
        if (b < 0) return false;
        out.push_back(char(b));
    }
    return true;
}
quint64 g_builds = 0;
} // namespace

// One list's names: their bytes, and for every character and every pair of neighbours the entries
// whose names hold it, so a query only looks at the names holding its rarest pair.
struct ProductSearch::Index {
    QList<ProductVO> list; // held, so the same data means the same names
    QList<QString> lowered;
    std::string bytes;                  // each name followed by END
    std::vector<quint32> start;         // of each name in bytes, and one more for the end
    std::vector<quint32> pairAt, pairs; // for pair p: entries pairs[pairAt[p] .. pairAt[p + 1]), ascending
    std::vector<quint32> oneAt, ones;   // the same for single characters
    std::vector<int> nameId;            // equal names (as stored) share one number
    QHash<QString, int> idOf;
    quint64 build = ++g_builds;

    explicit Index(const QList<ProductVO>& l) : list(l) {
        lowered = lowerNames(l);
        start.reserve(size_t(l.size()) + 1);
        nameId.reserve(size_t(l.size()));
        for (qsizetype i = 0; i < l.size(); ++i) {
            start.push_back(quint32(bytes.size()));
            for (QChar c : lowered[i]) {
                const int b = byteOf(c.unicode());
                bytes.push_back(b < 0 ? OTHER : char(b));
            }
            bytes.push_back(END);
            nameId.push_back(*idOf.insert(l[i].name, idOf.value(l[i].name, int(idOf.size()))));
        }
        start.push_back(quint32(bytes.size()));
        postings(1, oneAt, ones);
        postings(2, pairAt, pairs);
    }
    std::string_view name(qsizetype i) const {
        return std::string_view(bytes).substr(start[size_t(i)], start[size_t(i) + 1] - start[size_t(i)] - 1);
    }
    static quint32 key(std::string_view s) {
        return s.size() == 1 ? quint8(s[0]) : quint32(quint8(s[0])) << 8 | quint8(s[1]);
    }
    void postings(size_t n, std::vector<quint32>& at, std::vector<quint32>& out) {
        at.assign((size_t(1) << (8 * n)) + 1, 0);
        std::vector<quint32> last(at.size(), ~0u); // the entry last counted for a key
        auto each = [&](auto&& fn) {
            for (qsizetype i = 0; i < list.size(); ++i) {
                const std::string_view s = name(i);
                for (size_t k = 0; k + n <= s.size(); ++k) {
                    const quint32 c = key(s.substr(k, n));
                    if (last[c] == quint32(i)) continue;
                    last[c] = quint32(i);
                    fn(c, quint32(i));
                }
            }
        };
        each([&](quint32 c, quint32) { ++at[c + 1]; });
        for (size_t c = 1; c < at.size(); ++c)
            at[c] += at[c - 1];
        out.resize(at.back());
        std::vector<quint32> fill(at.begin(), at.end() - 1);
        std::fill(last.begin(), last.end(), ~0u);
        each([&](quint32 c, quint32 i) { out[fill[c]++] = i; });
    }
    // Calls fn(i) for every entry whose lowered name matches the pattern, in order.
    template <class F> void hits(std::string_view q, F&& fn) const {
        if (q.empty()) {
            for (qsizetype i = 0; i < list.size(); ++i)
                if (lowered[i].size() >= 2) fn(i);
            return;
        }
        if (q.size() == 1) {
            const quint32 c = key(q);
            for (quint32 k = oneAt[c]; k < oneAt[c + 1]; ++k)
                fn(qsizetype(ones[k]));
            return;
        }
        quint32 best = key(q.substr(0, 2));
        for (size_t k = 1; k + 2 <= q.size(); ++k) {
            const quint32 c = key(q.substr(k, 2));
            if (pairAt[c + 1] - pairAt[c] < pairAt[best + 1] - pairAt[best]) best = c;
        }
        for (quint32 k = pairAt[best]; k < pairAt[best + 1]; ++k)
            if (q.size() == 2 || name(pairs[k]).find(q) != std::string_view::npos) fn(qsizetype(pairs[k]));
    }
    // Whether this index still serves for the list: the same data, or at least the same names.
    bool serves(const QList<ProductVO>& l) {
        if (l.constData() == list.constData() && l.size() == list.size()) return true;
        if (l.size() != list.size()) return false;
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].name != list[i].name) return false;
        list = l; // the values may differ; the results come from the list given
        return true;
    }
};

ProductSearch::ProductSearch() = default;
ProductSearch::~ProductSearch() = default;
ProductSearch::ProductSearch(ProductSearch&&) noexcept = default;
ProductSearch& ProductSearch::operator=(ProductSearch&&) noexcept = default;

ProductSearch::Result ProductSearch::search(const QString& text, const QList<ProductVO>& own,
                                            const QList<ProductVO>* catalogue) {
    if (!m_own || !m_own->serves(own)) m_own = std::make_unique<Index>(own);
    if (catalogue && (!m_catalogue || m_catalogue->list.constData() != catalogue->constData() ||
                      m_catalogue->list.size() != catalogue->size()))
        m_catalogue = std::make_unique<Index>(*catalogue);
    const QString q = TextUtil::lower(text);
    std::string qb;
    if (!toBytes(q, qb))
        return run(q, own, m_own->lowered, catalogue, catalogue ? m_catalogue->lowered : QList<QString>());

    Result r;
    if (!catalogue) {
        m_own->hits(qb, [&](qsizetype i) { r.products.append(own[i]); });
        r.found = !r.products.isEmpty();
        return r;
    }
    const Index& cat = *m_catalogue;
    if (m_pairedOwn != m_own->build || m_pairedCatalogue != cat.build) {
        m_ownInCatalogue.clear();
        for (const ProductVO& p : own)
            m_ownInCatalogue.push_back(cat.idOf.value(p.name, -1));
        m_pairedOwn = m_own->build;
        m_pairedCatalogue = cat.build;
        m_taken.assign(size_t(cat.idOf.size()), 0);
        m_searchNo = 0;
    }
    if (++m_searchNo == 0) { // wrapped: old marks would read as this search's
        std::fill(m_taken.begin(), m_taken.end(), 0);
        m_searchNo = 1;
    }
    const quint32 no = m_searchNo;
    m_own->hits(qb, [&](qsizetype i) {
        r.products.append(own[i]);
        if (const int id = m_ownInCatalogue[size_t(i)]; id >= 0) m_taken[size_t(id)] = no;
        r.found = true;
    });
    auto pass = [&](std::string_view pattern) {
        cat.hits(pattern, [&](qsizetype i) {
            r.found = true;
            quint32& taken = m_taken[size_t(cat.nameId[size_t(i)])];
            if (taken == no) return;
            taken = no;
            r.products.append(catalogue->at(i));
        });
    };
    pass(qb);
    if (q.size() > 2) pass(std::string_view(qb).substr(0, qb.size() - 1));
    return r;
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
