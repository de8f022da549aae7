import QtQuick

// A MouseArea whose click is a tap only: a press that moved past the drag distance is a drag (a swipe
// over a control), never a tap.
MouseArea {
    id: area
    signal tapped(real x, real y)
    property point pressedAt
    readonly property real slop: Qt.styleHints.startDragDistance // qmllint disable type
    onPressed: (mouse) => pressedAt = Qt.point(mouse.x, mouse.y)
    onClicked: (mouse) => {
        if (Math.abs(mouse.x - pressedAt.x) <= slop && Math.abs(mouse.y - pressedAt.y) <= slop)
            area.tapped(mouse.x, mouse.y)
    }
}
