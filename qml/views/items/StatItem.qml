import QtQuick
import Norvel.Core as Core

// The statistics art: calories (gr0) above water (gr1), sharing the height they are given.
Item {
    id: art
    required property Core.StatItem view
    // The room the screen gives; the cards grow into it, never below their own least height.
    property real availableHeight: 0
    height: charts.height
    readonly property real cardHeight: Math.max(kkal.implicitHeight,
                                                (availableHeight - charts.topPadding - charts.bottomPadding - charts.spacing) / 2)

    Column {
        id: charts
        width: art.width
        topPadding: Theme.spacingSM
        bottomPadding: Theme.spacingSM
        spacing: Theme.spacingSM

        StatGroup {
            id: kkal
            objectName: "gr0"
            width: charts.width
            height: art.cardHeight
            view: art.view.gr0
            icon: "icons/stat_kkal.svg"
            title: "Калории"
        }
        StatGroup {
            objectName: "gr1"
            width: charts.width
            height: art.cardHeight
            view: art.view.gr1
            icon: "icons/stat_water.svg"
            title: "Вода"
        }
    }
}
