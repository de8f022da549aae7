import QtQuick
import Norvel.Core as Core

// The update prompt: picture, description and two buttons over a dimmed screen.
Rectangle {
    id: updater
    color: Theme.promptScrim
    visible: Core.Norvel.updaterVisible
    // The accent in a shade that reads on the surface.
    readonly property color accent: Theme.mainText

    MouseArea { anchors.fill: parent }  // modal: nothing under it takes taps

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        height: column.implicitHeight + 32
        radius: Theme.radiusS
        color: Theme.white

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spacingM
            spacing: Theme.spacingM

            Rectangle {
                id: updateImage
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: Theme.mainPale  // the arrow is drawn in the accent colour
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
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontBody
                color: Theme.textPrimary
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            Row {
                id: btnUpdaterGroup
                anchors.right: parent.right
                spacing: Theme.spacingS
                Repeater {
                    model: [{ caption: "ПОЗЖЕ", first: false }, { caption: "ОБНОВИТЬ", first: true }]
                    delegate: Rectangle {
                        id: choice
                        required property var modelData
                        readonly property UpdatePrompt owner: updater // qmllint disable unqualified
                        width: caption.implicitWidth + 24
                        height: 36
                        radius: Theme.radiusXS
                        color: area.pressed ? Theme.pressOverlay : "transparent"
                        Text {
                            id: caption
                            anchors.centerIn: parent
                            text: choice.modelData.caption
                            font.family: Theme.fontBold
                            font.bold: true
                            font.pixelSize: Theme.fontCaption
                            color: choice.owner.accent
                        }
                        MouseArea {
                            id: area
                            anchors.fill: parent
                            onClicked: choice.modelData.first ? Core.Norvel.updaterOpen() : Core.Norvel.updaterClose()
                        }
                    }
                }
            }
        }
    }
}
