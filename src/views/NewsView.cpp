/*
 * Fills the news feed in timed steps: created() waits before showNews() appends the first cards,
 * and showNews() then sets timers that hide the loader and show the load-more button.
 * Settings::lastNewsId carries the last card's number from one batch to the next.
 */
#include "NewsView.h"

#include "Message.h"
#include "Norvel.h"
#include "Settings.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"
#include "views/ui/Header.h"

#include <QPointer>

NewsView::NewsView() : m_cards(new NewsItemList(this)) {}

void NewsView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    QPointer<NewsView> self(this);
    Platform::scheduler().after(SHOW_DELAY_MS, [self] {
        if (self) self->showNews();
    });
    if (Shared::FirstRunSO().firstRunNews) {
        Platform::scheduler().after(HINT_DELAY_MS, [] {
            Message::toast(Message::FirstRunNews, true);
            // The record is read when the timer fires, so only this flag changes. The lambda holds
            // nothing of the screen and runs even if the screen is gone.
            FirstRunVO f = Shared::FirstRunSO();
            f.firstRunNews = false;
            Shared::FirstRunSO(f);
        });
    }
}

void NewsView::addCard() {
    // Each card sends its own request at creation, whatever the list shows.
    m_cards->append(new NewsItem(Settings::lastNewsId, -1, this));
}

void NewsView::showNews() {
    for (int i = 0; i < FIRST_CARDS; ++i) {
        // Starts again from 0: the first cards are 0 to 4, and the next press adds 5, 6 and 7.
        Settings::lastNewsId = i;
        addCard();
    }
    QPointer<NewsView> self(this);
    Platform::scheduler().after(LOADER_DELAY_MS, [self] {
        if (!self || !self->m_loader) return;
        self->m_loader = false;
        emit self->loaderVisibleChanged();
    });
    Platform::scheduler().after(BUTTON_DELAY_MS, [self] {
        if (!self || self->m_button) return;
        self->m_button = true;
        emit self->addNewsBtnVisibleChanged();
    });
}

void NewsView::addNewsHandler() {
    Message::toast(LOADING_TOAST);
    for (int i = 0; i < MORE_CARDS; ++i) {
        ++Settings::lastNewsId;
        addCard();
    }
}
