#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QObject>

// An ordered list of row objects (headers, items) that a list look shows one delegate per row.
// Roles: "row" (the object) and "header" (true for a row that is a plain label).
// The list does not own its rows; the screen that makes them parents them.
class RowList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles { RowRole = Qt::UserRole + 1, HeaderRole };
    using QAbstractListModel::QAbstractListModel;

    struct Row {
        QObject* row;
        bool header;
    };
    void insert(int at, QObject* row, bool header);
    // Replaces every row at once (one reset for the look instead of a signal per row).
    void assign(QList<Row> rows);
    // Takes the row off the list; false when it is not there.
    bool remove(QObject* row);
    void clear();

    int count() const { return int(m_rows.size()); }
    QObject* at(int i) const { return i >= 0 && i < count() ? m_rows[i].row : nullptr; }
    bool isHeader(int i) const { return i >= 0 && i < count() && m_rows[i].header; }

    int rowCount(const QModelIndex& = {}) const override { return count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
