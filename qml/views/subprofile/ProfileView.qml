import QtQuick
import Norvel.Core as Core

// The profile panel: gender, body parameters, activity and the daily norm, one scrolling column.
Flickable {
    id: panel
    required property Core.ProfileView view
    readonly property int side: 16
    readonly property int inner: Math.min(width - 2 * side, Theme.formWidth)
    contentWidth: width
    contentHeight: content.height + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    component SectionTitle: Text {
        id: title
        readonly property ProfileView owner: panel // qmllint disable unqualified
        width: title.owner.inner
        color: Theme.mainText
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontBody
    }

    component GenderChoice: Item {
        id: choice
        readonly property ProfileView owner: panel // qmllint disable unqualified
        required property Core.ButtonMD button
        required property string picture
        width: (choice.owner.inner - 12) / 2
        height: 96 + 8 + 40
        Image {
            id: pic
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            sourceSize.width: 192
            sourceSize.height: 192
            // The chosen option is the disabled button.
            source: "icons/" + choice.picture + (choice.button.enabled ? "" : "_selected") + ".svg"
            MouseArea {
                anchors.fill: parent
                onPressed: tapTarget.forceActiveFocus()
                onClicked: choice.button.tap(tapTarget.width / 2, tapTarget.height / 2)
            }
        }
        ButtonMD {
            id: tapTarget
            view: choice.button
            anchors.top: pic.bottom
            anchors.topMargin: Theme.spacingS
            width: parent.width
            height: 40
        }
    }

    component OptionGrid: Grid {
        id: grid
        required property var buttons
        columns: 2
        columnSpacing: Theme.spacingSM
        rowSpacing: 10
        Repeater {
            model: grid.buttons
            ButtonMD {
                id: option
                readonly property ProfileView owner: panel // qmllint disable unqualified
                required property Core.ButtonMD modelData
                view: modelData
                width: (option.owner.inner - 12) / 2
                height: 44
            }
        }
    }

    Column {
        id: content
        x: (panel.width - panel.inner) / 2
        y: 16
        width: panel.inner
        spacing: 14

        SectionTitle { text: "Пол" }
        Row {
            spacing: Theme.spacingSM
            GenderChoice { button: panel.view.female; picture: "female" }
            GenderChoice { objectName: "maleChoice"; button: panel.view.male; picture: "male" }
        }

        SectionTitle { text: "Параметры" }
        NumericStepper { view: panel.view.myWeight; width: panel.inner }
        NumericStepper { view: panel.view.myHeight; width: panel.inner }
        NumericStepper { view: panel.view.myAge; width: panel.inner }

        SectionTitle { text: "Физическая активность" }
        OptionGrid { buttons: [panel.view.btn00, panel.view.btn01, panel.view.btn02, panel.view.btn03] }

        SectionTitle { text: "Дневная норма" }
        OptionGrid { buttons: [panel.view.btn10, panel.view.btn11, panel.view.btn12, panel.view.btn13] }
        NumericStepper { view: panel.view.myKKal; width: panel.inner }
        NumericStepper { view: panel.view.myFat; width: panel.inner }
        NumericStepper { view: panel.view.myProt; width: panel.inner }
        NumericStepper { view: panel.view.myCarb; width: panel.inner }

        SectionTitle { text: "Ваша норма в день" }
        Rectangle {
            objectName: "targets"
            width: panel.inner
            height: targetRows.height
            radius: Theme.radiusM
            color: Theme.surface
            border.color: Theme.divider
            Column {
                id: targetRows
                width: parent.width
                Repeater {
                    model: [
                        { name: "Жиры", value: panel.view.fatGrams + " г" },
                        { name: "Белки", value: panel.view.protGrams + " г" },
                        { name: "Углеводы", value: panel.view.carbGrams + " г" },
                        { name: "Вода", value: panel.view.waterNorm + " мл" }
                    ]
                    delegate: Item {
                        id: target
                        readonly property ProfileView owner: panel // qmllint disable unqualified
                        required property var modelData
                        required property int index
                        width: target.owner.inner
                        height: 40
                        Rectangle {
                            visible: target.index > 0
                            x: Theme.spacingM
                            width: parent.width - 2 * Theme.spacingM
                            height: 1
                            color: Theme.track
                        }
                        Text {
                            x: Theme.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: target.modelData.name
                            color: Theme.textSecondary
                            font.family: Theme.fontRegular
                            font.pixelSize: Theme.fontBody
                        }
                        Text {
                            objectName: "target" + target.index
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: target.modelData.value
                            color: Theme.textStrong
                            font.family: Theme.fontBold
                            font.bold: true
                            font.pixelSize: Theme.fontBody
                        }
                    }
                }
            }
        }

        SectionTitle { text: "История веса" }
        WeightChart {
            objectName: "weightChart"
            width: panel.inner
            view: panel.view.weightChart
        }
    }
}
