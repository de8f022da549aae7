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
    // The one action a toast may offer ("Вернуть"), at its right end.
    readonly property real actionWidth: Core.Norvel.toastAction.length > 0 ? action.width : 0
    readonly property int bandRoom: parent.width - 2 * Core.SkinSettings.HEADER_HEIGHT
    // A toast longer than two lines of the band (a failed export names its file) takes the window's
    // width too, and wraps there as often as it needs: nothing is cut off.
    readonly property bool wide: alert || probe.lineCount > 2
    readonly property int room: wide ? parent.width - 2 * Theme.spacingS : bandRoom
    width: Math.min(probe.implicitWidth + 2 * Theme.spacingM + actionWidth, room)
    height: Math.max(label.implicitHeight + Theme.spacingSM, actionWidth > 0 ? 44 : 0)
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
        anchors.horizontalCenterOffset: -toast.actionWidth / 2
        width: Math.min(probe.implicitWidth, toast.room - 2 * Theme.spacingM - toast.actionWidth)
        text: Core.Norvel.toastMessage
        textFormat: Text.PlainText  // product names and folder paths are outside text, never markup
        color: Theme.white
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long path breaks too
        horizontalAlignment: Text.AlignHCenter
    }

    // The text's natural width and its line count at the band's width (less the action), measured
    // apart from the label so the label's width does not depend on itself.
    Text {
        id: probe
        visible: false
        width: toast.bandRoom - 2 * Theme.spacingM - toast.actionWidth
        text: label.text
        textFormat: Text.PlainText
        font: label.font
        wrapMode: label.wrapMode
    }

    Text {
        id: action
        objectName: "toastAction"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: text.length > 0
        height: Math.max(parent.height, 44)
        leftPadding: Theme.spacingS
        rightPadding: Theme.spacingM
        verticalAlignment: Text.AlignVCenter
        text: Core.Norvel.toastAction
        color: Theme.mainLight
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontBody
        TapArea {
            anchors.fill: parent
            onTapped: Core.Norvel.toastActionTapped()
        }
    }
}
