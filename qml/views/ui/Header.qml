import QtQuick

// The top bar: title and one icon button (menu, or back on sub-screens).
Rectangle {
    id: bar
    required property QtObject view
    height: skin.HEADER_HEIGHT
    color: "#8BC34A"

    Item {
        id: iconButton
        width: bar.height
        height: bar.height
        opacity: 0.9
        Image {
            anchors.centerIn: parent
            width: 24
            height: 24
            sourceSize: Qt.size(48, 48)
            source: bar.view.isBack ? "icons/back.svg" : "icons/menu.svg"
        }
        MouseArea {
            anchors.fill: parent
            onPressed: iconButton.opacity = settings.BUTTON_SELECT_ALPHA
            onExited: iconButton.opacity = 0.9
            onReleased: iconButton.opacity = 0.9
            onClicked: bar.view.clickBackHandler()
        }
    }

    Text {
        anchors.left: iconButton.right
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.view.text
        color: "white"
        elide: Text.ElideRight
        font.family: "RobotoBold"
        font.bold: true
        font.pixelSize: 20
    }
}
