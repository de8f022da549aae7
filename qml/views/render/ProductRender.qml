import QtQuick

// One search result: name over its per-100 g description.
Item {
    id: render
    required property QtObject view
    signal picked()
    width: view.width
    height: 64

    Rectangle {
        anchors.fill: parent
        color: tap.pressed ? "#F1F8E9" : "transparent"
    }
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: render.view.nLabel
            color: "#212121"
            elide: Text.ElideRight
            font.family: "RobotoRegular"
            font.pixelSize: 16
        }
        Text {
            width: parent.width
            text: render.view.dLabel
            color: "#757575"
            elide: Text.ElideRight
            font.family: "RobotoRegular"
            font.pixelSize: 13
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        height: 1
        color: "#E0E0E0"
    }
    TapHandler {
        id: tap
        onTapped: render.picked()
    }
}
