import QtQuick

// Fades in and out; the timing is the application object's. It sits on the header band between the
// icon button and the right edge, where it covers only the title and never a control of a screen.
Rectangle {
    id: toast
    objectName: "toast"
    readonly property int room: parent.width - 2 * skin.HEADER_HEIGHT
    width: Math.min(label.implicitWidth + 2 * Theme.spacingM, room)
    height: label.implicitHeight + Theme.spacingSM
    radius: Math.min(height / 2, Theme.radiusL)
    color: Theme.toast
    border.width: 1
    border.color: Theme.mainLight
    opacity: norvel.toastVisible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }

    Text {
        id: label
        objectName: "toastText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.room - 2 * Theme.spacingM)
        maximumLineCount: 2
        elide: Text.ElideRight
        text: norvel.toastMessage
        textFormat: Text.PlainText  // product names and folder paths are outside text, never markup
        color: Theme.white
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
