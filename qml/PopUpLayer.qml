import QtQuick
import Norvel.Core as Core

// The modal popup of the moment: a half-opaque scrim that takes every touch, the popup centred on it.
Item {
    id: layer
    visible: Core.Norvel.popup !== null

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Loader {
        id: loader
        objectName: "popupLoader"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, 360)
        // A tall popup (the file chooser) keeps inside a short window.
        height: loader.item ? Math.min((loader.item as Item).implicitHeight, parent.height - 2 * Theme.spacingL) : 0
        function reload() {
            const popup = Core.Norvel.popup as Core.PopUp
            if (popup)
                setSource(Qt.resolvedUrl(popup.look + ".qml"), { view: popup })
            else
                source = ""
        }
        Component.onCompleted: reload()
        Connections {
            target: Core.Norvel
            function onPopupChanged() { loader.reload() }
        }
    }
}
