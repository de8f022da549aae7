import QtQuick

// Mirrors the C++ screen stack: one slot per entry; a discarded screen's slot is empty.
Item {
    id: host
    required property QtObject navigator
    clip: true

    Repeater {
        model: host.navigator
        delegate: Item {
            id: slot
            required property int index
            required property QtObject screen
            required property string look
            readonly property bool isTop: index === host.navigator.depth - 1
            width: host.width
            height: host.height
            visible: isTop || slideIn.running
            enabled: isTop && host.navigator.interactive

            Loader {
                id: loader
                anchors.fill: parent
                // The two roles of a row arrive one by one, in no fixed order: load once both are there.
                function reload() {
                    if (slot.screen && slot.look)
                        setSource(Qt.resolvedUrl(slot.look + ".qml"), { view: slot.screen })
                    else
                        source = ""
                }
                Component.onCompleted: reload()
                Connections {
                    target: slot
                    function onScreenChanged() { loader.reload() }
                    function onLookChanged() { loader.reload() }
                }
            }

            NumberAnimation on x {
                id: slideIn
                from: host.width
                to: 0
                duration: host.navigator.duration
                easing.type: Easing.OutCubic
                running: false
            }
            Component.onCompleted: if (index > 0 && host.navigator.duration > 0) slideIn.start()
        }
    }
}
