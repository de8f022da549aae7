import QtQuick
import Norvel.Core as Core

// A day header of the ration list: the day in the middle, the day's calories at the right, and the
// year at the left for a day of another year.
Rectangle {
    id: header
    objectName: "rationHeader"
    required property Core.RationHeader view
    height: view.height
    color: Theme.mainPale

    Text {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        text: header.view.yearText
        color: Theme.textSecondary
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontCaption
    }
    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: header.view.text
        color: Theme.mainText
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontBody
    }
    Text {
        objectName: "dayKkal"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        text: header.view.kkalText
        color: Theme.mainText
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontCaption
    }
}
