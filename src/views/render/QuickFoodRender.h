#pragma once
#include "vo/ProductVO.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One food of the add-eaten screen's recent and frequent list: its name, the weight last used and the
// kilocalories of that weight, under the caption of its group.
class QuickFoodRender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the add-eaten screen")
    Q_PROPERTY(QString nLabel READ nLabel CONSTANT)
    Q_PROPERTY(QString dLabel READ dLabel CONSTANT)
    Q_PROPERTY(QString section READ section CONSTANT)
public:
    QuickFoodRender(ProductVO product, QString section, QObject* parent = nullptr);
    QString nLabel() const { return m_product.name; }
    QString dLabel() const { return m_description; }
    QString section() const { return m_section; }
    const ProductVO& product() const { return m_product; } // per 100 g, weight last used

private:
    ProductVO m_product;
    QString m_section;
    QString m_description;
};
