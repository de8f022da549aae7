import QtQuick

// The statistics screen: the chart art at the top of its area, which takes the art's height.
Item {
    id: screen
    required property QtObject view
    // The columns spread over the window's width, also after a resize.
    onWidthChanged: if (screen.view) screen.view.resize(screen.width)
    Component.onCompleted: screen.view.resize(screen.width)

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
