import QtQuick
import Norvel.Core as Core
import NorvelApp

// "Лента": the feed of cards.
Rectangle {
    id: page
    required property Core.NewsView view
    color: Theme.background
    NewsList {
        objectName: "newsList"
        anchors.fill: parent
        cards: page.view.cards
        loaderVisible: page.view.loaderVisible
        moreVisible: page.view.addNewsBtnVisible
        onMore: page.view.addNewsHandler()
    }
}
