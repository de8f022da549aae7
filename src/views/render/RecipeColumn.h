#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The recipe screen's column: its layout elements first, then the rows appended for a recipe.
// Roles: kind, text, source (a picture address), width, height, indent.
class RecipeColumn : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Kind { Layout, Heading, Label, Photo, Credit };
    Q_ENUM(Kind)
    enum Roles { KindRole = Qt::UserRole + 1, TextRole, SourceRole, WidthRole, HeightRole, IndentRole };

    struct Row {
        Kind kind = Label;
        QString text; // plain text; a layout element's name
        QString source;
        double width = 0;
        double height = 0;
        int indent = 0;
        bool operator==(const Row&) const = default;
    };
    using QAbstractListModel::QAbstractListModel;

    void append(const Row& row);
    void append(const QList<Row>& rows); // one insertion for the look
    // Removes every row after the first `keep`, from the last one back.
    void truncate(int keep);

    int count() const { return int(m_rows.size()); }
    const Row& at(int i) const { return m_rows.at(i); }
    const QList<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& = {}) const override { return count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
