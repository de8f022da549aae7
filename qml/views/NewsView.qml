import QtQuick
import NorvelApp

// "Лента": the feed of cards.
Rectangle {
    id: page
    required property QtObject view
    color: Theme.background
    NewsList {
        objectName: "newsList"
        anchors.fill: parent
        owner: page.view
    }
}
