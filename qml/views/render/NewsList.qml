import QtQuick
import NorvelApp

// The list of news cards shared by the feed and the favourites: the loading placeholder over its top,
// one delegate per card made as it scrolls into view, and the load-more button last.
ListView {
    id: list
    required property QtObject owner
    property string loadingText: "Загружаем новости…"
    clip: true
    spacing: Theme.spacingM
    topMargin: Theme.spacingM
    bottomMargin: Theme.spacingM
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: list.owner.cards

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
        visible: list.owner.loaderVisible
        Text {
            id: loadingLabel
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Theme.spacingM)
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
        required property QtObject card
        width: list.width
        height: look.height
        NewsItem {
            id: look
            view: slot.card
            width: Math.min(slot.width - 2 * Theme.spacingM, Theme.cardWidth)
            x: (slot.width - width) / 2
        }
    }

    footer: Item {
        width: list.width
        height: list.owner.addNewsBtnVisible ? moreButton.height + 2 * Theme.spacingM : 0
        Rectangle {
            id: moreButton
            objectName: "addNewsBtn"
            visible: list.owner.addNewsBtnVisible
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
                onClicked: list.owner.addNewsHandler()
            }
        }
    }
}
