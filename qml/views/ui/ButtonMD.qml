import QtQuick
import Norvel.Core as Core

// Outlined at rest; pressed or chosen, the background layer fills it green and the label turns white.
// A tap spreads a ripple from the touch point, clipped to the button.
Item {
    id: btn
    required property Core.ButtonMD view
    property int fontSize: Theme.fontButton
    implicitWidth: Math.max(88, label.implicitWidth + 32)
    implicitHeight: 44
    clip: true

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    onWidthChanged: if (view) view.setSize(width, height)
    onHeightChanged: if (view) view.setSize(width, height)
    Component.onCompleted: if (view) view.setSize(width, height)

    Rectangle {
        id: base
        anchors.fill: parent
        visible: btn.view.backgroundVisible
        radius: Theme.radiusXS
        // Dark enough for the fixed green label to read as body text (4.5:1).
        color: Theme.mainDeep
        border.width: 1
        border.color: btn.rgb(Core.SkinSettings.MAIN_COLOR)
    }

    Rectangle {
        id: pressedLayer
        anchors.fill: parent
        visible: btn.view.bgVisible
        radius: Theme.radiusXS
        // Pressed or chosen: lighter than at rest, under the white label.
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
        // It covers a chosen option whole: lighter than the resting fill, white label readable on it.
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
