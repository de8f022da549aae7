/*
 * Serves rows to a list view and creates their objects late. Reading the row role goes through
 * at(), which asks the factory for an object if the row has none and stores it in the row. Reading
 * near the end also queues a fetch, which calls the screen's callback for further rows. Both reads
 * are const, so the rows, the made count and the fetch flag are mutable.
 */
#include "RowList.h"

#include <QMetaObject>
#include <algorithm>

namespace {
// Rows from the end at which the next page is asked for, so a fling does not stop at the end first.
constexpr int AHEAD = 40;
} // namespace

QObject* RowList::at(int i) const {
    if (i < 0 || i >= count()) return nullptr;
    // This reference stays in use across the factory call, so the factory must not add or remove
    // rows.
    Row& r = m_rows[i];
    if (!r.made && m_factory) {
        r.made = m_factory(r);
        // A factory that returns null leaves the row unmade, and the next request tries again.
        if (r.made) ++m_made;
    }
    return r.made;
}

bool RowList::remove(QObject* row) {
    const int i = indexOf(row);
    if (i < 0) return false;
    beginRemoveRows({}, i, i);
    m_rows.removeAt(i);
    endRemoveRows();
    emit countChanged();
    return true;
}

int RowList::indexOf(const QObject* row) const {
    // Unmade rows hold a null pointer, so a null argument would otherwise match the first of them.
    if (!row) return -1;
    for (int i = 0; i < count(); ++i)
        if (m_rows[i].made == row) return i;
    return -1;
}

void RowList::insert(int i, Row row) {
    // Position count() is allowed and puts the row last; a negative one puts it first.
    i = std::clamp(i, 0, count());
    beginInsertRows({}, i, i);
    m_made += row.made != nullptr;
    m_rows.insert(i, row);
    endInsertRows();
    emit countChanged();
}

void RowList::append(QList<Row> rows) {
    if (rows.isEmpty()) return;
    beginInsertRows({}, count(), count() + int(rows.size()) - 1);
    for (const Row& r : rows)
        m_made += r.made != nullptr;
    m_rows.append(std::move(rows));
    endInsertRows();
    emit countChanged();
}

void RowList::removeAt(int i) {
    if (i < 0 || i >= count()) return;
    beginRemoveRows({}, i, i);
    m_rows.removeAt(i);
    endRemoveRows();
    emit countChanged();
}

void RowList::setMore(std::function<bool()> hasMore, std::function<void()> more) {
    m_hasMore = std::move(hasMore);
    m_more = std::move(more);
}

bool RowList::canFetchMore(const QModelIndex& parent) const {
    // Only the root has rows to fetch. Both callbacks are tested before hasMore is called, since
    // calling an empty std::function throws.
    return !parent.isValid() && m_hasMore && m_more && m_hasMore();
}

void RowList::fetchMore(const QModelIndex& parent) {
    // Cleared before the callback runs, so that reads of the rows it adds can queue the next
    // fetch.
    m_moreAsked = false;
    if (canFetchMore(parent)) m_more();
}

void RowList::assign(QList<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // Counted afresh, because the new rows may arrive with objects already made.
    m_made = 0;
    for (const Row& r : m_rows)
        m_made += r.made != nullptr;
    endResetModel();
    emit countChanged();
}

void RowList::clear() {
    if (m_rows.isEmpty()) return;
    beginResetModel();
    m_rows.clear();
    m_made = 0;
    endResetModel();
    emit countChanged();
}

QVariant RowList::data(const QModelIndex& index, int role) const {
    const int i = index.row();
    if (i < 0 || i >= count()) return {};
    if (role == RowRole) {
        // Rows are not added while the look reads one: the next page comes right after.
        if (i >= count() - AHEAD && !m_moreAsked && canFetchMore({})) {
            // Stays set until fetchMore runs, so many rows read in one pass queue a single fetch.
            // With 100 rows, row 60 is the first to ask. The list is the context of the queued
            // call, which is dropped if the list is destroyed first.
            m_moreAsked = true;
            QMetaObject::invokeMethod(
                const_cast<RowList*>(this), [this] { const_cast<RowList*>(this)->fetchMore({}); },
                Qt::QueuedConnection);
        }
        return QVariant::fromValue(at(i));
    }
    if (role == HeaderRole) return m_rows[i].header;
    return {};
}

QHash<int, QByteArray> RowList::roleNames() const {
    return {{RowRole, "row"}, {HeaderRole, "header"}};
}
