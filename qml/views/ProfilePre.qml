import QtQuick
import Norvel.Core as Core

// The profile screen: its panel once made.
Item {
    id: screen
    required property Core.ProfilePre view

    Loader {
        anchors.fill: parent
        active: screen.view.panel !== null
        sourceComponent: Component {
            ProfileView { view: screen.view.panel }
        }
    }
}
