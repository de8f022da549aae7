import QtQuick
import Norvel.Core as Core

// The entry's name on top; below, unless it is a water or coffee entry, its weight and values.
Flickable {
    id: screen
    required property Core.EditProductView view
    contentHeight: content.height + 32
    clip: true

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Column {
        id: content
        y: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 328)
        spacing: 14

        Text {
            width: parent.width
            text: screen.view.dateText
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
        Rectangle {
            width: parent.width
            height: 48
            radius: Theme.radiusS
            color: Theme.surface
            border.width: 1
            border.color: nameInput.activeFocus ? screen.rgb(Core.SkinSettings.MAIN_COLOR) : Theme.mainLight
            TextInput {
                id: nameInput
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingSM
                anchors.rightMargin: Theme.spacingSM
                verticalAlignment: TextInput.AlignVCenter
                text: screen.view.nameProduct
                color: Theme.textPrimary
                selectionColor: Theme.mainLight
                clip: true
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSubtitle
                onTextEdited: screen.view.nameProduct = text
            }
        }

        Column {
            id: procutConfig
            width: parent.width
            spacing: Theme.spacingSM
            visible: screen.view.procutConfig
            NumericStepper {
                view: screen.view.weight
                width: parent.width
            }
            Row {
                width: parent.width
                spacing: Theme.spacingSM
                NumericStepper {
                    view: screen.view.myKKal
                    width: (parent.width - 12) / 2
                }
                NumericStepper {
                    view: screen.view.myProt
                    width: (parent.width - 12) / 2
                }
            }
            Row {
                width: parent.width
                spacing: Theme.spacingSM
                NumericStepper {
                    view: screen.view.myFat
                    width: (parent.width - 12) / 2
                }
                NumericStepper {
                    view: screen.view.myCarb
                    width: (parent.width - 12) / 2
                }
            }
        }

        Item {
            width: parent.width
            height: 8
        }
        ButtonMD {
            objectName: "saveButton"
            view: screen.view.saveButton
            width: 220
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
