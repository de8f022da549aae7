import QtQuick
import Norvel.Core as Core

// The rate prompt: a heading, five marks (filled over outlined), the caption of the chosen mark,
// then "Не сейчас" and "Оценить".
Rectangle {
    id: popup
    required property Core.RateAppPopUp view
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
            width: parent.width
            text: "Вам нравится Norvel PRO?"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontTitle
        }
        Text {
            width: parent.width
            text: "Оцените приложение: это поможет сделать его лучше"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }

        Row {
            id: stars
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingXS
            Repeater {
                model: 5
                delegate: Item {
                    id: mark
                    readonly property RateAppPopUp owner: popup // qmllint disable unqualified
                    required property int index
                    objectName: "star" + (index + 1)
                    readonly property bool filled: mark.owner.view.rate >= index + 1
                    width: 48
                    height: 48
                    Image {
                        anchors.fill: parent
                        anchors.margins: 4
                        sourceSize.width: 80
                        sourceSize.height: 80
                        source: "icons/star_outline.svg"
                    }
                    Image {
                        anchors.fill: parent
                        anchors.margins: 4
                        sourceSize.width: 80
                        sourceSize.height: 80
                        source: "icons/star_filled.svg"
                        opacity: mark.filled ? 1 : 0
                        scale: mark.filled ? 1 : 0.6
                        Behavior on opacity { NumberAnimation { duration: 120 } }
                        Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutBack } }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: mark.owner.view.starClick(mark.index + 1)
                    }
                }
            }
        }

        Text {
            objectName: "rateTxt"
            width: parent.width
            text: popup.view.rateTxt
            horizontalAlignment: Text.AlignHCenter
            color: Theme.mainText
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontSubtitle
        }

        Row {
            anchors.right: parent.right
            spacing: Theme.spacingS
            ButtonMDDialog { objectName: "backBtn"; view: popup.view.backBtn }
            ButtonMDDialog { objectName: "rateBtn"; view: popup.view.rateBtn }
        }
    }
}
