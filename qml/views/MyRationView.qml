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
        // A deleted row fades out where it was before the rows under it close up, so the taps that
        // follow a delete land on it (it takes nothing more) and not on the next row's icon.
        readonly property int fadeMs: 450
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: list.fadeMs; easing.type: Easing.InQuad }
        }
        removeDisplaced: Transition {
            SequentialAnimation {
                PauseAnimation { duration: list.fadeMs }
                NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutCubic }
            }
        }
        // An entry given back opens its place and fades in.
        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
        }
        addDisplaced: Transition {
            NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutCubic }
        }
        delegate: Item {
            id: slot
            required property QtObject row
            required property bool header
            width: ListView.view.width
            height: loader.height // the Loader takes its look's size
            Loader {
                id: loader
                width: Math.min(parent.width, Theme.cardWidth)
                x: (parent.width - width) / 2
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
