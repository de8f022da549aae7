import QtQuick
import Norvel.Core as Core

// The water screen: today's total against the norm, the portion stepper and the add button.
Item {
    id: screen
    required property Core.WaterView view
    readonly property color waterColor: Theme.waterWidget

    Column {
        anchors.top: parent.top
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 320)
        spacing: 18

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            sourceSize.width: 192
            sourceSize.height: 192
            source: "icons/water_drop.svg"
        }

        Column {
            width: parent.width
            spacing: Theme.spacingS
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Сегодня выпито"
                color: Theme.textHint
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontBody
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.view.drunk + " из " + screen.view.norm + " мл"
                color: Theme.textPrimary
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontDisplay
            }
            Rectangle {
                width: parent.width
                height: 8
                radius: Theme.radiusS
                color: Theme.waterPale
                Rectangle {
                    height: parent.height
                    radius: parent.radius
                    color: screen.waterColor
                    width: screen.view.norm > 0
                           ? parent.width * Math.min(1, screen.view.drunk / screen.view.norm) : 0
                    Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                }
            }
        }

        Item { width: 1; height: 4 }

        NumericStepper {
            view: screen.view.myWater
            width: parent.width
        }

        ButtonMD {
            objectName: "addButton"
            view: screen.view.addButton
            width: parent.width
            height: 48
            fontSize: Theme.fontButton
        }
    }
}
