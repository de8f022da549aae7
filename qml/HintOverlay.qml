import QtQuick
import Norvel.Core as Core

// The hint overlay: covers the screen; a tap anywhere hides it.
Rectangle {
    color: Theme.hintScrim
    visible: Core.Norvel.helperVisible

    MouseArea {
        anchors.fill: parent
        onClicked: Core.Norvel.hideHelper()
    }
}
