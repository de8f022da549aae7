#pragma once
#include "Screen.h"
#include "vo/ProductVO.h"

class RowList;
class ProductAddItem;

// "Мой рацион": the whole diary grouped by day, newest first; built afresh whenever it shows.
class MyRationView : public Screen {
    Q_OBJECT
    Q_PROPERTY(QObject* onProducts READ onProductsObject CONSTANT)
    Q_PROPERTY(bool emptyList READ emptyList NOTIFY emptyListChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
public:
    static inline const QString TITLE = QStringLiteral("Мой рацион");

    MyRationView();
    QString look() const override { return QStringLiteral("MyRationView"); }
    void created() override;

    void showProducts();
    // The delete icon of an item: the item goes at once, then that very entry leaves the stored diary.
    void removeProductHandler(const ProductVO& entryRef, ProductAddItem* item);

    RowList* onProducts() const { return m_rows; }
    QObject* onProductsObject() const;
    bool emptyList() const { return m_emptyList; }
    QString emptyText() const;

signals:
    void emptyListChanged();

private:
    RowList* m_rows;
    bool m_emptyList = true;
};
