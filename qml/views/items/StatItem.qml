import QtQuick

// The statistics art: calories (gr0) above water (gr1).
Item {
    id: art
    required property QtObject view
    height: charts.height

    Column {
        id: charts
        width: art.width
        topPadding: 12
        bottomPadding: 12
        spacing: Theme.spacingM

        StatGroup {
            objectName: "gr0"
            width: charts.width
            view: art.view.gr0
            icon: "icons/stat_kkal.svg"
        }
        StatGroup {
            objectName: "gr1"
            width: charts.width
            view: art.view.gr1
            icon: "icons/stat_water.svg"
        }
    }
}
