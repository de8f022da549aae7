#include "NewsItem.h"

#include "Norvel.h"
#include "SkinSettings.h"
#include "net/Vkontakte.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "utils/GUIKit.h"
#include "views/Navigator.h"
#include "views/subprofile/NewsDetailsView.h"

#include <QPointer>

NewsItem::NewsItem(int id, int posts, QObject* parent)
    : QObject(parent), m_id(id), m_posts(posts), m_bgColor(GUIKit::randomColor()) {
    const int position = feedPosition();
    if (position == -1) return;
    Vkontakte* vk = Norvel::Instance() ? Norvel::Instance()->VK() : nullptr;
    if (!vk) return;
    // The card may be gone when the reply comes.
    QPointer<NewsItem> self(this);
    vk->loadPost(
        [self](const QString& body) {
            if (self) self->completeHandler(body);
        },
        position);
}

QString NewsItem::image() const {
    return Vkontakte::pictureAddress(m_news.image);
}

void NewsItem::completeHandler(const QString& body) {
    const std::optional<NewsVO> news = Vkontakte::readPost(body);
    if (!news) {
        Trace::line(QStringLiteral("news reply not read: offset ") + QString::number(feedPosition()));
        return;
    }
    m_news = *news;
    m_news.ID = feedPosition();
    m_hasReply = true;
    emit loaded();
    QPointer<NewsItem> self(this);
    Platform::scheduler().after(FOOTER_DELAY_MS, [self] {
        if (!self) return;
        self->m_footer = true;
        emit self->imageFooterVisibleChanged();
    });
}

NewsVO NewsItem::record() const {
    NewsVO vo(m_news.image, m_news.text, m_news.title, m_news.imageRation);
    vo.ID = feedPosition();
    return vo;
}

void NewsItem::tap(double x, double y, double cardWidth, double cardHeight) {
    m_clickH = x - cardWidth / 2;
    m_clickV = y - cardHeight / 2;
    emit clicked();
    const NewsVO vo = record();
    QPointer<NewsItem> self(this);
    Platform::scheduler().after(SkinSettings::CLICK_IMAGE_DURATION, [self, vo] {
        Norvel* app = Norvel::Instance();
        // The user may have left the list during the ripple; the item then opens over nothing else.
        if (!self || !app || app->navigator()->active() != self->parent()) return;
        // Tablets have no layout of their own here: a tap opens the item as on a phone.
        app->navigator()->push<NewsDetailsView>(vo);
    });
}
