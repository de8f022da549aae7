#pragma once
#include "ProductRender.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One food of the add-eaten screen's recent and frequent list: its name, the weight last used and the
// kilocalories of that weight, under the caption of its group. Shown with the result rows' look.
class QuickFoodRender : public ProductRender {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the add-eaten screen")
    Q_PROPERTY(QString section READ section CONSTANT FINAL)
public:
    QuickFoodRender(ProductVO product, QString section, QObject* parent = nullptr);
    QString section() const { return m_section; }

private:
    QString m_section;
};
