import QtQuick
import Norvel.Core as Core

// One entry of the side menu: picture and label on the entry's fill colour.
Rectangle {
    id: entry
    required property Core.MenuItem view
    height: 52
    color: area.pressed ? Theme.mainPale : rgb(view.fillColor)

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Rectangle {
        visible: entry.view.fillColor !== 0xFFFFFF
        width: Theme.spacingXS
        height: parent.height
        color: entry.rgb(Core.SkinSettings.SELECT_MENU_ITEM_COLOR)
    }
    Image {
        id: picture
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        sourceSize.width: 52
        sourceSize.height: 52
        // The menu is closed at start: its pictures are drawn off the first frame's path.
        asynchronous: true
        source: entry.view.icon
    }
    Text {
        anchors.left: picture.right
        anchors.leftMargin: 22
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingSM
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool chosen: entry.view.fillColor !== 0xFFFFFF
        text: entry.view.text
        elide: Text.ElideRight
        // The chosen entry reads in bold on its fixed fill; its accent is the bar at the left edge.
        color: Theme.textOnFixed
        font.family: chosen ? Theme.fontBold : Theme.fontRegular
        font.bold: chosen
        font.pixelSize: Theme.fontBody
    }
    TapArea {
        id: area
        anchors.fill: parent
        onTapped: entry.view.tap()
    }
}
