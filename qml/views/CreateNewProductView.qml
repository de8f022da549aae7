import QtQuick

// The new-product form: name, four values per 100 g, the eaten weight, two add buttons; below it the
// quick path of calories alone.
Item {
    id: screen
    required property QtObject view

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: form.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            x: 16
            y: 20
            width: flick.width - 32
            spacing: 14

            Rectangle {
                width: parent.width
                height: 48
                radius: 4
                color: "#FFFFFF"
                border.width: 1
                border.color: nameInput.activeFocus ? "#8BC34A" : "#C5E1A5"
                TextInput {
                    id: nameInput
                    objectName: "nameInput"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: TextInput.AlignVCenter
                    text: screen.view.NameProduct
                    color: "#212121"
                    selectionColor: "#C5E1A5"
                    clip: true
                    font.family: "RobotoRegular"
                    font.pixelSize: 17
                    onTextEdited: screen.view.NameProduct = text
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: nameInput.text.length === 0 && !nameInput.activeFocus
                    text: "Название продукта"
                    color: "#9E9E9E"
                    font.family: "RobotoRegular"
                    font.pixelSize: 17
                }
            }

            Grid {
                width: parent.width
                columns: 2
                columnSpacing: 12
                rowSpacing: 10
                readonly property real cell: (width - columnSpacing) / 2
                NumericStepper { view: screen.view.myKKal2; width: parent.cell }
                NumericStepper { view: screen.view.myProt; width: parent.cell }
                NumericStepper { view: screen.view.myFat; width: parent.cell }
                NumericStepper { view: screen.view.myCarb; width: parent.cell }
            }

            NumericStepper {
                view: screen.view.myWeight
                width: parent.width
            }

            Row {
                width: parent.width
                spacing: 12
                ButtonMD {
                    view: screen.view.btn00
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
                ButtonMD {
                    view: screen.view.btnOwnList
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                    fontSize: 14
                }
            }

            Item {
                width: parent.width
                height: 34
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: "#E0E0E0"
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: orText.implicitWidth + 20
                    height: orText.implicitHeight
                    color: "#FAFAFA"
                    Text {
                        id: orText
                        anchors.centerIn: parent
                        text: "или только калории"
                        color: "#9E9E9E"
                        font.family: "RobotoRegular"
                        font.pixelSize: 14
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                NumericStepper {
                    id: kcal
                    view: screen.view.myKKal
                    width: (parent.width - parent.spacing) / 2
                }
                ButtonMD {
                    view: screen.view.btnKkal
                    anchors.bottom: kcal.bottom
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                    fontSize: 14
                }
            }
        }
    }
}
