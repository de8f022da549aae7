import QtQuick
import Norvel.Core as Core

// Fades in and out; the timing is the application object's. It sits on the header band between the
// icon button and the right edge, where it covers only the title and never a control of a screen.
Rectangle {
    id: toast
    objectName: "toast"
    // An alert (a store that could not be read or written) is shown whole, across the screen's width:
    // it names folders and files, and is shown once.
    readonly property bool alert: Core.Norvel.toastIsAlert
    readonly property int room: alert ? parent.width - 2 * Theme.spacingS : parent.width - 2 * Core.SkinSettings.HEADER_HEIGHT
    width: Math.min(label.implicitWidth + 2 * Theme.spacingM, room)
    height: label.implicitHeight + Theme.spacingSM
    radius: Math.min(height / 2, Theme.radiusL)
    color: Theme.toast
    border.width: 1
    border.color: Theme.mainLight
    opacity: Core.Norvel.toastVisible ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }

    Text {
        id: label
        objectName: "toastText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.room - 2 * Theme.spacingM)
        maximumLineCount: toast.alert ? 12 : 2
        elide: Text.ElideRight
        text: Core.Norvel.toastMessage
        textFormat: Text.PlainText  // product names and folder paths are outside text, never markup
        color: Theme.white
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long path breaks too
        horizontalAlignment: Text.AlignHCenter
    }
}
