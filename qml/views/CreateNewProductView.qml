import QtQuick
import Norvel.Core as Core

// The new-product form: name, four values per 100 g, the eaten weight, two add buttons; below it the
// quick path of calories alone.
Item {
    id: screen
    required property Core.CreateNewProductView view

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
                radius: Theme.radiusS
                color: Theme.white
                border.width: 1
                border.color: nameInput.activeFocus ? Theme.main : Theme.mainLight
                TextInput {
                    id: nameInput
                    objectName: "nameInput"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: TextInput.AlignVCenter
                    text: screen.view.NameProduct
                    color: Theme.textPrimary
                    selectionColor: Theme.mainLight
                    clip: true
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontSubtitle
                    onTextEdited: screen.view.NameProduct = text
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: nameInput.text.length === 0 && !nameInput.activeFocus
                    text: "Название продукта"
                    color: Theme.textHint
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontSubtitle
                }
            }

            Grid {
                width: parent.width
                columns: 2
                columnSpacing: Theme.spacingSM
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
                spacing: Theme.spacingSM
                ButtonMD {
                    objectName: "addButton"
                    view: screen.view.btn00
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
                ButtonMD {
                    view: screen.view.btnOwnList
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                    fontSize: Theme.fontButton
                }
            }

            Item {
                width: parent.width
                height: 34
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Theme.divider
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: orText.implicitWidth + 20
                    height: orText.implicitHeight
                    color: Theme.background
                    Text {
                        id: orText
                        anchors.centerIn: parent
                        text: "или только калории"
                        color: Theme.textHint
                        font.family: Theme.fontRegular
                        font.pixelSize: Theme.fontCaption
                    }
                }
            }

            Row {
                width: parent.width
                spacing: Theme.spacingSM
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
                    fontSize: Theme.fontButton
                }
            }
        }
    }
}
