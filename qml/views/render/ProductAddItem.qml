import QtQuick
import Norvel.Core as Core

// One diary entry: name and up to four lines on the left, edit and delete icons on the right.
// A long name wraps, so it can always be read in full; the row grows with it.
Item {
    id: item
    required property Core.ProductAddItem view
    readonly property bool compact: item.view.Desc1.length === 0
    height: Math.max(view.height, content.implicitHeight + 2 * (compact ? Theme.spacingS : Theme.spacingM))

    Column {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingM
        anchors.right: icons.left
        anchors.rightMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXS

        Text {
            objectName: "entryName"
            width: parent.width
            text: item.view.Name
            textFormat: Text.PlainText // a stored or imported name is outside text, never markup
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            font.family: item.compact ? Theme.fontRegular : Theme.fontBold
            font.bold: !item.compact
            font.pixelSize: Theme.fontBody
        }
        Repeater {
            model: [item.view.Desc1, item.view.Desc2, item.view.Desc3, item.view.Desc4]
            delegate: Text {
                required property string modelData
                width: parent.width
                visible: modelData.length > 0
                text: modelData
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontCaption
            }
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
            opacity: item.view.editAlpha
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/item_edit.svg"
            }
            TapArea {
                objectName: "editIcon"
                anchors.fill: parent
                onPressed: item.view.pressEdit(true)
                onReleased: item.view.pressEdit(false)
                onCanceled: item.view.pressEdit(false)
                onTapped: item.view.clickEdit()
            }
        }
        Item {
            width: 44
            height: 44
            opacity: item.view.deleteAlpha
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/item_delete.svg"
            }
            TapArea {
                objectName: "deleteIcon"
                anchors.fill: parent
                onPressed: item.view.pressDelete(true)
                onReleased: item.view.pressDelete(false)
                onCanceled: item.view.pressDelete(false)
                onTapped: item.view.clickDelete()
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
