import QtQuick

// The spreading ripple of a ripple control: centred at the source's centre offsets, growing to the
// source's ripple size over its animation time. The parent clips it.
Item {
    id: layer
    required property QtObject source
    property color color: Theme.mainMedium
    property real progress: 1

    Rectangle {
        readonly property real d: Math.max(layer.source.rippleWidth, layer.source.rippleHeight) * layer.progress
        width: d
        height: d
        radius: d / 2
        x: layer.width / 2 + layer.source.centerH - d / 2
        y: layer.height / 2 + layer.source.centerV - d / 2
        visible: d > 0
        color: layer.color
    }

    NumberAnimation {
        id: grow
        target: layer
        property: "progress"
        from: 0
        to: 1
        duration: layer.source.animationDelay
        easing.type: Easing.OutQuad
    }

    Connections {
        target: layer.source
        function onRippleStarted() { grow.restart() }
    }
}
