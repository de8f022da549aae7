import QtQuick
import Norvel.Core as Core

// The top bar: one icon button (menu, or back on sub-screens) and the title.
Rectangle {
    id: bar
    required property Core.Header view
    height: Core.SkinSettings.HEADER_HEIGHT
    color: Theme.mainStrong

    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: 3
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.shadowSoft }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Item {
        id: iconButton
        width: bar.height
        height: bar.height
        opacity: bar.view.iconAlpha
        Image {
            anchors.centerIn: parent
            width: 26
            height: 26
            sourceSize.width: 52
            sourceSize.height: 52
            source: bar.view.icon
        }
        MouseArea {
            anchors.fill: parent
            onPressed: bar.view.pressIcon()
            onExited: bar.view.leaveIcon()
            onClicked: bar.view.clickBackHandler()
        }
    }

    // The favourite star of a screen that offers one (the single news item).
    Item {
        id: starButton
        objectName: "favoriteStar"
        readonly property Core.NewsDetailsView screen: Core.Norvel.navigator.active as Core.NewsDetailsView
        visible: starButton.screen !== null && starButton.screen.favoriteAvailable
        anchors.right: parent.right
        width: bar.height
        height: bar.height
        Image {
            anchors.centerIn: parent
            width: 26
            height: 26
            sourceSize.width: 52
            sourceSize.height: 52
            source: starButton.visible && starButton.screen.isFavorite ? "icons/star_on.svg" : "icons/star_off.svg"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: starButton.screen.toggleFavorite()
        }
    }

    Text {
        objectName: "headerTitle"
        anchors.left: iconButton.right
        anchors.right: starButton.visible ? starButton.left : parent.right
        anchors.rightMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        text: bar.view.text
        textFormat: Text.PlainText  // a news title from the server is outside input
        color: Theme.white
        elide: Text.ElideRight
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontTitle
    }
}
