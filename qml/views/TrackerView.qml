import QtQuick
import Norvel.Core as Core

// The tracker screen: the progress widget once it exists.
Item {
    id: screen
    required property Core.TrackerView view

    Loader {
        anchors.fill: parent
        active: screen.view.widget !== null
        sourceComponent: Component {
            PFCWidget {
                id: look
                readonly property TrackerView owner: screen // qmllint disable unqualified
                view: look.owner.view.widget
            }
        }
    }
}
