import QtQuick

// The side menu: shadow and sliding panel.
Item {
    id: menuRoot
    required property QtObject view

    Rectangle {
        id: shadow
        anchors.fill: parent
        color: "black"
        opacity: menuRoot.view.isOpen ? 0.4 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        MouseArea { anchors.fill: parent; onClicked: menuRoot.view.hideMenu() }
    }

    Rectangle {
        id: panel
        width: Math.floor(menuRoot.width * 0.8)
        height: parent.height
        x: menuRoot.view.isOpen ? 0 : -width
        Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        color: "white"
    }
}
