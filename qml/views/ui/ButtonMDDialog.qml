import QtQuick
import Norvel.Core as Core

// A popup's button: the label keeps its one colour (the fixed green) on a deep green fill that it
// reads on, a lighter wash and ripple when pressed.
Item {
    id: btn
    required property Core.ButtonMDDialog view
    property int fontSize: Theme.fontButton
    readonly property alias lbl: label
    implicitWidth: Math.max(88, label.implicitWidth + 32)
    implicitHeight: 44
    clip: true

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    onWidthChanged: if (view) view.setSize(width, height)
    onHeightChanged: if (view) view.setSize(width, height)
    Component.onCompleted: if (view) view.setSize(width, height)

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusXS
        color: Theme.mainDeep
    }

    Rectangle {
        anchors.fill: parent
        visible: btn.view.bgVisible
        radius: Theme.radiusXS
        color: Theme.mainStrong
    }

    RippleCircle {
        id: ripple
        anchors.fill: parent
        rippleWidth: btn.view.rippleWidth
        rippleHeight: btn.view.rippleHeight
        centerH: btn.view.centerH
        centerV: btn.view.centerV
        duration: btn.view.animationDelay
        color: Theme.mainChosen
    }
    Connections {
        target: btn.view
        function onRippleStarted() { ripple.start() }
    }

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, btn.width - 12)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: btn.view.text
        color: btn.rgb(btn.view.labelColor)
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: btn.fontSize
    }

    TapArea {
        anchors.fill: parent
        // Taking focus ends an edit in a field, which then shows the value the action will use.
        onPressedChanged: if (pressed) btn.forceActiveFocus()
        onTapped: (x, y) => btn.view.tap(x, y)
    }
}
