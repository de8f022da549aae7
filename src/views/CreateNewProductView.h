#pragma once
#include "Screen.h"
#include "vo/ProductVO.h"

class QNetworkReply;
class NumericStepper;
class ButtonMD;

// "Добавить новый продукт": a product the catalogue lacks, into today's diary and the own list, or
// into the own list only; or just a number of kilocalories.
class CreateNewProductView : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString NameProduct READ nameProduct WRITE setNameProduct NOTIFY nameProductChanged)
    // What the field says under the name while it is typed: how much of the limit is used, or that
    // the limit has been reached.
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY nameProductChanged)
    Q_PROPERTY(bool nameAtLimit READ nameAtLimit NOTIFY nameProductChanged)
    Q_PROPERTY(QObject* myKKal2 READ myKKal2Object CONSTANT)
    Q_PROPERTY(QObject* myProt READ myProtObject CONSTANT)
    Q_PROPERTY(QObject* myFat READ myFatObject CONSTANT)
    Q_PROPERTY(QObject* myCarb READ myCarbObject CONSTANT)
    Q_PROPERTY(QObject* myWeight READ myWeightObject CONSTANT)
    Q_PROPERTY(QObject* myKKal READ myKKalObject CONSTANT)
    Q_PROPERTY(QObject* btn00 READ btn00Object CONSTANT)
    Q_PROPERTY(QObject* btnOwnList READ btnOwnListObject CONSTANT)
    Q_PROPERTY(QObject* btnKkal READ btnKkalObject CONSTANT)
public:
    static inline const QString TITLE = QStringLiteral("Добавить новый продукт");
    static inline const QString SCRIPT = QStringLiteral("sendProduct.php");
    static inline const QString CALORIES_ONLY = QStringLiteral("Без названия, только калории");
    static inline const QString NO_WEIGHT = QStringLiteral("Укажите вес больше нуля");
    static inline const QString NO_KKAL = QStringLiteral("Укажите калории больше нуля");
    // The own-list button's mode: any non-empty text keeps the diary as it is.
    static inline const QString OWN_LIST_MODE = QStringLiteral("db");
    // The longest name the app server takes, in characters (code points), as it counts them.
    static constexpr int MAX_NAME = 200;
    static inline const QString NAME_LIMIT = QStringLiteral("Не больше 200 символов");

    CreateNewProductView();
    QString look() const override { return QStringLiteral("CreateNewProductView"); }
    void created() override;

    // Empty mode: into the diary and the own list; any other mode: into the own list only.
    void addProductHandler(const QString& mode = QString());
    void addKkalHandler();

    // Sends a product new to the own list to the app server; nothing waits for the answer.
    static QNetworkReply* sendData2Server(const ProductVO& product);

    QString nameProduct() const { return m_name; }
    // Takes at most MAX_NAME characters of the name; the rest is dropped, and the hint says why.
    void setNameProduct(const QString& name);
    QString nameHint() const;
    bool nameAtLimit() const;

    NumericStepper* myKKal2() const { return m_myKKal2; }
    NumericStepper* myProt() const { return m_myProt; }
    NumericStepper* myFat() const { return m_myFat; }
    NumericStepper* myCarb() const { return m_myCarb; }
    NumericStepper* myWeight() const { return m_myWeight; }
    NumericStepper* myKKal() const { return m_myKKal; }
    ButtonMD* btn00() const { return m_btn00; }
    ButtonMD* btnOwnList() const { return m_btnOwnList; }
    ButtonMD* btnKkal() const { return m_btnKkal; }

    QObject* myKKal2Object() const;
    QObject* myProtObject() const;
    QObject* myFatObject() const;
    QObject* myCarbObject() const;
    QObject* myWeightObject() const;
    QObject* myKKalObject() const;
    QObject* btn00Object() const;
    QObject* btnOwnListObject() const;
    QObject* btnKkalObject() const;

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
