import QtQuick
import Norvel.Core as Core
import NorvelApp

// The weight's history: a dot per recorded day and the 7-day moving average as a line, drawn by the
// C++ object on one surface, and the change since the period began.
Rectangle {
    id: card
    required property Core.WeightChart view
    implicitHeight: content.implicitHeight + 2 * Theme.spacingSM
    radius: Theme.radiusM
    color: Theme.surface
    border.color: Theme.cardBorder

    Column {
        id: content
        x: Theme.spacingSM
        y: Theme.spacingSM
        width: card.width - 2 * Theme.spacingSM
        spacing: Theme.spacingS

        Text {
            text: "Вес"
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontBody
        }
        ChoiceChips {
            objectName: "weightPeriods"
            width: content.width
            titles: card.view.periodTitles
            chosen: card.view.periodIndex
            onPicked: (index) => card.view.choosePeriod(card.view.periods[index])
        }
        Text {
            objectName: "changeText"
            width: content.width
            wrapMode: Text.WordWrap
            text: card.view.changeText
            color: Theme.textPrimary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
        Item {
            id: plot
            objectName: "weightPlot"
            visible: card.view.hasRecords
            width: content.width
            height: 100

            Rectangle { width: plot.width; height: 1; color: Theme.track }
            Rectangle { y: plot.height - 1; width: plot.width; height: 1; color: Theme.divider }
            SurfacePainter {
                id: line
                objectName: "weightLine"
                anchors.fill: parent
                drawing: card.view.plot
                onWidthChanged: card.view.setPlotSize(line.width, line.height)
                onHeightChanged: card.view.setPlotSize(line.width, line.height)
                Component.onCompleted: card.view.setPlotSize(line.width, line.height)
            }
            Text {
                x: Theme.spacingXS
                y: 2
                text: card.view.topText
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
            Text {
                x: Theme.spacingXS
                y: plot.height - height - 2
                text: card.view.bottomText
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
        }
        Item {
            visible: card.view.hasRecords
            width: content.width
            height: first.implicitHeight
            Text {
                id: first
                text: card.view.firstDate
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
            Text {
                anchors.right: parent.right
                text: card.view.lastDate
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
        }
        Text {
            width: content.width
            wrapMode: Text.WordWrap
            text: "Линия: среднее за 7 дней. Вес записывается, когда вы меняете его в профиле."
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontSmall
        }
    }
}
