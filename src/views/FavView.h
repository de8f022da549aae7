#pragma once
#include "Screen.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

class NewsItemList;

// "Избранное": the favourite items, the last stored first, ten at first and five more per press.
class FavView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/render/NewsItemList.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(NewsItemList* cards READ cards CONSTANT FINAL)
    Q_PROPERTY(bool loaderVisible READ loaderVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool addNewsBtnVisible READ addNewsBtnVisible NOTIFY changed FINAL)
    Q_PROPERTY(bool visibleNonFound READ visibleNonFound NOTIFY changed FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Избранное");
    static constexpr int SHOW_DELAY_MS = 300;
    static constexpr int LOADER_DELAY_MS = 1000;
    static constexpr int FIRST_PAGE = 10;
    static constexpr int MORE_PAGE = 5;

    FavView();
    QString look() const override { return QStringLiteral("FavView"); }
    void created() override;

    // The load-more button's action.
    Q_INVOKABLE void addNewsHandler();

    NewsItemList* cards() const { return m_cards; }
    // The entries in display order (the stored list reversed).
    const QList<int>& entries() const { return m_entries; }
    bool loaderVisible() const { return m_loader; }
    bool addNewsBtnVisible() const { return m_button; }
    bool visibleNonFound() const { return m_nonFound; }

signals:
    void changed();

private:
    void showPage(int size);
    void showButtonIfMore();
    NewsItemList* m_cards;
    QList<int> m_entries;
    bool m_loader = true;
    // Before the first page the button shows as the layout has it: hidden.
    bool m_button = false;
    bool m_nonFound = false;
};
