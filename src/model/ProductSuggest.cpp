/*
 * Ranks product names by closeness to a query. suggest() splits the query into words, refreshes
 * the cached words of both lists through follow(), then scores each name by pairing query words
 * with name words through meet(). The caches live in the object, so repeated queries over
 * unchanged names skip the splitting. Own products are considered before the catalogue, which
 * decides both duplicates and ties.
 */
#include "ProductSuggest.h"

#include "utils/TextUtil.h"

#include <QSet>
#include <algorithm>

std::vector<std::u16string> ProductSuggest::words(const QString& text) {
    std::vector<std::u16string> out;
    std::u16string w;
    for (QChar c : TextUtil::lower(text)) {
        if (c.isLetterOrNumber()) {
            w.push_back(c == u'ё' ? u'е' : c.unicode());
        } else if (!w.empty()) {
            out.push_back(std::move(w));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // starts.
            w.clear();
        }
    }
    if (!w.empty()) out.push_back(std::move(w));
    return out;
}

namespace {
// Whether q equals w (whole) or begins w (otherwise).
bool fits(std::u16string_view q, std::u16string_view w, bool whole) {
    // substr() shortens the count to what is left, so a w shorter than q simply compares unequal.
    return whole ? q == w : w.substr(0, q.size()) == q;
}
} // namespace

int ProductSuggest::meet(std::u16string_view q, std::u16string_view w) {
    if (q.empty()) return -1;
    if (q == w) return 0;
    if (w.substr(0, q.size()) == q) return 1;
    if (q.size() < size_t(TYPO_FROM)) return -1;
    // One edit lies at the first difference (or can be moved there).
    size_t k = 0;
    // Here q does not begin w, so k stops before the end of q and q.substr(k + 1) stays in range.
    // k may reach the end of w, hence the size checks below.
    while (k < q.size() && k < w.size() && q[k] == w[k])
        ++k;
    // Whole words are tried first, so 2 wins over 3 when both fit. For молкоо against молоко, k is
    // 3, the swap test matches and the rests are equal, giving 2.
    for (const bool whole : {true, false}) {
        const bool one =
            (k < w.size() && fits(q.substr(k + 1), w.substr(std::min(k + 1, w.size())), whole)) || // changed
            fits(q.substr(k + 1), w.substr(k), whole) ||                                           // inserted
            (k < w.size() && fits(q.substr(k), w.substr(k + 1), whole)) ||                         // dropped
            (k + 1 < q.size() && k + 1 < w.size() && q[k] == w[k + 1] && q[k + 1] == w[k] &&
             fits(q.substr(k + 2), w.substr(k + 2), whole)); // swapped
        if (one) return whole ? 2 : 3;
    }
    return -1;
}

void ProductSuggest::follow(Names& n, const QList<ProductVO>& list) {
    if (n.list.constData() == list.constData() && n.list.size() == list.size()) return;
    bool same = n.list.size() == list.size();
    for (qsizetype i = 0; same && i < list.size(); ++i)
        same = list[i].name == n.list[i].name;
    // Taken even when the names are equal, so that the quick pointer test succeeds next time and
    // other changed values don't force a comparison again.
    n.list = list;
    if (same) return;
    n.words.clear();
    n.words.reserve(size_t(list.size()));
    for (const ProductVO& p : list)
        n.words.push_back(words(p.name));
}

QStringList ProductSuggest::suggest(const QString& text, const QList<ProductVO>& own,
                                    const QList<ProductVO>* catalogue, int limit) {
    const std::vector<std::u16string> query = words(text);
    if (query.empty() || limit <= 0) return {};
    follow(m_own, own);
    if (catalogue) follow(m_catalogue, *catalogue);
    struct Near {
        int cost;
        int spare; // words of the name that no query word met
        int order; // own products first, then the catalogue
        QString name;
    };
    std::vector<Near> found;
    QSet<QString> named;
    std::vector<bool> used;
    int order = 0;
    auto consider = [&](const QString& name, const std::vector<std::u16string>& ws) {
        ++order;
        // Each query word uses up one name word, so a name with fewer words cannot match.
        if (ws.size() < query.size()) return;
        used.assign(ws.size(), false);
        int cost = 0;
        for (const std::u16string& q : query) {
            int best = -1;
            size_t at = 0;
            // Takes the cheapest word still unused, the earliest on a tie, and stops at an exact
            // match.
            for (size_t i = 0; i < ws.size() && best != 0; ++i) {
                if (used[i]) continue;
                const int c = meet(q, ws[i]);
                if (c >= 0 && (best < 0 || c < best)) best = c, at = i;
            }
            if (best < 0) return;
            used[at] = true;
            cost += best;
        }
        // A catalogue product with the same name as an accepted own product is dropped here.
        if (named.contains(name)) return;
        named.insert(name);
        found.push_back({cost, int(ws.size() - query.size()), order, name});
    };
    for (qsizetype i = 0; i < own.size(); ++i)
        consider(own[i].name, m_own.words[size_t(i)]);
    if (catalogue)
        for (qsizetype i = 0; i < catalogue->size(); ++i)
            consider(catalogue->at(i).name, m_catalogue.words[size_t(i)]);
    const size_t n = std::min(found.size(), size_t(limit));
    std::partial_sort(found.begin(), found.begin() + qsizetype(n), found.end(),
                      [](const Near& a, const Near& b) {
                          // Lower cost wins, then fewer spare words, then list order. For сыр, the
                          // name Сыр (0, 0) precedes Сыр творожный (0, 1), and Сырники (1, 0)
                          // follows both.
                          return std::tie(a.cost, a.spare, a.order) < std::tie(b.cost, b.spare, b.order);
                      });
    QStringList out;
    for (size_t i = 0; i < n; ++i)
        out << found[i].name;
    return out;
}
