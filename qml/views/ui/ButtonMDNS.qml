import QtQuick

// A bare ripple layer at half opacity; its owner forwards the presses.
Item {
    id: layer
    required property QtObject view
    property color color: Theme.main
    opacity: 0.5
    clip: true

    onWidthChanged: if (view) view.setSize(width, height)
    onHeightChanged: if (view) view.setSize(width, height)
    Component.onCompleted: if (view) view.setSize(width, height)

    RippleCircle {
        anchors.fill: parent
        source: layer.view
        color: layer.color
    }
}
