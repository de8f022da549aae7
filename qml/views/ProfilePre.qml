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
            ProfileView {
                id: look
                readonly property ProfilePre owner: screen // qmllint disable unqualified
                view: look.owner.view.panel
            }
        }
    }
}
