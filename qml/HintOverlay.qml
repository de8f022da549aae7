import QtQuick

// The hint overlay: covers the screen; a tap anywhere hides it.
Rectangle {
    color: Theme.hintScrim
    visible: norvel.helperVisible

    MouseArea {
        anchors.fill: parent
        onClicked: norvel.hideHelper()
    }
}
