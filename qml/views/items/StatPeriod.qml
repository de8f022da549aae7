import QtQuick
import Norvel.Core as Core
import NorvelApp

// The longer periods below the seven-day charts: a bar per day (none on an empty day) drawn by the C++
// object on one surface, the norm line, the average and the days near the norm.
Rectangle {
    id: card
    required property Core.StatPeriod view
    implicitHeight: content.implicitHeight + 2 * Theme.spacingSM
    radius: Theme.radiusM
    color: Theme.surface
    border.color: Theme.cardBorder

    component Caption: Text {
        width: parent ? parent.width : 0
        wrapMode: Text.WordWrap
        color: Theme.textSecondary
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontCaption
    }

    Column {
        id: content
        x: Theme.spacingSM
        y: Theme.spacingSM
        width: card.width - 2 * Theme.spacingSM
        spacing: Theme.spacingS

        Text {
            text: "За период"
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontBody
        }
        ChoiceChips {
            objectName: "periods"
            width: content.width
            titles: card.view.periodTitles
            chosen: card.view.periodIndex
            onPicked: (index) => card.view.choosePeriod(card.view.periods[index])
        }
        ChoiceChips {
            objectName: "measures"
            width: content.width
            titles: card.view.measureTitles
            chosen: card.view.measureIndex
            onPicked: (index) => card.view.chooseMeasure(card.view.measures[index])
        }

        Item {
            id: plot
            objectName: "plot"
            width: content.width
            height: 120

            Rectangle {
                y: plot.height - 1
                width: plot.width
                height: 1
                color: Theme.divider
            }
            SurfacePainter {
                id: bars
                objectName: "bars"
                anchors.fill: parent
                drawing: card.view.plot
                onWidthChanged: card.view.setPlotSize(bars.width, bars.height)
                onHeightChanged: card.view.setPlotSize(bars.width, bars.height)
                Component.onCompleted: card.view.setPlotSize(bars.width, bars.height)
            }
            Rectangle {
                objectName: "normLine"
                y: plot.height - card.view.normLevel * plot.height - 1
                width: plot.width
                height: 2
                color: Theme.mainText
                opacity: 0.8
            }
            Text {
                objectName: "scale"
                x: Theme.spacingXS
                y: 0
                text: card.view.scaleText
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
        }
        Item {
            width: content.width
            height: first.implicitHeight
            Text {
                id: first
                objectName: "firstDate"
                text: card.view.firstDate
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
            Text {
                anchors.right: parent.right
                objectName: "lastDate"
                text: card.view.lastDate
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
        }
        Caption { objectName: "normText"; text: card.view.normText }
        Caption {
            objectName: "averageText"
            text: card.view.averageText
            color: Theme.textPrimary
        }
        Caption {
            objectName: "withinText"
            visible: card.view.withinText !== ""
            text: card.view.withinText
        }
    }
}
