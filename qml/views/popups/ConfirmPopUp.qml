import QtQuick
import Norvel.Core as Core

// A question before a step that cannot be taken back: the question, what the step does, then
// "Отмена" and the step's own button.
Rectangle {
    id: popup
    required property Core.ConfirmPopUp view
    implicitHeight: column.implicitHeight + 2 * Theme.spacingL
    radius: Theme.radiusM
    color: Theme.surface

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacingL
        spacing: Theme.spacingM

        Text {
            objectName: "question"
            width: parent.width
            text: popup.view.question
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontSubtitle
        }
        Text {
            objectName: "details"
            width: parent.width
            text: popup.view.details
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        Row {
            anchors.right: parent.right
            spacing: Theme.spacingS
            ButtonMDDialog { objectName: "noBtn"; view: popup.view.noBtn }
            ButtonMDDialog { objectName: "yesBtn"; view: popup.view.yesBtn }
        }
    }
}
