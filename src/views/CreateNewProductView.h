#pragma once
#include "Screen.h"
#include "vo/ProductVO.h"

class QNetworkReply;

// "Добавить новый продукт": a product the catalogue lacks, into the diary and the own list.
class CreateNewProductView : public Screen {
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Добавить новый продукт");
    static inline const QString SCRIPT = QStringLiteral("sendProduct.php");

    QString look() const override { return QStringLiteral("CreateNewProductView"); }

    // Sends a product new to the own list to the app server; nothing waits for the answer.
    static QNetworkReply* sendData2Server(const ProductVO& product);
};
