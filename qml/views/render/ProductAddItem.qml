import QtQuick

// One diary entry: name and up to four lines on the left, edit and delete icons on the right.
Item {
    id: item
    required property QtObject view
    height: view.height

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: icons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: item.view.Name
            color: "#212121"
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "RobotoBold"
            font.bold: true
            font.pixelSize: 16
        }
        Repeater {
            model: [item.view.Desc1, item.view.Desc2, item.view.Desc3, item.view.Desc4]
            delegate: Text {
                required property string modelData
                width: parent.width
                visible: modelData.length > 0
                text: modelData
                color: "#757575"
                elide: Text.ElideRight
                font.family: "RobotoRegular"
                font.pixelSize: 13
            }
        }
    }

    Row {
        id: icons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        Item {
            width: 44
            height: 44
            opacity: item.view.editAlpha
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
                source: "icons/item_edit.svg"
            }
            MouseArea {
                objectName: "editIcon"
                anchors.fill: parent
                onPressed: item.view.pressEdit(true)
                onReleased: item.view.pressEdit(false)
                onCanceled: item.view.pressEdit(false)
                onClicked: item.view.clickEdit()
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
                sourceSize: Qt.size(48, 48)
                source: "icons/item_delete.svg"
            }
            MouseArea {
                objectName: "deleteIcon"
                anchors.fill: parent
                onPressed: item.view.pressDelete(true)
                onReleased: item.view.pressDelete(false)
                onCanceled: item.view.pressDelete(false)
                onClicked: item.view.clickDelete()
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#E8E8E8"
    }
}
