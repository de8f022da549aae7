import QtQuick
import Norvel.Core as Core

// A pill-shaped check button: outline, label, and a round check mark at the left when checked.
// Its ripple is clipped to the pill made at the first tap.
Item {
    id: btn
    required property Core.MyCoolButton view
    implicitWidth: view.W > 0 ? view.W : Math.max(120, label.implicitWidth + 72)
    implicitHeight: 44

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    onWidthChanged: if (view) view.setSize(width, height)
    onHeightChanged: if (view) view.setSize(width, height)
    Component.onCompleted: if (view) view.setSize(width, height)

    Rectangle {
        id: pill
        anchors.fill: parent
        radius: height / 2
        color: btn.rgb(btn.view.fillColor)
        border.width: 2
        border.color: btn.rgb(btn.view.borderColor)
    }

    Rectangle {
        id: fillAfterClick
        anchors.fill: parent
        anchors.margins: 2
        radius: height / 2
        visible: btn.view.fillAfterClickVisible
        color: Theme.mainSoft
    }

    Canvas {
        id: clickRect
        width: btn.view.maskWidth
        height: btn.view.maskHeight
        visible: btn.view.hasMask
        property real progress: 1
        onProgressChanged: requestPaint()
        Connections {
            target: btn.view
            function onRippleStarted() { grow.restart() }
            function onLookChanged() { clickRect.requestPaint() }
        }
        NumberAnimation {
            id: grow
            target: clickRect
            property: "progress"
            from: 0
            to: 1
            duration: 300
            easing.type: Easing.OutQuad
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.max(btn.view.rippleWidth, btn.view.rippleHeight) * progress / 2
            if (r <= 0 || width <= 0 || height <= 0)
                return
            const k = Math.min(btn.view.maskRadius, width / 2, height / 2)
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, k, k)
            ctx.clip()
            ctx.beginPath()
            ctx.fillStyle = "rgba(139, 195, 74, 0.35)"
            ctx.arc(btn.width / 2 + btn.view.clickRectCenterH, btn.height / 2 + btn.view.clickRectCenterV, r, 0, 2 * Math.PI)
            ctx.fill()
        }
    }

    Rectangle {
        id: checkRect
        width: btn.height - 16
        height: width
        radius: width / 2
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        color: btn.rgb(btn.view.borderColor)
        visible: btn.view.isCheck
        Image {
            anchors.centerIn: parent
            width: parent.width - 8
            height: width
            sourceSize.width: 48
            sourceSize.height: 48
            source: "icons/check.svg"
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: btn.view.isCheck ? (btn.height - 8) / 2 : 0
        width: Math.min(implicitWidth, btn.width - btn.height - 16)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: btn.view.text
        color: btn.rgb(btn.view.textColor)
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
    }

    TapArea {
        anchors.fill: parent
        // Taking focus ends an edit in a field, which then shows the value the action will use.
        onPressedChanged: if (pressed) btn.forceActiveFocus()
        onTapped: (x, y) => btn.view.tap(x, y)
    }
}
