#pragma once
#include "Screen.h"
#include "vo/ProductVO.h"

#include <QtQml/qqmlregistration.h>

class QNetworkReply;
class NumericStepper;
class ButtonMD;

// "Добавить новый продукт": a product the catalogue lacks, into today's diary and the own list, or
// into the own list only; or just a number of kilocalories.
class CreateNewProductView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    Q_MOC_INCLUDE("views/ui/NumericStepper.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString NameProduct READ nameProduct WRITE setNameProduct NOTIFY nameProductChanged FINAL)
    Q_PROPERTY(NumericStepper* myKKal2 READ myKKal2 CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myProt READ myProt CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myFat READ myFat CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myCarb READ myCarb CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myWeight READ myWeight CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myKKal READ myKKal CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btn00 READ btn00 CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btnOwnList READ btnOwnList CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btnKkal READ btnKkal CONSTANT FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Добавить новый продукт");
    static inline const QString SCRIPT = QStringLiteral("sendProduct.php");
    static inline const QString CALORIES_ONLY = QStringLiteral("Без названия, только калории");
    static inline const QString NO_WEIGHT = QStringLiteral("Укажите вес больше нуля");
    static inline const QString NO_KKAL = QStringLiteral("Укажите калории больше нуля");
    // The own-list button's mode: any non-empty text keeps the diary as it is.
    static inline const QString OWN_LIST_MODE = QStringLiteral("db");

    CreateNewProductView();
    QString look() const override { return QStringLiteral("CreateNewProductView"); }
    void created() override;

    // Empty mode: into the diary and the own list; any other mode: into the own list only.
    void addProductHandler(const QString& mode = QString());
    void addKkalHandler();

    // Sends a product new to the own list to the app server; nothing waits for the answer.
    static QNetworkReply* sendData2Server(const ProductVO& product);

    QString nameProduct() const { return m_name; }
    void setNameProduct(const QString& name);

    NumericStepper* myKKal2() const { return m_myKKal2; }
    NumericStepper* myProt() const { return m_myProt; }
    NumericStepper* myFat() const { return m_myFat; }
    NumericStepper* myCarb() const { return m_myCarb; }
    NumericStepper* myWeight() const { return m_myWeight; }
    NumericStepper* myKKal() const { return m_myKKal; }
    ButtonMD* btn00() const { return m_btn00; }
    ButtonMD* btnOwnList() const { return m_btnOwnList; }
    ButtonMD* btnKkal() const { return m_btnKkal; }

signals:
    void nameProductChanged();

private:
    QString m_name;
    NumericStepper* m_myKKal2;
    NumericStepper* m_myProt;
    NumericStepper* m_myFat;
    NumericStepper* m_myCarb;
    NumericStepper* m_myWeight;
    NumericStepper* m_myKKal;
    ButtonMD* m_btn00;
    ButtonMD* m_btnOwnList;
    ButtonMD* m_btnKkal;
};
