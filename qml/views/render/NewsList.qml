import QtQuick
import Norvel.Core as Core
import NorvelApp

// The list of news cards shared by the feed and the favourites: the loading placeholder over its top,
// one delegate per card made as it scrolls into view, and the load-more button last.
ListView {
    id: list
    // What the feed or the favourites screen holds (two C++ types), and its load-more action.
    required property Core.NewsItemList cards
    required property bool loaderVisible
    required property bool moreVisible
    signal more()
    property string loadingText: "Загружаем новости…"
    clip: true
    spacing: Theme.spacingM
    topMargin: Theme.spacingM
    bottomMargin: Theme.spacingM
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: list.cards

    // The loading placeholder floats over the top of the list rather than taking a place in it, so
    // the cards do not move when it goes.
    Rectangle {
        objectName: "newsLoader"
        parent: list
        z: 2
        anchors.top: parent.top
        anchors.topMargin: Theme.spacingM
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(loadingLabel.implicitWidth + 2 * Theme.spacingL, list.width - 2 * Theme.spacingM)
        height: loadingLabel.implicitHeight + Theme.spacingM
        radius: height / 2
        color: Theme.surface
        border.width: 1
        border.color: Theme.cardBorder
        visible: list.loaderVisible
        Text {
            id: loadingLabel
            anchors.centerIn: parent
            width: Math.min(loadingLabel.implicitWidth, loadingLabel.parent.width - 2 * Theme.spacingM)
            elide: Text.ElideRight
            text: list.loadingText
            textFormat: Text.PlainText
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
    }

    delegate: Item {
        id: slot
        readonly property NewsList owner: list // qmllint disable unqualified
        required property Core.NewsItem card
        width: slot.owner.width
        height: look.height
        NewsItem {
            id: look
            view: slot.card
            width: Math.min(slot.width - 2 * Theme.spacingM, Theme.cardWidth)
            x: (slot.width - width) / 2
        }
    }

    footer: Item {
        id: more
        readonly property NewsList owner: list // qmllint disable unqualified
        width: more.owner.width
        height: more.owner.moreVisible ? moreButton.height + 2 * Theme.spacingM : 0
        Rectangle {
            id: moreButton
            objectName: "addNewsBtn"
            visible: more.owner.moreVisible
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * Theme.spacingM, 280)
            height: 44
            radius: height / 2
            color: moreArea.pressed ? Theme.mainDark : Theme.mainMedium
            Text {
                anchors.centerIn: parent
                text: "Показать ещё"
                textFormat: Text.PlainText
                color: Theme.white
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontBody
            }
            MouseArea {
                id: moreArea
                anchors.fill: parent
                onClicked: more.owner.more()
            }
        }
    }
}
