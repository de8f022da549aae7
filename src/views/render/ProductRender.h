#pragma once
#include "vo/ProductVO.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One entry of the add-eaten screen's result list: the name and the per-100 g description.
class ProductRender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made in C++ by the object that owns it.")
    Q_PROPERTY(QString nLabel READ nLabel CONSTANT FINAL)
    Q_PROPERTY(QString dLabel READ dLabel CONSTANT FINAL)
    Q_PROPERTY(int width READ width CONSTANT FINAL)
    Q_PROPERTY(QString look READ look CONSTANT FINAL)
public:
    static constexpr int WIDTH = 400;
    explicit ProductRender(ProductVO product, QObject* parent = nullptr);
    QString nLabel() const { return m_product.name; }
    QString dLabel() const { return m_description; }
    int width() const { return WIDTH; }
    QString look() const { return QStringLiteral("ProductRender"); }
    const ProductVO& product() const { return m_product; }

protected:
    // A row that describes its food its own way (the recent foods: the weight last used).
    ProductRender(ProductVO product, QString description, QObject* parent)
        : QObject(parent), m_product(std::move(product)), m_description(std::move(description)) {}

private:
    ProductVO m_product;
    QString m_description;
};
