/*
 * Feeds news cards to a view, announcing each one as it is appended; a position outside the list
 * yields a null card.
 */
#include "NewsItemList.h"

#include "NewsItem.h"

void NewsItemList::append(NewsItem* card) {
    beginInsertRows({}, count(), count());
    m_cards.append(card);
    endInsertRows();
    emit countChanged();
}

QObject* NewsItemList::card(int i) const {
    return at(i);
}

QVariant NewsItemList::data(const QModelIndex& index, int role) const {
    if (role != CardRole) return {};
    return QVariant::fromValue(static_cast<QObject*>(at(index.row())));
}
