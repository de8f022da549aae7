import QtQuick
import Norvel.Core as Core

// A screen still to come: its title, centred.
Item {
    id: screen
    required property Core.PlaceholderView view
    Text {
        anchors.centerIn: parent
        text: screen.view.title
        color: Theme.textHint
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontSubtitle
    }
}
