import QtQuick

// The entry's name on top; below, unless it is a water or coffee entry, its weight and values.
Flickable {
    id: screen
    required property QtObject view
    contentHeight: content.height + 32
    clip: true

    function rgb(c) { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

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
            color: "#757575"
            font.family: "RobotoRegular"
            font.pixelSize: 14
        }
        Rectangle {
            width: parent.width
            height: 48
            radius: 4
            border.width: 1
            border.color: nameInput.activeFocus ? screen.rgb(skin.MAIN_COLOR) : "#C5E1A5"
            TextInput {
                id: nameInput
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: TextInput.AlignVCenter
                text: screen.view.nameProduct
                color: "#212121"
                selectionColor: "#C5E1A5"
                clip: true
                font.family: "RobotoRegular"
                font.pixelSize: 17
                onTextEdited: screen.view.nameProduct = text
            }
        }

        Column {
            id: procutConfig
            width: parent.width
            spacing: 12
            visible: screen.view.procutConfig
            NumericStepper {
                view: screen.view.weight
                width: parent.width
            }
            Row {
                width: parent.width
                spacing: 12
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
                spacing: 12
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
