/*
 * Shows the stored favourites page by page, working on a reversed copy of the list. With entries
 * present, two chained timers first fill in the cards and then take the loader away and offer the
 * button for more; an empty list skips both timers and shows the not-found state at once.
 */
#include "FavView.h"

#include "Message.h"
#include "Norvel.h"
#include "platform/Platform.h"
#include "utils/Shared.h"
#include "views/NewsView.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"
#include "views/ui/Header.h"

#include <QPointer>
#include <algorithm>

FavView::FavView() : m_cards(new NewsItemList(this)) {}

void FavView::created() {
    Norvel::Instance()->header()->setText(TITLE);
    Norvel::backCounter = 0;
    // A copy: the stored order stays as it is.
    m_entries = Shared::FAVORITES();
    std::reverse(m_entries.begin(), m_entries.end());
    if (m_entries.isEmpty()) {
        m_button = false;
        m_loader = false;
        m_nonFound = true;
        emit changed();
        return;
    }
    // Either timer may fire after the screen is gone, so each checks this pointer before touching
    // it.
    QPointer<FavView> self(this);
    Platform::scheduler().after(SHOW_DELAY_MS, [self] {
        if (!self) return;
        self->showPage(FIRST_PAGE);
        if (self->m_entries.size() < FIRST_PAGE) self->m_button = false;
        emit self->changed();
        Platform::scheduler().after(LOADER_DELAY_MS, [self] {
            if (!self) return;
            self->m_loader = false;
            self->showButtonIfMore();
            emit self->changed();
        });
    });
}

// Continues from the number of cards already shown and stops at the end: of 12 entries, the first
// page takes 10 and a press adds 2.
void FavView::showPage(int size) {
    const int end = std::min<int>(m_cards->count() + size, int(m_entries.size()));
    for (int i = m_cards->count(); i < end; ++i)
        m_cards->append(new NewsItem(-1, m_entries[i], this));
}

void FavView::showButtonIfMore() {
    if (m_cards->count() < m_entries.size()) m_button = true;
}

void FavView::addNewsHandler() {
    Message::toast(NewsView::LOADING_TOAST);
    showPage(MORE_PAGE);
    showButtonIfMore();
    emit changed();
}
