/*
 * Shows one news item and turns its gallery as a ring: the first photo is on view at offset 0 and
 * the others wait one gallery width to the right. A swipe moves the photo at index 1, with the
 * list reordered before a move to the right and after a move to the left. m_moving blocks further
 * swipes until the scheduled callback ends the move. Favourites are a shared list of news IDs.
 */
#include "NewsDetailsView.h"

#include "Norvel.h"
#include "Settings.h"
#include "net/Vkontakte.h"
#include "platform/Platform.h"
#include "utils/GUIKit.h"
#include "utils/Shared.h"
#include "views/ObjectList.h"
#include "views/render/PhotoItem.h"
#include "views/ui/Header.h"

#include <QPointer>

const QStringList NewsDetailsView::BUILT_IN_PHOTOS = {
    QStringLiteral("pictures/gallery_salad.svg"),
    QStringLiteral("pictures/gallery_fruit.svg"),
    QStringLiteral("pictures/gallery_soup.svg"),
};

NewsDetailsView::NewsDetailsView(NewsVO news, QStringList builtIn)
    : m_news(std::move(news)), m_bgColor(GUIKit::randomColor()), m_width(Settings::defaultWidth()) {
    // The item's own picture first, when it may be loaded, then the built-in ones.
    if (!image().isEmpty()) m_gallery.append(new PhotoItem(image(), this));
    for (const QString& p : builtIn)
        m_gallery.append(new PhotoItem(p, this));
    arrange();
}

QString NewsDetailsView::image() const {
    return Vkontakte::pictureAddress(m_news.image);
}

void NewsDetailsView::created() {
    Header* header = Norvel::Instance()->header();
    header->setBack();
    header->setText(m_news.title);
    Norvel::backCounter = 0;
    Norvel::Instance()->analytic(QStringLiteral("layout"), QStringLiteral("about_news"));
}

QVariantList NewsDetailsView::galleryObjects() const {
    return objectList(m_gallery);
}

void NewsDetailsView::arrange() {
    // With three photos and a width of 400 the offsets are 0, 400, 400.
    for (int i = 0; i < m_gallery.size(); ++i)
        m_gallery[i]->setCenterOffset(i == 0 ? 0 : m_width);
}

void NewsDetailsView::setGalleryWidth(double w) {
    if (w <= 0 || w == m_width) return;
    m_width = w;
    if (!m_moving) arrange();
}

void NewsDetailsView::Animation(double offsetX) {
    // A move in progress finishes first; one photo has nowhere to go.
    if (offsetX == 0 || m_moving || m_gallery.size() < 2) return;
    if (offsetX > 0) {
        // To the right, A B C becomes C A B at once: C is placed at 0 and A, now at index 1,
        // slides out to the full width.
        PhotoItem* last = m_gallery.takeLast();
        last->setCenterOffset(0);
        m_gallery.prepend(last);
        emit galleryChanged();
        startMove(0, m_width, false);
    } else {
        // To the left, B slides in from the full width to 0, and only then does A go to the end,
        // giving B C A.
        startMove(m_width, 0, true);
    }
}

void NewsDetailsView::startMove(double from, double to, bool thenFirstToLast) {
    // Index 1 is the moving photo in both directions; Animation has made sure that it exists.
    m_activePhoto = m_gallery[1];
    m_swipeFrom = from;
    m_swipeTo = to;
    m_moving = true;
    emit moveChanged();
    QPointer<NewsDetailsView> self(this);
    Platform::scheduler().after(MOVE_MS, [self, thenFirstToLast] {
        if (!self) return;
        self->m_activePhoto->setCenterOffset(self->m_swipeTo);
        if (thenFirstToLast) {
            PhotoItem* first = self->m_gallery.takeFirst();
            first->setCenterOffset(self->m_width);
            self->m_gallery.append(first);
            emit self->galleryChanged();
        }
        // Cleared after the reordering, so a swipe made in answer to galleryChanged is still
        // refused.
        self->m_moving = false;
        self->m_activePhoto = nullptr;
        emit self->moveChanged();
    });
}

bool NewsDetailsView::isFavorite() const {
    return favoriteAvailable() && Shared::FAVORITES().contains(m_news.ID);
}

void NewsDetailsView::toggleFavorite() {
    if (!favoriteAvailable()) return;
    QList<int> favorites = Shared::FAVORITES();
    if (favorites.contains(m_news.ID))
        favorites.removeAll(m_news.ID);
    else
        favorites.append(m_news.ID);
    // Stored before the signal, because isFavorite reads the shared list again.
    Shared::FAVORITES(favorites);
    emit isFavoriteChanged();
}
