import QtQuick

// Fades in and out; the timing is the application object's. It sits on the header band between the
// icon button and the right edge, where it covers only the title and never a control of a screen.
Rectangle {
    id: toast
    objectName: "toast"
    // An alert (a store that could not be read or written) is shown whole, across the screen's width:
    // it names folders and files, and is shown once.
    readonly property bool alert: norvel.toastIsAlert
    readonly property int room: alert ? parent.width - 2 * Theme.spacingS : parent.width - 2 * skin.HEADER_HEIGHT
    // The one action a toast may offer ("Вернуть"), at its right end.
    readonly property real actionWidth: norvel.toastAction.length > 0 ? action.width : 0
    width: Math.min(label.implicitWidth + 2 * Theme.spacingM + actionWidth, room)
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
        anchors.horizontalCenterOffset: -toast.actionWidth / 2
        width: Math.min(implicitWidth, toast.room - 2 * Theme.spacingM - toast.actionWidth)
        maximumLineCount: toast.alert ? 12 : 2
        elide: Text.ElideRight
        text: norvel.toastMessage
        textFormat: Text.PlainText  // product names and folder paths are outside text, never markup
        color: Theme.white
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontBody
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long path breaks too
        horizontalAlignment: Text.AlignHCenter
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
        text: norvel.toastAction
        color: Theme.mainLight
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontBody
        TapArea {
            anchors.fill: parent
            onTapped: norvel.toastActionTapped()
        }
    }
}
