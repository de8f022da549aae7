/*
 * Keeps the rows of the recipe column and reports their changes to the view. A batch is announced
 * as one insertion, while truncate announces its removals one by one; either way countChanged
 * follows once, when the rows are final.
 */
#include "RecipeColumn.h"

void RecipeColumn::append(const Row& row) {
    append(QList<Row>{row});
}

void RecipeColumn::append(const QList<Row>& rows) {
    if (rows.isEmpty()) return;
    // The last position is inclusive: 3 rows added to 5 are announced as 5 to 7. An empty batch
    // would give 5 to 4, hence the early return.
    beginInsertRows({}, count(), count() + int(rows.size()) - 1);
    m_rows << rows;
    endInsertRows();
    emit countChanged();
}

void RecipeColumn::truncate(int keep) {
    // A negative keep counts as 0 and empties the column.
    keep = std::max(keep, 0);
    if (count() <= keep) return;
    // Going backwards, the row removed is the last one each time, so positions still to be visited
    // do not shift.
    for (int i = count() - 1; i >= keep; --i) {
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    emit countChanged();
}

QVariant RecipeColumn::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const Row& r = m_rows[index.row()];
    switch (role) {
    case KindRole:
        return int(r.kind);
    case TextRole:
        return r.text;
    case SourceRole:
        return r.source;
    case WidthRole:
        return r.width;
    case HeightRole:
        return r.height;
    case IndentRole:
        return r.indent;
    default:
        return {};
    }
}

QHash<int, QByteArray> RecipeColumn::roleNames() const {
    return {{KindRole, "kind"},      {TextRole, "text"},        {SourceRole, "source"},
            {WidthRole, "rowWidth"}, {HeightRole, "rowHeight"}, {IndentRole, "indent"}};
}
