/*
 * Chooses a recipe address, downloads the page and turns its text into title, calories, steps and
 * ingredients for the handler. The constructor drives it all: stored address or choose(), then
 * isWebAddress(), then a LoadXml whose callback runs complete(), which relies on read(). Parsing
 * works on views into the page text and copies to strings just what it keeps. An address that
 * fails the check gives the handler empty values, while a page that cannot be read gives it no
 * call.
 */
#include "FindRecipes.h"

#include "Settings.h"
#include "model/RecipeLinksDB.h"
#include "platform/Trace.h"
#include "utils/LoadXml.h"
#include "utils/Shared.h"

#include <QJsonValue>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {
constexpr QStringView COVER = u"<span class=\"main-photo\"><img src=\"";
constexpr QStringView TITLE = u"<h1 class=\"fn\">";
constexpr QStringView TITLE_END = u"</h1>";
constexpr QStringView CALORIES = u"<span class=\"calories\">";
constexpr QStringView SPAN_END = u"</span>";
constexpr QStringView STEP = u"<div class=\"type step fix\">";
constexpr QStringView STEP_PHOTO = u"<span class=\"step-photo\">";
constexpr QStringView LAZY_SRC = u"class=\"lazy\" src=\"./";
constexpr QStringView PARA = u"<p>";
constexpr QStringView PARA_END = u"</p>";
constexpr QStringView STRONG_END = u"</strong>";
constexpr QStringView INGREDIENT = u"<li class=\"ingredient\">";
constexpr QStringView NAME = u"class=\"name\">";
constexpr QStringView VALUE = u"\"value\">";
constexpr QStringView TYPE = u"\"type\">";
constexpr QStringView CLOSE = u"</";
constexpr QStringView QUOTE = u"\"";

// The text after the first m, up to the next m or the end; nothing when m does not occur. Every search
// stays inside s, so cutting pieces of a page never rescans the rest of it.
std::optional<QStringView> partAfter(QStringView s, QStringView m) {
    const qsizetype at = s.indexOf(m);
    if (at < 0) return std::nullopt;
    const qsizetype from = at + m.size();
    const qsizetype next = s.indexOf(m, from);
    return s.mid(from, next < 0 ? s.size() - from : next - from);
}

// The text up to the first m, or all of it.
QStringView partBefore(QStringView s, QStringView m) {
    const qsizetype at = s.indexOf(m);
    return at < 0 ? s : s.left(at);
}

// The pieces after each m, in order (the text before the first m is not a piece).
template <typename Fn> void forEachPiece(QStringView s, QStringView m, Fn&& fn) {
    // The position of the next marker is carried over, so no search goes back over text already
    // scanned; a false from fn ends the walk.
    qsizetype at = s.indexOf(m);
    while (at >= 0) {
        const qsizetype from = at + m.size();
        const qsizetype next = s.indexOf(m, from);
        const QStringView piece = s.mid(from, next < 0 ? s.size() - from : next - from);
        if (!fn(piece)) return;
        at = next;
    }
}
} // namespace

FindRecipes::FindRecipes(int fromKkal, int toKkal, Handler handler, bool forceNew)
    : m_fromKkal(fromKkal), m_toKkal(toKkal), m_handler(std::move(handler)) {
    // A missing or non-string value leaves recipePath empty, which leads to a fresh choice just as
    // forceNew does.
    const std::optional<QJsonValue> stored = Shared::getData(Shared::RECIPE_PATH);
    if (stored && stored->isString()) recipePath = stored->toString();
    if (recipePath.isEmpty() || forceNew) recipePath = choose();

    // An empty recipe table also ends here, since choose() then returns an empty string.
    if (!isWebAddress(recipePath)) {
        Trace::line(QStringLiteral("error completeFunction"));
        if (m_handler) m_handler(QString(), QString(), QString(), {}, {});
        return;
    }
    // The callback holds copies of the path and handler instead of this, so it can run after the
    // FindRecipes object is gone.
    new LoadXml(
        QUrl(recipePath),
        [path = recipePath, handler = m_handler](const QString& body) {
            if (!complete(body, handler)) {
                Trace::line(QStringLiteral("recipe page not read: ") + path);
                return;
            }
            // Only a page read in full becomes the one to show next time.
            Shared::setData(Shared::RECIPE_PATH, path);
        },
        MAX_PAGE_BYTES);
}

