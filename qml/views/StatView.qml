import QtQuick
import Norvel.Core as Core

// The statistics screen: the chart art at the top of its area, which takes the art's height.
Item {
    id: screen
    required property Core.StatView view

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
}
