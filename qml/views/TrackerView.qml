import QtQuick

// The tracker screen: the progress widget once it exists.
Item {
    id: screen
    required property QtObject view

    Loader {
        anchors.fill: parent
        active: screen.view.widget !== null
        sourceComponent: Component {
            PFCWidget { view: screen.view.widget }
        }
    }
}
