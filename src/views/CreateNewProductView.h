#pragma once
#include "Screen.h"
#include "views/ObjectList.h"
#include "vo/ProductVO.h"

#include <QList>
#include <optional>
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
    // What the field says under the name while it is typed: how much of the limit is used, or that
    // the limit has been reached.
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY nameProductChanged FINAL)
    Q_PROPERTY(bool nameAtLimit READ nameAtLimit NOTIFY nameProductChanged FINAL)
    // The own products, each to be edited in the form above or removed; the diary keeps its entries.
    Q_PROPERTY(QVariantList ownList READ ownListItems NOTIFY ownListChanged FINAL)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged FINAL)
    Q_PROPERTY(ButtonMD* btnSave READ btnSave CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* btnCancel READ btnCancel CONSTANT FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Добавить новый продукт");
    static inline const QString SCRIPT = QStringLiteral("sendProduct.php");
    static inline const QString CALORIES_ONLY = QStringLiteral("Без названия, только калории");
    static inline const QString NO_WEIGHT = QStringLiteral("Укажите вес больше нуля");
    static inline const QString NO_KKAL = QStringLiteral("Укажите калории больше нуля");
    // The own-list button's mode: any non-empty text keeps the diary as it is.
    static inline const QString OWN_LIST_MODE = QStringLiteral("db");
    static inline const QString OWN_SAVED = QStringLiteral("Сохранили ");
    static inline const QString OWN_REMOVED = QStringLiteral("Удалили из моей базы ");
    static inline const QString OWN_TAKEN = QStringLiteral("Продукт с таким названием уже есть в моей базе");
    static inline const QString OWN_GONE = QStringLiteral("Этого продукта уже нет в моей базе");
    // The longest name the app server takes, in characters (code points), as it counts them.
    static constexpr int MAX_NAME = 200;
    static inline const QString NAME_LIMIT = QStringLiteral("Не больше 200 символов");

    CreateNewProductView();
    QString look() const override { return QStringLiteral("CreateNewProductView"); }
    void created() override;

    // Empty mode: into the diary and the own list; any other mode: into the own list only.
    void addProductHandler(const QString& mode = QString());
    void addKkalHandler();

    // An own product into the form, to be saved over it (saveOwnHandler) or left (cancelEdit).
    Q_INVOKABLE void editOwn(int index);
    Q_INVOKABLE void removeOwn(int index);
    void saveOwnHandler();
    Q_INVOKABLE void cancelEdit();
    QList<QObject*> ownList() const { return m_ownList; }
    bool editing() const { return m_editing.has_value(); }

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
    ButtonMD* btnSave() const { return m_btnSave; }
    ButtonMD* btnCancel() const { return m_btnCancel; }

    QVariantList ownListItems() const { return objectList(m_ownList); }

signals:
    void nameProductChanged();
    void ownListChanged();
    void editingChanged();

private:
    void readOwnList();
    // Where the product shown at `index` is in the stored list now, or -1.
    static qsizetype findOwn(const QList<ProductVO>& own, const ProductVO& p, qsizetype index);
    void setEditing(std::optional<std::pair<ProductVO, qsizetype>> e);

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
    ButtonMD* m_btnSave;
    ButtonMD* m_btnCancel;
    QList<QObject*> m_ownList;
    std::optional<std::pair<ProductVO, qsizetype>> m_editing; // as stored, and where it was listed
};
