import QtQuick
import Norvel.Core as Core

// The ration list: day headers and diary items from the screen's rows, or the empty-list message.
// Delegates are made as they scroll into view, so the screen opens alike with a week or ten years.
Item {
    id: screen
    required property Core.MyRationView view

    ListView {
        id: list
        objectName: "rationList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.view.onProducts
        delegate: Item {
            id: slot
            required property QtObject row
            required property bool header
            width: ListView.view.width
            height: loader.height // the Loader takes its look's size
            Loader {
                id: loader
                width: parent.width
                Component.onCompleted: setSource(slot.header ? "RationHeader.qml" : "ProductAddItem.qml",
                                                 { view: slot.row })
            }
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 4 * Theme.spacingM
        visible: screen.view.emptyList
        text: screen.view.emptyText
        color: Theme.textHint
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.2
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
    }
}