bool FindRecipes::isWebAddress(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool FindRecipes::complete(QStringView body, const Handler& handler) {
    const std::optional<Page> page = read(body, Settings::RECIPE_FOLDER);
    if (!page) return false;
    if (handler) handler(page->cover, page->title, page->kkal, page->steps, page->ingredients);
    return true;
}

double FindRecipes::nextRandom() {
    return random ? random() : QRandomGenerator::global()->generateDouble();
}

int FindRecipes::pickIndex(double r, int n) {
    if (n <= 0) return -1;
    // With n = 5, an r of 0.7 gives floor(3.3) = 3. Rounding gives the two end indexes half the
    // share of the inner ones: r below 0.125 gives 0, while 0.125 up to 0.375 gives 1. The clamp
    // keeps the index in the list if r strays a little outside its range.
    const int i = int(std::floor(r * (n - 1) + 0.5));
    return std::clamp(i, 0, n - 1);
}

QString FindRecipes::choose() const {
    const QList<RecipeLinksDB::Link>& all = RecipeLinksDB::_db;
    QList<const RecipeLinksDB::Link*> fitting;
    // With nothing missing, or no page light enough, the list stays empty and the choice falls
    // back to the whole table.
    if (m_toKkal > 0) {
        for (const RecipeLinksDB::Link& l : all)
            if (l.kkal <= m_toKkal) fitting << &l;
    }
    const double r = nextRandom();
    if (!fitting.isEmpty()) return fitting[pickIndex(r, int(fitting.size()))]->path;
    const int i = pickIndex(r, int(all.size()));
    return i < 0 ? QString() : all[i].path;
}

QString FindRecipes::encodeCover(const QString& address) {
    // Unreserved characters are never encoded; these are the reserved ones, less "[" and "]".
    static const QByteArray keep = QByteArrayLiteral(":/?#@!$&'()*+,;=");
    return QString::fromLatin1(QUrl::toPercentEncoding(address, keep));
}

QString FindRecipes::unitText(QStringView unit) {
    // The text arrives with its HTML entities undecoded, so both spellings of the no-break space
    // are compared literally.
    if (unit == u"стол.&#160;л" || unit == u"стол.&nbsp;л") return QStringLiteral(" стол. ложки");
    if (unit == u"по&#160;вкусу" || unit == u"по&nbsp;вкусу") return QStringLiteral(" по вкусу");
    if (unit == u"чайн.&#160;л" || unit == u"чайн.&nbsp;л") return QStringLiteral("чайная ложка");
    return unit.toString();
}

std::optional<FindRecipes::Page> FindRecipes::read(QStringView html, const QString& folder) {
    Page page;

    QStringView coverFile;
    if (const auto c = partAfter(html, COVER)) {
        coverFile = partBefore(*c, QUOTE);
        // Keeps the file name alone; without a slash lastIndexOf gives -1 and the whole text
        // stays.
        coverFile = coverFile.mid(coverFile.lastIndexOf(u'/') + 1);
    }
    page.cover = folder + coverFile.toString();

    const auto title = partAfter(html, TITLE);
    if (!title) return std::nullopt;
    page.title = partBefore(*title, TITLE_END).toString();
    page.title.replace(QStringLiteral("&#8220;"), QStringLiteral("«"));
    page.title.replace(QStringLiteral("&#8221;"), QStringLiteral("»"));

    const auto kkal = partAfter(html, CALORIES);
    if (!kkal) return std::nullopt;
    page.kkal = partBefore(*kkal, SPAN_END).toString();

    bool stepsRead = true;
    forEachPiece(html, STEP, [&](QStringView step) {
        // The source is looked for after the photo marker inside this step's piece, so a step
        // without a photo cannot borrow the next one's.
        const auto photo = partAfter(step, STEP_PHOTO);
        const auto src = photo ? partAfter(*photo, LAZY_SRC) : std::nullopt;
        if (!src) {
            stepsRead = false;
            return false;
        }
        const QStringView path = partBefore(*src, QUOTE);
        // The cover takes the folder of the step photos: path "12/3.jpg" and cover file "main.jpg"
        // make folder + "12/main.jpg". Each step overwrites it, so the last one decides; a page
        // without steps keeps the plain folder and file name.
        page.cover = folder + partBefore(path, u"/").toString() + u'/' + coverFile.toString();
        QStringView desc;
        if (const auto p = partAfter(step, PARA)) {
            desc = partBefore(*p, PARA_END);
            // What precedes the first closing strong tag is cut off; a step without a paragraph
            // gets an empty description.
            if (const auto afterStrong = partAfter(desc, STRONG_END)) desc = *afterStrong;
        }
        page.steps.append(RecipeVO(folder + path.toString(), desc.toString()));
        return true;
    });
    if (!stepsRead) return std::nullopt;
    // This runs before the cover is encoded, so the last step gets the unencoded address.
    if (!page.steps.isEmpty()) page.steps.last().image = page.cover;

    forEachPiece(html, INGREDIENT, [&](QStringView item) {
        // Name and type are required, and a missing value becomes empty text. An item lacking
        // either stops the ingredient list, yet the page still counts as read with those gathered
        // so far.
        const auto n = partAfter(item, NAME);
        const auto type = n ? partAfter(*n, TYPE) : std::nullopt;
        if (!type) {
            Trace::line(QStringLiteral("ERROR can't parse ingredients"));
            return false;
        }
        const auto value = partAfter(*n, VALUE);
        page.ingredients.append(IngredientVO(partBefore(*n, CLOSE).toString(),
                                             value ? partBefore(*value, CLOSE).toString() : QString(),
                                             unitText(partBefore(*type, CLOSE))));
        return true;
    });

    page.cover = encodeCover(page.cover);
    return page;
}
