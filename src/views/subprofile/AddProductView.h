#pragma once
#include "model/ProductSearch.h"
#include "model/ProductSuggest.h"
#include "views/ObjectList.h"
#include "views/Screen.h"
#include "vo/ProductVO.h"

#include <QList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class NumericStepper;
class ButtonMD;

// The add-eaten screen: search own products and the catalogue, pick one, state the eaten weight, add.
// It stays open after an add, for the next product.
class AddProductView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    Q_MOC_INCLUDE("views/ui/NumericStepper.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY productNameChanged FINAL)
    Q_PROPERTY(bool searchVisible READ searchVisible NOTIFY searchVisibleChanged FINAL)
    Q_PROPERTY(bool isWeightUI READ isWeightUI NOTIFY isWeightUIChanged FINAL)
    Q_PROPERTY(bool helpVisible READ helpVisible NOTIFY helpVisibleChanged FINAL)
    Q_PROPERTY(QString helpText READ helpText CONSTANT FINAL)
    Q_PROPERTY(QVariantList productList READ productListItems NOTIFY productListChanged FINAL)
    Q_PROPERTY(QString pickedDescription READ pickedDescription NOTIFY isWeightUIChanged FINAL)
    Q_PROPERTY(NumericStepper* myProduct READ myProduct CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* addButton READ addButton CONSTANT FINAL)
    // The kilocalories of the picked food at the weight on the stepper, following it.
    Q_PROPERTY(QString kkalPreview READ kkalPreview NOTIFY kkalPreviewChanged FINAL)
    // The recent and frequent foods shown with the help message, each picked with its last weight.
    Q_PROPERTY(QVariantList quickList READ quickListItems NOTIFY quickListChanged FINAL)
    // After a search that found nothing: the nearest names, best first.
    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY suggestionsChanged FINAL)
    Q_PROPERTY(QString suggestionsTitle READ suggestionsTitle CONSTANT FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Добавьте съеденное");
    static inline const QString LOADING = QStringLiteral("Загрузка данных");
    static inline const QString NOTHING_FOUND = QStringLiteral("Ничего не нашли :(");
    static inline const QString ADDED = QStringLiteral("Добавили ");
    static inline const QString NO_WEIGHT = QStringLiteral("Укажите вес больше нуля");
    static inline const QString FREQUENT = QStringLiteral("Часто едите");
    static inline const QString RECENT = QStringLiteral("Недавно ели");
    static inline const QString SUGGESTIONS = QStringLiteral("Возможно, вы искали");
    static constexpr int SEARCH_DELAY_MS = 600;
    static constexpr int LOAD_DELAY_MS = 500;
    static constexpr double DEFAULT_WEIGHT = 100;

    explicit AddProductView(QObject* parent = nullptr);
    ~AddProductView() override;
    QString look() const override { return QStringLiteral("AddProductView"); }
    bool isSubScreen() const override { return true; }
    void created() override;

    Q_INVOKABLE void searchHandler();
    Q_INVOKABLE void pick(int index); // a tap on the result list's entry
    void changingHandler(const ProductVO& picked);
    Q_INVOKABLE void pickQuick(int index);      // a tap on a recent or frequent food
    Q_INVOKABLE void pickSuggestion(int index); // searches for that name
    Q_INVOKABLE void addHandler();

    QString productName() const { return m_productName; }
    void setProductName(const QString& v);
    bool searchVisible() const { return m_searchVisible; }
    bool isWeightUI() const { return m_isWeightUI; }
    bool helpVisible() const { return m_helpVisible; }
    QString helpText() const;
    QList<QObject*> productList() const { return m_productList; }
    QVariantList productListItems() const { return objectList(m_productList); }
    QList<QObject*> quickList() const { return m_quickList; }
    QVariantList quickListItems() const { return objectList(m_quickList); }
    QStringList suggestions() const { return m_suggestions; }
    QString suggestionsTitle() const { return SUGGESTIONS; }
    QString pickedDescription() const;
    QString kkalPreview() const;
    const std::optional<ProductVO>& pending() const { return m_pending; }

    NumericStepper* myProduct() const { return m_myProduct; }
    ButtonMD* addButton() const { return m_addButton; }

    // Loads the catalogue into Norvel's findProduct unless it is there already.
    static void startLoad(const QString& path);
    // Where the catalogue is read from; tests point it at a fixture.
    static inline QString catalogueSource;

signals:
    void productNameChanged();
    void searchVisibleChanged();
    void isWeightUIChanged();
    void helpVisibleChanged();
    void productListChanged();
    void quickListChanged();
    void suggestionsChanged();
    void kkalPreviewChanged();

private:
    void setList(const QList<ProductVO>& products);
    void readQuickList();
    void setSuggestions(const QStringList& names);
    void setWeightUI(bool v);
    void setHelpVisible(bool v);

    QString m_productName;
    bool m_searchVisible = false;
    bool m_isWeightUI = false;
    bool m_helpVisible = true;
    QList<QObject*> m_productList;
    QList<QObject*> m_quickList;
    std::optional<ProductVO> m_pending;
    ProductSearch m_search;
    ProductSuggest m_suggest;
    QStringList m_suggestions;
    NumericStepper* m_myProduct;
    ButtonMD* m_addButton;
};
