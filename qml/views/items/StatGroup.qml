import QtQuick
import NorvelApp

// One chart card. Everything inside the plot uses the chart's own units: the value 0 sits at y 88, the
// norm at y 12; column x, marker y, dates and label texts come from the C++ group.
Item {
    id: group
    required property QtObject view
    property string icon
    readonly property int plotTop: 44
    height: plotTop + 116

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: Theme.radiusM
        color: Theme.white
        border.color: Theme.cardBorder
    }

    Image {
        x: 16
        y: 10
        width: 20
        height: 20
        sourceSize: Qt.size(40, 40)
        source: group.icon
    }

    Item {
        id: plot
        y: group.plotTop
        width: group.width
        height: 100

        // Value 0, half the norm, and the norm (the goal clip with its bar).
        Rectangle {
            x: group.view.goalX
            y: 88
            width: group.view.goalWidth
            height: 1
            color: Theme.divider
        }
        Rectangle {
            x: group.view.goalX
            y: 50
            width: group.view.goalWidth
            height: 1
            color: Theme.track
        }
        Item {
            id: goal
            objectName: "goal"
            x: group.view.goalX
            y: 12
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

        Text {
            id: maxLabel
            objectName: "max"
            anchors.right: parent.left
            anchors.rightMargin: -36
            y: 12 - height / 2
            text: group.view.maxText
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontSmall
        }
        Text {
            id: mediumLabel
            objectName: "medium"
            anchors.right: parent.left
            anchors.rightMargin: -36
            y: 50 - height / 2
            text: group.view.mediumText
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontSmall
        }

        SurfacePainter {
            objectName: "pathHolder"
            x: group.view.goalX
            y: -group.view.pathHeadroom
            width: group.view.goalWidth + 8
            height: 100 + group.view.pathHeadroom
            drawing: group.view.pathHolder
        }

        Repeater {
            model: group.view.lineX.length
            delegate: Item {
                id: line
                required property int index
                objectName: "line" + index
                x: group.view.lineX[index]
                Rectangle {
                    id: ball
                    objectName: "ball"
                    x: -4
                    y: group.view.ballY[line.index] !== undefined ? group.view.ballY[line.index] : 84
                    width: 8
                    height: 8
                    radius: Theme.radiusS
                    color: Theme.white
                    border.width: 2
                    border.color: group.view.color
                }
                Text {
                    id: date
                    objectName: "date"
                    anchors.horizontalCenter: parent.left
                    y: 94
                    text: group.view.dates[line.index] !== undefined ? group.view.dates[line.index] : ""
                    color: Theme.textHint
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontSmall
                }
            }
        }
    }
}
