import QtQuick
import Norvel.Core as Core
import NorvelApp

// One chart card. The plot's heights are the chart's own units (the value 0 at 88, the norm at 12),
// drawn unitPx pixels each above the zero line, so that the week's highest day, or the norm when no day
// is over it, reaches the top of the card; column x, marker y, dates and label texts come from the C++
// group. The card clips, so nothing is ever drawn outside it. The curve is clipped at the zero
// line, where the fitted curve would otherwise dip below it. Days still to come stand on a shaded
// band, with hollow grey markers and grey dates.
Item {
    id: group
    required property Core.StatGroup view
    property string icon
    property string title
    readonly property int headerHeight: 40
    readonly property int plotBelow: 116          // the plot's own height under its origin: 0 … 88, dates
    implicitHeight: headerHeight + 76 + plotBelow  // at the least, one norm of room above the norm line
    readonly property real plotTop: height - plotBelow
    // Above the highest marker: its radius and the norm's label over its line.
    readonly property int topMargin: 18
    // A height in chart units, as a y in the plot.
    function py(u) { return 88 + (u - 88) * group.view.unitPx }
    Binding {
        target: group.view
        property: "room"
        value: group.plotTop + 88 - group.headerHeight - group.topMargin
    }
    readonly property int cardInset: 6
    readonly property int firstComing: {
        const c = view.coming
        for (let i = 0; i < c.length; ++i)
            if (c[i]) return i
        return -1
    }

    Rectangle {
        id: card
        objectName: "card"
        anchors.fill: parent
        anchors.leftMargin: group.cardInset
        anchors.rightMargin: group.cardInset
        radius: Theme.radiusM
        color: Theme.surface
        border.color: Theme.cardBorder
        clip: true

        // The days still to come: a shaded band from halfway before their first column.
        Rectangle {
            objectName: "comingBand"
            visible: group.firstComing >= 0
            x: group.firstComing >= 0 ? group.view.lineX[group.firstComing] - group.cardInset
                                        - (group.firstComing > 0 ? (group.view.lineX[1] - group.view.lineX[0]) / 2 : 20)
                                      : 0
            y: 1
            width: card.width - x - 1
            height: card.height - 2
            color: Theme.future
            Text {
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingS
                y: Theme.spacingSM
                text: "впереди"
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSmall
            }
        }

        Image {
            x: Theme.spacingSM
            y: Theme.spacingSM
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            source: group.icon
        }
        Text {
            x: Theme.spacingSM + 20 + Theme.spacingS
            y: Theme.spacingSM
            height: 20
            verticalAlignment: Text.AlignVCenter
            text: group.title
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontBody
        }

        Item {
            id: plot
            x: -group.cardInset
            y: group.plotTop
            width: group.width
            height: group.plotBelow

            // Value 0, half the norm, and the norm (the goal clip with its bar).
            Rectangle {
                objectName: "zeroLine"
                x: group.view.goalX
                y: 88
                width: group.view.goalWidth
                height: 1
                color: Theme.divider
            }
            Rectangle {
                x: group.view.goalX
                y: group.py(50)
                width: group.view.goalWidth
                height: 1
                color: Theme.track
            }
            Item {
                id: goal
                objectName: "goal"
                x: group.view.goalX
                y: group.py(12)
                Rectangle {
                    id: goalLine
                    objectName: "line"
                    width: group.view.goalWidth
                    height: 2
                    y: -1
                    radius: 1
                    color: group.view.color
                    opacity: 0.45
                }
            }

            // The scale labels sit just above their lines, inside the card's left edge.
            component ScaleLabel: Rectangle {
                id: scaleLabel
                readonly property StatGroup owner: group // qmllint disable unqualified
                property alias text: label.text
                property real level
                x: scaleLabel.owner.cardInset + Theme.spacingXS
                y: level - height - 1
                width: label.implicitWidth + Theme.spacingXS
                height: label.implicitHeight
                radius: Theme.radiusXS
                color: Theme.surface
                opacity: 0.9
                Text {
                    id: label
                    x: Theme.spacingXS / 2
                    color: Theme.textSecondary
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontSmall
                }
            }
            ScaleLabel { objectName: "max"; level: group.py(12); text: group.view.maxText }
            // A week far over the norm squeezes the two lines together; the norm's label is the one kept.
            ScaleLabel {
                id: mediumLabel
                objectName: "medium"
                level: group.py(50)
                text: group.view.mediumText
                visible: group.py(50) - group.py(12) >= mediumLabel.height + 2
            }

            // The curve, clipped at the zero line (plus half its thickness) and at the card's top.
            Item {
                id: curveClip
                objectName: "curveClip"
                x: group.view.goalX - 4
                y: -group.plotTop
                width: group.view.goalWidth + 12
                height: group.plotTop + 88 + 1
                clip: true
                SurfacePainter {
                    objectName: "pathHolder"
                    x: 4
                    width: group.view.goalWidth + 8
                    height: curveClip.height
                    drawing: group.view.pathHolder
                    yScale: group.view.unitPx
                    yShift: group.plotTop + 88 - 88 * group.view.unitPx
                }
            }

            Repeater {
                model: group.view.lineX.length
                delegate: Item {
                    id: line
                    readonly property StatGroup owner: group // qmllint disable unqualified
                    required property int index
                    readonly property bool coming: line.owner.view.coming[line.index] === true
                    objectName: "line" + index
                    x: line.owner.view.lineX[line.index]
                    Rectangle {
                        id: ball
                        objectName: "ball"
                        x: -4
                        // Centred where the chart puts the marker's centre, 4 units under its top.
                        y: line.owner.py(line.owner.view.ballY[line.index] !== undefined ? line.owner.view.ballY[line.index] + 4 : 88) - 4
                        width: 8
                        height: 8
                        radius: Theme.radiusS
                        color: Theme.surface
                        border.width: 2
                        border.color: line.coming ? Theme.textDisabled : line.owner.view.color
                    }
                    Text {
                        id: date
                        objectName: "date"
                        anchors.horizontalCenter: parent.left
                        y: 94
                        text: line.owner.view.dates[line.index] !== undefined ? line.owner.view.dates[line.index] : ""
                        textFormat: Text.PlainText // a stored day key is outside text, never markup
                        color: line.coming ? Theme.textSecondary : Theme.textPrimary
                        font.family: line.coming ? Theme.fontRegular : Theme.fontBold
                        font.bold: !line.coming
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }
        }
    }
}
