#include "RowList.h"

void RowList::insert(int at, QObject* row, bool header) {
    at = qBound(0, at, count());
    beginInsertRows({}, at, at);
    m_rows.insert(at, Row{row, header});
    endInsertRows();
    emit countChanged();
}

bool RowList::remove(QObject* row) {
    for (int i = 0; i < count(); ++i) {
        if (m_rows[i].row != row) continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
        emit countChanged();
        return true;
    }
    return false;
}

void RowList::assign(QList<Row> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

void RowList::clear() {
    if (m_rows.isEmpty()) return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

QVariant RowList::data(const QModelIndex& index, int role) const {
    const int i = index.row();
    if (i < 0 || i >= count()) return {};
    if (role == RowRole) return QVariant::fromValue(m_rows[i].row);
    if (role == HeaderRole) return m_rows[i].header;
    return {};
}

QHash<int, QByteArray> RowList::roleNames() const {
    return {{RowRole, "row"}, {HeaderRole, "header"}};
}
