#pragma once
#include "Screen.h"
#include "Settings.h"
#include "vo/IngredientVO.h"
#include "vo/RecipeVO.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ButtonMD;
class RecipeColumn;

// "Диета": suggests one simple dish read from a recipe page, and finds another on request.
class ProView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/render/RecipeColumn.h")
    Q_MOC_INCLUDE("views/ui/ButtonMD.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString infoLabel READ infoLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString titleLabel READ titleLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString kkalLabel READ kkalLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString kkalLabel2 READ kkalLabel2 NOTIFY changed FINAL)
    Q_PROPERTY(QString img READ img NOTIFY changed FINAL)
    Q_PROPERTY(int bgColor READ bgColor NOTIFY changed FINAL)
    Q_PROPERTY(bool needArrow READ needArrow NOTIFY changed FINAL)
    Q_PROPERTY(bool fotterColor READ fotterColor NOTIFY changed FINAL)
    Q_PROPERTY(bool findMoreVisible READ findMoreVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool shadowVisible READ shadowVisible NOTIFY changed FINAL)
    Q_PROPERTY(double rowWidth READ rowWidth NOTIFY changed FINAL)
    // A step photo's height over its width, for whatever width the look gives it.
    Q_PROPERTY(double photoRatio READ photoRatio CONSTANT FINAL)
    Q_PROPERTY(ButtonMD* findMore READ findMore CONSTANT FINAL)
    Q_PROPERTY(RecipeColumn* vGroupContainer READ vGroupContainer CONSTANT FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Диета");
    static inline const QString INFO_SEARCH = QStringLiteral("Ищем что-нибудь перекусить...");
    static inline const QString INFO_FOUND = QStringLiteral(
        "Проанализировав вашу активности, мы подобрали вам рецепт простого блюда, для восполнения "
        "недостающих калорий.");
    static inline const QString INFO_SEARCH_MORE =
        QStringLiteral("Сейчас приложение постарается ещё что-нибудь найти...");
    static inline const QString KKAL_UNIT = QStringLiteral("ккал");
    static inline const QString INGREDIENTS = QStringLiteral("Ингредиенты:");
    static inline const QString STEPS = QStringLiteral("Описание рецепта:");
    static inline const QString FIND_MORE = QStringLiteral("Другой рецепт");
    static constexpr int FIND_DELAY_MS = 300;
    static constexpr int INDENT = 16;
    static constexpr int TABLET_GAP = 6;
    // The column's first elements, from the layout: the cover block and the information text.
    static constexpr int LAYOUT_ROWS = 2;
    // A page may list any number of ingredients and steps; the screen shows at most this many of each.
    static constexpr int MAX_SHOWN = 50;

    ProView();
    QString look() const override { return QStringLiteral("ProView"); }
    void created() override;
    bool keepAlive() const override { return true; }

    void startFind(bool forceNew);
    void findRecipesHandler(const QString& cover, const QString& title, const QString& kkal,
                            const QList<RecipeVO>& steps, const QList<IngredientVO>& ingredients);
    void loadNewRecipeHandler();

    // "Спасибо <site> за вкусные рецепты".
    static QString creditText();
    // The address when it is http or https, else nothing: pages must not make us load other schemes.
    static QString pictureAddress(const QString& address);

    int fromKkal() const { return m_fromKkal; }
    int toKkal() const { return m_toKkal; }
    QString infoLabel() const { return m_info; }
    QString titleLabel() const { return m_title; }
    QString kkalLabel() const { return m_kkal; }
    QString kkalLabel2() const { return m_kkalUnit; }
    QString img() const { return m_img; }
    int bgColor() const { return int(m_bgColor); }
    bool needArrow() const { return m_needArrow; }
    bool fotterColor() const { return m_fotterColor; }
    bool findMoreVisible() const { return m_findMoreVisible; }
    bool shadowVisible() const { return m_shadowVisible; }
    // Every appended row is this wide: the screen, or half of it less 6 on a tablet.
    double rowWidth() const;
    static double photoRatio() { return Settings::RATION2; }
    ButtonMD* findMore() const { return m_findMore; }
    RecipeColumn* vGroupContainer() const { return m_column; }

signals:
    void changed();

private:
    int m_fromKkal = 0;
    int m_toKkal = 0;
    quint32 m_bgColor = 0;
    bool m_needArrow = true;
    bool m_fotterColor = false;
    bool m_findMoreVisible = false;
    bool m_shadowVisible = false;
    QString m_info, m_title, m_kkal, m_kkalUnit, m_img;
    // Only the latest search may fill the screen.
    quint64 m_search = 0;
    ButtonMD* m_findMore;
    RecipeColumn* m_column;
};
