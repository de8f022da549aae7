import QtQuick
import Norvel.Core as Core
import NorvelApp

// A feed card: the picture area (its height from imageRation, the card's colour until the picture is
// in), the footer strip over the picture's foot, and the title. A tap on the picture ripples.
Rectangle {
    id: card
    required property Core.NewsItem view
    // Feed cards keep their own decoded size in the shared picture cache.
    readonly property int pictureCacheWidth: 640
    height: pictureArea.height + Math.max(titleLabel.height, 2 * Theme.fontBody + Theme.spacingS) + 2 * Theme.spacingM
    radius: Theme.radiusS  // small: the picture's corners are not clipped round
    color: Theme.surface
    border.color: Theme.divider
    clip: true

    Rectangle {
        id: pictureArea
        objectName: "newsPictureArea"
        width: card.width
        height: Math.round(card.width * card.view.imageRation)
        color: card.view.bgColor
        clip: true

        Image {
            id: picture
            objectName: "newsPicture"
            anchors.fill: parent
            source: card.view.image
            sourceSize.width: card.pictureCacheWidth
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: true
            opacity: status === Image.Ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        Rectangle {
            id: imageFooter
            objectName: "imageFooter"
            visible: card.view.imageFooterVisible
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: footerLabel.height + 2 * Theme.spacingS
            color: Theme.scrim
            Text {
                id: footerLabel
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingM
                anchors.verticalCenter: parent.verticalCenter
                text: "Читать"
                textFormat: Text.PlainText
                color: Theme.white
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontCaption
            }
        }

        MouseArea {
            objectName: "newsTapArea"
            anchors.fill: parent
            onClicked: (mouse) => {
                card.view.tap(mouse.x, mouse.y, card.width, card.height)
                rippleAnimation.restart()
            }
        }
    }

    // Until the reply is in, two grey lines stand where the title goes.
    Column {
        objectName: "titleSkeleton"
        visible: !card.view.hasReply
        anchors.top: pictureArea.bottom
        anchors.topMargin: Theme.spacingM
        x: Theme.spacingM
        spacing: Theme.spacingS
        Repeater {
            model: [0.8, 0.5]
            Rectangle {
                id: bar
                readonly property NewsItem owner: card // qmllint disable unqualified
                required property real modelData
                width: (bar.owner.width - 2 * Theme.spacingM) * bar.modelData
                height: Theme.fontBody
                radius: Theme.radiusS
                color: Theme.divider
            }
        }
    }

    Text {
        id: titleLabel
        objectName: "newsTitle"
        anchors.top: pictureArea.bottom
        anchors.topMargin: Theme.spacingM
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        text: card.view.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        color: Theme.textPrimary
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontSubtitle
        lineHeight: 1.15
    }

    // Over the whole card, clipped to it, centred on the tap.
    Rectangle {
        id: ripple
        property real size: 0
        x: card.width / 2 + card.view.clickRectCenterH - size / 2
        y: card.height / 2 + card.view.clickRectCenterV - size / 2
        width: size
        height: size
        radius: size / 2
        color: Theme.white
        opacity: 0.4
        visible: size > 0
        SequentialAnimation {
            id: rippleAnimation
            NumberAnimation {
                target: ripple; property: "size"; from: 0
                to: 2.5 * Math.max(card.width, card.height)
                duration: Core.SkinSettings.CLICK_IMAGE_DURATION; easing.type: Easing.OutQuad
            }
            // The ripple's rectangle shrinks back to nothing when it ends.
            PropertyAction { target: ripple; property: "size"; value: 0 }
        }
    }
}
