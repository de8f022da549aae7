#include "RowList.h"

#include <algorithm>

QObject* RowList::at(int i) const {
    if (i < 0 || i >= count()) return nullptr;
    Row& r = m_rows[i];
    if (!r.made && m_factory) {
        r.made = m_factory(r);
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
    if (!row) return -1;
    for (int i = 0; i < count(); ++i)
        if (m_rows[i].made == row) return i;
    return -1;
}

void RowList::insert(int i, Row row) {
    i = std::clamp(i, 0, count());
    beginInsertRows({}, i, i);
    m_made += row.made != nullptr;
    m_rows.insert(i, row);
    endInsertRows();
    emit countChanged();
}

void RowList::assign(QList<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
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
    if (role == RowRole) return QVariant::fromValue(at(i));
    if (role == HeaderRole) return m_rows[i].header;
    return {};
}

QHash<int, QByteArray> RowList::roleNames() const {
    return {{RowRole, "row"}, {HeaderRole, "header"}};
}
