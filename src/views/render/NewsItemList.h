#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class NewsItem;

// The cards of a news list in order, for a list look (role "card"). The screen owns the cards.
class NewsItemList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen owns its rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Roles { CardRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    void append(NewsItem* card);
    int count() const { return int(m_cards.size()); }
    NewsItem* at(int i) const { return i >= 0 && i < count() ? m_cards[i] : nullptr; }
    Q_INVOKABLE QObject* card(int i) const;

    int rowCount(const QModelIndex& = {}) const override { return count(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{CardRole, "card"}}; }

signals:
    void countChanged();

private:
    QList<NewsItem*> m_cards;
};
