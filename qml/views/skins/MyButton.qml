import QtQuick
import Norvel.Core as Core

// State skin: a border rectangle with a fill rectangle inside it and the label, coloured by state.
Item {
    id: skinRoot
    required property Core.MyButton view
    property real cornerRadius: 2
    property url icon: ""
    implicitWidth: Math.max(view.minWidth, labelDisplay.implicitWidth + 32)
    implicitHeight: Math.max(view.minHeight, 44)

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }
    function layoutPass() { if (view) view.layout(cornerRadius) }
    onWidthChanged: layoutPass()
    onHeightChanged: layoutPass()
    onCornerRadiusChanged: layoutPass()
    Component.onCompleted: layoutPass()

    Rectangle {
        id: border
        anchors.fill: parent
        radius: skinRoot.view.cornerRadius
        color: skinRoot.rgb(skinRoot.view.borderColor)
    }
    Rectangle {
        id: fill
        anchors.fill: parent
        anchors.margins: 1
        radius: skinRoot.view.cornerRadius
        color: skinRoot.rgb(skinRoot.view.fillColor)
    }
    Image {
        id: iconImage
        visible: skinRoot.icon != ""
        source: skinRoot.icon
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height - 16
        width: height
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        id: labelDisplay
        anchors.centerIn: parent
        text: skinRoot.view.label
        color: skinRoot.rgb(skinRoot.view.labelColor)
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontBody
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: skinRoot.view.pointerEntered()
        onExited: skinRoot.view.pointerExited()
        onPressed: skinRoot.view.pointerPressed()
        onReleased: skinRoot.view.pointerReleased()
        onCanceled: skinRoot.view.pointerExited()
    }
}
