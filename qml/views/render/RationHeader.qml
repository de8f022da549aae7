import QtQuick

// A day header of the ration list.
Rectangle {
    id: header
    required property QtObject view
    height: view.height
    color: "#F1F8E9"

    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: header.view.text
        color: "#558B2F"
        font.family: "RobotoBold"
        font.bold: true
        font.pixelSize: 15
    }
}
