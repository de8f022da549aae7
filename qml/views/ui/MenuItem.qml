import QtQuick

// One entry of the side menu: picture and label on the entry's fill colour.
Rectangle {
    id: entry
    required property QtObject view
    height: 52
    color: area.pressed ? "#F1F8E9" : rgb(view.fillColor)

    function rgb(c) { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Image {
        id: picture
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        sourceSize: Qt.size(52, 52)
        source: entry.view.icon
    }
    Text {
        anchors.left: picture.right
        anchors.leftMargin: 22
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool chosen: entry.view.fillColor !== 0xFFFFFF
        text: entry.view.text
        elide: Text.ElideRight
        color: chosen ? entry.rgb(skin.SELECT_MENU_ITEM_COLOR) : "#212121"
        font.family: chosen ? "RobotoBold" : "RobotoRegular"
        font.bold: chosen
        font.pixelSize: 16
    }
    TapArea {
        id: area
        anchors.fill: parent
        onTapped: entry.view.tap()
    }
}
