import QtQuick

// The modal popup of the moment: a half-opaque scrim that takes every touch, the popup centred on it.
Item {
    id: layer
    visible: norvel.popup !== null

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
        height: item ? Math.min(item.implicitHeight, parent.height - 2 * Theme.spacingL) : 0
        function reload() {
            if (norvel.popup)
                setSource(Qt.resolvedUrl(norvel.popup.look + ".qml"), { view: norvel.popup })
            else
                source = ""
        }
        Component.onCompleted: reload()
        Connections {
            target: norvel
            function onPopupChanged() { loader.reload() }
        }
    }
}
