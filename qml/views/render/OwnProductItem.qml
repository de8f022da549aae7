import QtQuick
import Norvel.Core as Core

// One own product under the new-product form: name and per-100 g values, edit and delete icons.
Item {
    id: item
    required property Core.ProductRender view
    signal edit()
    signal remove()
    height: Math.max(64, content.implicitHeight + 2 * Theme.spacingS)

    Column {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingM
        anchors.right: icons.left
        anchors.rightMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXS
        Text {
            objectName: "ownName"
            width: parent.width
            text: item.view.nLabel
            textFormat: Text.PlainText // typed by the user, never markup
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        Text {
            width: parent.width
            text: item.view.dLabel
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
    }

    Row {
        id: icons
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingXS
        anchors.verticalCenter: parent.verticalCenter
        Item {
            width: 44
            height: 44
            opacity: editTap.pressed ? 0.5 : 1
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/item_edit.svg"
            }
            TapArea {
                id: editTap
                objectName: "ownEdit"
                anchors.fill: parent
                onTapped: item.edit()
            }
        }
        Item {
            width: 44
            height: 44
            opacity: deleteTap.pressed ? 0.5 : 1
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/item_delete.svg"
            }
            TapArea {
                id: deleteTap
                objectName: "ownDelete"
                anchors.fill: parent
                onTapped: item.remove()
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingM
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.divider
    }
}
