import QtQuick

// Fades in and out; the timing is the application object's.
Rectangle {
    id: toast
    width: Math.min(label.implicitWidth + 40, parent.width - 32)
    height: label.implicitHeight + 22
    radius: height / 2
    color: Theme.toast
    opacity: norvel.toastVisible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.parent.width - 72)
        text: norvel.toastMessage
        color: "white"
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
