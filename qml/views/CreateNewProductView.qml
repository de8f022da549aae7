import QtQuick

// The new-product form: name, four values per 100 g, the eaten weight, two add buttons; below it the
// quick path of calories alone.
Item {
    id: screen
    required property QtObject view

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
        function toTop() { flick.contentY = flick.originY - flick.topMargin }
        onMovementStarted: flick.untouched = false
        onOriginYChanged: if (flick.untouched) flick.toTop()
        Component.onCompleted: flick.toTop()
        delegate: OwnProductItem {
            required property QtObject modelData
            required property int index
            view: modelData
            width: Math.min(flick.width, Theme.formWidth + 32)
            x: (flick.width - width) / 2
            onEdit: {
                screen.view.editOwn(index)
                flick.toTop() // the form, to edit it there
            }
            onRemove: screen.view.removeOwn(index)
        }

        header: Column {
            id: form
            width: Math.min(flick.width - 32, Theme.formWidth)
            x: (flick.width - width) / 2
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
                    // A name cut at the limit comes back through the binding: the field shows what is kept.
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
            Text {
                objectName: "nameHint"
                width: parent.width
                topPadding: -8 // closer to its field than the form's spacing
                // Keeps its line when hidden, so the form does not jump as typing starts.
                opacity: nameInput.activeFocus || screen.view.NameProduct.length > 0 ? 1 : 0
                text: screen.view.nameHint
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                color: screen.view.nameAtLimit ? Theme.textPrimary : Theme.textHint
                font.family: screen.view.nameAtLimit ? Theme.fontBold : Theme.fontRegular
                font.bold: screen.view.nameAtLimit
                font.pixelSize: Theme.fontCaption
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
                visible: screen.view.editing
                ButtonMD {
                    objectName: "saveButton"
                    view: screen.view.btnSave
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
                ButtonMD {
                    objectName: "cancelButton"
                    view: screen.view.btnCancel
                    width: (parent.width - parent.spacing) / 2
                    height: 48
                }
            }

            Row {
                width: parent.width
                spacing: Theme.spacingSM
                visible: !screen.view.editing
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

            Text {
                // Always laid out, so the form above does not move when the first own product comes.
                topPadding: Theme.spacingS
                text: flick.count > 0 ? "Мои продукты" : ""
                color: Theme.textSecondary
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontCaption
            }
        }
    }
}
