import QtQuick
import Norvel.Core as Core

// One search result: name over its per-100 g description.
Item {
    id: render
    required property Core.ProductRender view
    signal picked()
    width: view.width
    height: 64

    Rectangle {
        anchors.fill: parent
        color: tap.pressed ? Theme.mainPale : "transparent"
    }
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXS
        Text {
            objectName: "resultName"
            width: parent.width
            text: render.view.nLabel
            textFormat: Text.PlainText // workbook and own-list names are outside text, never markup
            color: Theme.textPrimary
            elide: Text.ElideRight
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        Text {
            width: parent.width
            text: render.view.dLabel
            color: Theme.textHint
            elide: Text.ElideRight
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.spacingM
        height: 1
        color: Theme.divider
    }
    TapHandler {
        id: tap
        onTapped: render.picked()
    }
}
