#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

// An ordered list of rows (headers, items) that a list look shows one delegate per row.
// Roles: "row" (the row's object) and "header" (true for a row that is a plain label).
// A row's object is made only when it is first asked for (a delegate scrolling into view, a caller
// of at()), so a long history costs a few integers per row until it is looked at.
// The list does not own the objects; the factory parents them.
class RowList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Roles { RowRole = Qt::UserRole + 1, HeaderRole };
    using QAbstractListModel::QAbstractListModel;

    struct Row {
        bool header = false;
        int source = -1;         // what the factory makes the row from (the screen's own numbering)
        int index = -1;          // a position the screen keeps up to date (an entry's place in the diary)
        QObject* made = nullptr; // the row's object once made
    };
    using Factory = std::function<QObject*(const Row&)>;
    void setFactory(Factory f) { m_factory = std::move(f); }
    // Rows that are not on the list yet: `more` adds the next of them (append), called when the look
    // asks for more or a row near the end is first shown, while `hasMore` says there are some.
    void setMore(std::function<bool()> hasMore, std::function<void()> more);

    // Replaces every row at once (one reset for the look instead of a signal per row).
    void assign(QList<Row> rows);
    // Takes the row holding that object off the list; false when it is not there.
    bool remove(QObject* row);
    // Where the row holding that object stands; -1 when it is not there.
    int indexOf(const QObject* row) const;
    // Puts a row in at position i (kept inside the list).
    void insert(int i, Row row);
    void append(QList<Row> rows);
    void removeAt(int i);
    void clear();

    int count() const { return int(m_rows.size()); }
    // The row's object, made now when it has not been yet.
    QObject* at(int i) const;
    // Made objects only, without making any (for updating what is already shown).
    QObject* madeAt(int i) const { return i >= 0 && i < count() ? m_rows[i].made : nullptr; }
    bool isHeader(int i) const { return i >= 0 && i < count() && m_rows[i].header; }
    const Row& rowAt(int i) const { return m_rows[i]; }
    Row& rowAt(int i) { return m_rows[i]; }
    // How many row objects exist so far.
    int madeCount() const { return m_made; }

    int rowCount(const QModelIndex& = {}) const override { return count(); }
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    mutable QList<Row> m_rows;
    mutable int m_made = 0;
    Factory m_factory;
    std::function<bool()> m_hasMore;
    std::function<void()> m_more;
    mutable bool m_moreAsked = false; // a fetch is on its way
};
