#pragma once
#include "views/Screen.h"
#include "vo/ProductVO.h"

#include <QtQml/qqmlregistration.h>

class NumericStepper;
class ButtonMD;

// The edit screen for one diary entry: its name and, except for water and coffee entries, its weight
// and values. Saving replaces the entry and moves it to the end of the diary.
class EditProductView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    Q_MOC_INCLUDE("views/ui/NumericStepper.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString nameProduct READ nameProduct WRITE setNameProduct NOTIFY nameProductChanged FINAL)
    Q_PROPERTY(bool procutConfig READ procutConfig CONSTANT FINAL) // the value section is on the screen
    Q_PROPERTY(QString dateText READ dateText CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* weight READ weight CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myKKal READ myKKal CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myFat READ myFat CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myCarb READ myCarb CONSTANT FINAL)
    Q_PROPERTY(NumericStepper* myProt READ myProt CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* saveButton READ saveButton CONSTANT FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Редактирование");
    static inline const QString UPDATED = QStringLiteral("Обновленно!");

    // The entry and where it stands in the stored diary (the ration list builds its items from it in order).
    explicit EditProductView(ProductVO entry = ProductVO(), int index = -1, QObject* parent = nullptr);
    QString look() const override { return QStringLiteral("EditProductView"); }
    bool isSubScreen() const override { return true; }
    bool keepAlive() const override { return true; }
    void created() override;

    Q_INVOKABLE void changeWeightHandler();
    Q_INVOKABLE void addProductHandler();
    Q_INVOKABLE void deleteProduct();

    const ProductVO& entry() const { return m_entry; }
    QString nameProduct() const { return m_nameProduct; }
    void setNameProduct(const QString& v);
    bool procutConfig() const { return m_procutConfig; }
    QString dateText() const;

    NumericStepper* weight() const { return m_weight; }
    NumericStepper* myKKal() const { return m_myKKal; }
    NumericStepper* myFat() const { return m_myFat; }
    NumericStepper* myCarb() const { return m_myCarb; }
    NumericStepper* myProt() const { return m_myProt; }
    ButtonMD* saveButton() const { return m_saveButton; }

signals:
    void nameProductChanged();

private:
    void close();

    ProductVO m_entry;
    int m_index;
    QString m_nameProduct;
    bool m_procutConfig;
    NumericStepper* m_weight;
    NumericStepper* m_myKKal;
    NumericStepper* m_myFat;
    NumericStepper* m_myCarb;
    NumericStepper* m_myProt;
    ButtonMD* m_saveButton;
};
