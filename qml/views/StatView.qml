import QtQuick
import Norvel.Core as Core

// The statistics screen: the chart art at the top of its area, which takes the art's height; the
// longer periods and the weight below it, reached by scrolling. Those are built after the first frame,
// not before it: they are out of sight when the screen opens.
Item {
    id: screen
    required property Core.StatView view
    // The columns spread over the window's width, also after a resize.
    onWidthChanged: if (screen.view) screen.view.resize(screen.width)
    Component.onCompleted: screen.view.resize(screen.width)

    Connections {
        target: screen.Window.window
        enabled: !more.active
        function onFrameSwapped() { Qt.callLater(() => { more.active = true }) } // qmllint disable type
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentHeight: chartArea.height + more.height + Theme.spacingSM
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: chartArea
            width: screen.width
            height: art.height

            StatItem {
                id: art
                x: 0
                y: 0
                width: chartArea.width
                availableHeight: screen.height
                view: screen.view.statItem
            }
        }

        Loader {
            id: more
            objectName: "more"
            x: 6
            y: chartArea.height
            width: screen.width - 12
            // Once the screen has shown, so that it opens as fast as the charts alone.
            active: false
            sourceComponent: Column {
                id: cards
                readonly property StatView owner: screen // qmllint disable unqualified
                spacing: Theme.spacingSM
                StatPeriod {
                    objectName: "period"
                    width: cards.owner.width - 12
                    view: cards.owner.view.period
                }
                WeightChart {
                    objectName: "weightChart"
                    width: cards.owner.width - 12
                    view: cards.owner.view.weightChart
                }
            }
        }
    }
}
