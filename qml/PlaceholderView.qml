import QtQuick

// A screen still to come: its title, centred.
Item {
    required property QtObject view
    Text {
        anchors.centerIn: parent
        text: view.title
        color: "#9E9E9E"
        font.family: "RobotoRegular"
        font.pixelSize: 18
    }
}
