import QtQuick
import Norvel.Core as Core

// A bare ripple layer at half opacity; its owner forwards the presses.
Item {
    id: layer
    required property Core.ButtonMDNS view
    property color color: Theme.main
    opacity: 0.5
    clip: true

    onWidthChanged: if (view) view.setSize(width, height)
    onHeightChanged: if (view) view.setSize(width, height)
    Component.onCompleted: if (view) view.setSize(width, height)

    RippleCircle {
        id: ripple
        anchors.fill: parent
        rippleWidth: layer.view.rippleWidth
        rippleHeight: layer.view.rippleHeight
        centerH: layer.view.centerH
        centerV: layer.view.centerV
        duration: layer.view.animationDelay
        color: layer.color
    }
    Connections {
        target: layer.view
        function onRippleStarted() { ripple.start() }
    }
}
