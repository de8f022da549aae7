/*
 * Declares a screen that holds its card list and two flags for its look, the loading placeholder
 * and the load-more button. Each flag flips once and has its own signal.
 */
#pragma once
#include "Screen.h"

#include <QtQml/qqmlregistration.h>

class NewsItem;
class NewsItemList;

// "Лента": the news feed, five cards at first and three more per press of load-more.
class NewsView : public Screen {
    Q_OBJECT
    Q_MOC_INCLUDE("views/render/NewsItemList.h")
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(NewsItemList* cards READ cards CONSTANT FINAL)
    Q_PROPERTY(bool loaderVisible READ loaderVisible NOTIFY loaderVisibleChanged FINAL)
    Q_PROPERTY(bool addNewsBtnVisible READ addNewsBtnVisible NOTIFY addNewsBtnVisibleChanged FINAL)
public:
    static inline const QString TITLE = QStringLiteral("Лента");
    static inline const QString LOADING_TOAST = QStringLiteral("Загружаем…");
    // This and HINT_DELAY_MS count from created(), while the next two count from showNews(), so
    // the button appears after 300 + 3000 = 3300 ms.
    static constexpr int SHOW_DELAY_MS = 300;
    static constexpr int HINT_DELAY_MS = 2000;
    static constexpr int LOADER_DELAY_MS = 1000;
    static constexpr int BUTTON_DELAY_MS = 3000;
    static constexpr int FIRST_CARDS = 5;
    static constexpr int MORE_CARDS = 3;

    NewsView();
    QString look() const override { return QStringLiteral("NewsView"); }
    // Without this, coming back would build a new screen, cut the feed to its first cards and send
    // their requests again.
    bool keepAlive() const override { return true; }
    void created() override;

    void showNews();
    // The load-more button's action.
    Q_INVOKABLE void addNewsHandler();

    NewsItemList* cards() const { return m_cards; }
    // The loading placeholder, the screen's first element until it is removed.
    bool loaderVisible() const { return m_loader; }
    bool addNewsBtnVisible() const { return m_button; }

signals:
    void loaderVisibleChanged();
    void addNewsBtnVisibleChanged();

private:
    void addCard();
    // Made in the constructor, so the constant property has a list from the start.
    NewsItemList* m_cards;
    bool m_loader = true;
    bool m_button = false;
};
