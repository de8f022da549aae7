import QtQuick

// The update prompt: picture, description and two buttons over a dimmed screen.
Rectangle {
    id: updater
    color: "#99000000"
    visible: norvel.updaterVisible
    readonly property color accent: Qt.rgba(((skin.MAIN_COLOR >> 16) & 255) / 255, ((skin.MAIN_COLOR >> 8) & 255) / 255,
                                            (skin.MAIN_COLOR & 255) / 255, 1)

    MouseArea { anchors.fill: parent }  // modal: nothing under it takes taps

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        height: column.implicitHeight + 32
        radius: 4
        color: "white"

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 16

            Rectangle {
                id: updateImage
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: "#F1F8E9"  // the arrow is drawn in the accent colour
                Image {
                    anchors.centerIn: parent
                    source: "icons/arrow_down.svg"
                    sourceSize.width: 36
                    sourceSize.height: 36
                }
            }

            Text {
                id: updateDesc
                width: parent.width
                text: "Доступна новая версия приложения"
                font.family: "RobotoRegular"
                font.pixelSize: 16
                color: "#212121"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            Row {
                id: btnUpdaterGroup
                anchors.right: parent.right
                spacing: 8
                Repeater {
                    model: [{ caption: "ПОЗЖЕ", first: false }, { caption: "ОБНОВИТЬ", first: true }]
                    delegate: Rectangle {
                        required property var modelData
                        width: caption.implicitWidth + 24
                        height: 36
                        radius: 2
                        color: area.pressed ? "#1F000000" : "transparent"
                        Text {
                            id: caption
                            anchors.centerIn: parent
                            text: modelData.caption
                            font.family: "RobotoBold"
                            font.bold: true
                            font.pixelSize: 14
                            color: updater.accent
                        }
                        MouseArea {
                            id: area
                            anchors.fill: parent
                            onClicked: modelData.first ? norvel.updaterOpen() : norvel.updaterClose()
                        }
                    }
                }
            }
        }
    }
}
