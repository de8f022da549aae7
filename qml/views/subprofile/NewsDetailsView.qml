import QtQuick
import Norvel.Core as Core
import NorvelApp

// The single item: picture, title, text, then the photo gallery that swipes move.
Rectangle {
    id: page
    required property Core.NewsDetailsView view
    color: Theme.background
    // The single item's picture keeps its own decoded size in the shared picture cache.
    readonly property int pictureCacheWidth: 720
    readonly property Item galleryBox: galleryArea

    Flickable {
        id: flick
        objectName: "newsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        interactive: page.view.scrollEnabled
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: Math.min(flick.width, Theme.cardWidth)
            x: (flick.width - width) / 2
            bottomPadding: Theme.spacingL

            Rectangle {
                objectName: "newsDetailsPictureArea"
                width: content.width
                height: Math.round(content.width * page.view.imageRation)
                color: page.view.bgColor
                visible: page.view.image.length > 0
                Image {
                    anchors.fill: parent
                    source: page.view.image
                    sourceSize.width: page.pictureCacheWidth
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: true
                }
            }

            Text {
                objectName: "newsDetailsTitle"
                x: Theme.spacingM
                width: content.width - 2 * Theme.spacingM
                topPadding: Theme.spacingM
                text: page.view.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontTitle
                lineHeight: 1.15
            }

            Text {
                objectName: "newsDetailsText"
                x: Theme.spacingM
                width: content.width - 2 * Theme.spacingM
                topPadding: Theme.spacingM
                bottomPadding: Theme.spacingL
                text: page.view.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontBody
                lineHeight: 1.3
            }

            Item {
                id: galleryArea
                objectName: "gallery"
                width: content.width
                height: page.view.gallery.length > 0 ? Math.round(width * 0.75) : 0
                clip: true
                onWidthChanged: page.view.setGalleryWidth(width)
                Component.onCompleted: page.view.setGalleryWidth(width)
                Repeater {
                    model: page.view.gallery
                    delegate: PhotoItem {
                        id: photo
                        readonly property NewsDetailsView owner: page // qmllint disable unqualified
                        required property int index
                        required property Core.PhotoItem modelData
                        view: modelData
                        gallery: photo.owner.view
                        z: photo.index  // later photos over earlier ones
                        width: photo.owner.galleryBox.width
                        height: photo.owner.galleryBox.height
                    }
                }
            }
        }
    }
}
