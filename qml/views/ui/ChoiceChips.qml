import QtQuick

// A row of options that wraps when the width runs out; the chosen one is filled. Reports a tap on an
// option by its index.
Flow {
    id: chips
    property var titles: []
    property int chosen: -1
    signal picked(int index)
    spacing: Theme.spacingS

    Repeater {
        model: chips.titles.length
        delegate: Rectangle {
            id: chip
            readonly property ChoiceChips owner: chips // qmllint disable unqualified
            required property int index
            readonly property bool isChosen: chip.index === chip.owner.chosen
            objectName: "chip" + chip.index
            width: label.implicitWidth + 2 * Theme.spacingM
            height: 36
            radius: height / 2
            color: chip.isChosen ? Theme.mainChosen : Theme.surface
            border.width: 1
            border.color: chip.isChosen ? Theme.mainChosen : Theme.mainText
            Text {
                id: label
                anchors.centerIn: parent
                text: chip.owner.titles[chip.index]
                color: chip.isChosen ? Theme.white : Theme.mainText
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontCaption
            }
            TapArea {
                anchors.fill: parent
                onTapped: chip.owner.picked(chip.index)
            }
        }
    }
}
