import QtQuick
import Norvel.Core as Core

// The new-product form: name, four values per 100 g, the eaten weight, two add buttons; below it the
// quick path of calories alone.
Item {
    id: screen
    required property Core.CreateNewProductView view
    readonly property ListView list: flick
    function toTop() { flick.contentY = flick.originY - flick.topMargin }

    // The form heads the list of own products, whose entries are made as they scroll into view.
    ListView {
        id: flick
        objectName: "ownList"
        anchors.fill: parent
        topMargin: 20
        bottomMargin: 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: screen.view.ownList
        // The form lays itself out after the list has placed it: keep its top in view until the user
        // scrolls.
        property bool untouched: true
        onMovementStarted: flick.untouched = false
        onOriginYChanged: if (flick.untouched) screen.toTop()
        Component.onCompleted: screen.toTop()
        delegate: OwnProductItem {
            id: own
            readonly property CreateNewProductView owner: screen // qmllint disable unqualified
            required property Core.ProductRender modelData
            required property int index
            view: own.modelData
            width: Math.min(own.ListView.view.width, Theme.formWidth + 32)
            x: (own.ListView.view.width - width) / 2
            onEdit: {
                own.owner.view.editOwn(own.index)
                own.owner.toTop() // the form, to edit it there
            }
            onRemove: own.owner.view.removeOwn(own.index)
        }

        header: Column {
            id: form
            readonly property CreateNewProductView owner: screen // qmllint disable unqualified
            width: Math.min(form.owner.list.width - 32, Theme.formWidth)
            x: (form.owner.list.width - width) / 2
            spacing: 14

            Rectangle {
                width: parent.width
                height: 48
                radius: Theme.radiusS
                color: Theme.surface
                border.width: 1
                border.color: nameInput.activeFocus ? Theme.main : Theme.mainLight
                TextInput {
                    id: nameInput
                    objectName: "nameInput"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: TextInput.AlignVCenter
                    text: form.owner.view.NameProduct
                    color: Theme.textPrimary
                    selectionColor: Theme.mainLight
                    clip: true
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontSubtitle
                    // A name cut at the limit comes back through the binding: the field shows what is kept.
                    onTextEdited: form.owner.view.NameProduct = text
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
            Text {
                objectName: "nameHint"
                width: parent.width
                topPadding: -8 // closer to its field than the form's spacing
                // Keeps its line when hidden, so the form does not jump as typing starts.
                opacity: nameInput.activeFocus || form.owner.view.NameProduct.length > 0 ? 1 : 0
                text: form.owner.view.nameHint
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                color: form.owner.view.nameAtLimit ? Theme.textPrimary : Theme.textHint
                font.family: form.owner.view.nameAtLimit ? Theme.fontBold : Theme.fontRegular
                font.bold: form.owner.view.nameAtLimit
                font.pixelSize: Theme.fontCaption
            }

            Grid {
                width: parent.width
                columns: 2
                columnSpacing: Theme.spacingSM
                rowSpacing: 10
                readonly property real cell: (width - columnSpacing) / 2
                NumericStepper { view: form.owner.view.myKKal2; width: parent.cell }
                NumericStepper { view: form.owner.view.myProt; width: parent.cell }
                NumericStepper { view: form.owner.view.myFat; width: parent.cell }
                NumericStepper { view: form.owner.view.myCarb; width: parent.cell }
            }

            NumericStepper {
                view: form.owner.view.myWeight
                width: parent.width
            }

            Row {
                width: parent.width
                spacing: Theme.spacingSM
                visible: form.owner.view.editing
                ButtonMD {
                    objectName: "saveButton"
                    view: form.owner.view.btnSave
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
                ButtonMD {
                    objectName: "cancelButton"
                    view: form.owner.view.btnCancel
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
            }

            Row {
                width: parent.width
                spacing: Theme.spacingSM
                visible: !form.owner.view.editing
                ButtonMD {
                    objectName: "addButton"
                    view: form.owner.view.btn00
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
                ButtonMD {
                    view: form.owner.view.btnOwnList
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
                    view: form.owner.view.myKKal
                    width: (parent.width - parent.spacing) / 2
                }
                ButtonMD {
                    view: form.owner.view.btnKkal
                    anchors.bottom: kcal.bottom
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                    fontSize: Theme.fontButton
                }
            }

            Text {
                objectName: "ownTitle"
                // Always laid out, so the form above does not move when the first own product comes.
                topPadding: Theme.spacingS
                text: form.owner.list.count > 0 ? "Мои продукты" : ""
                color: Theme.textSecondary
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontCaption
            }
        }
    }
}
