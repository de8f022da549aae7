import QtQuick

// The spreading ripple of a ripple control: centred at the control's centre offsets, growing to its
// ripple size over its animation time from each start(). The parent clips it. The labelled buttons and
// the bare layer are different C++ types, so their owner binds the figures.
Item {
    id: layer
    required property int rippleWidth
    required property int rippleHeight
    required property int centerH
    required property int centerV
    required property int duration
    property color color: Theme.mainMedium
    property real progress: 1
    function start() { grow.restart() }

    Rectangle {
        readonly property real d: Math.max(layer.rippleWidth, layer.rippleHeight) * layer.progress
        width: d
        height: d
        radius: d / 2
        x: layer.width / 2 + layer.centerH - d / 2
        y: layer.height / 2 + layer.centerV - d / 2
        visible: d > 0
        color: layer.color
    }

    NumberAnimation {
        id: grow
        target: layer
        property: "progress"
        from: 0
        to: 1
        duration: layer.duration
        easing.type: Easing.OutQuad
    }
}
