import QtQuick

// Mirrors the C++ screen stack: one slot per entry; a discarded screen's slot is empty. A pushed
// screen slides in from the right; on a pop the uncovered screen slides in moving right.
Item {
    id: host
    required property QtObject navigator
    clip: true

    property int lastDepth: 0
    property bool popping: false
    property int sliding: 0
    Connections {
        target: host.navigator
        function onDepthChanged() {
            host.popping = host.navigator.depth < host.lastDepth
            host.lastDepth = host.navigator.depth
        }
    }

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
            // The screen below stays in view while the new one slides over it.
            visible: isTop || slide.running || (host.sliding > 0 && index === host.navigator.depth - 2)
            enabled: isTop && host.navigator.interactive

            Loader {
                id: loader
                anchors.fill: parent
                // Screen and look arrive one at a time; load once both are there.
                function reload() {
                    if (slot.screen && slot.look.length > 0) {
                        if (item && item.view === slot.screen) return
                        setSource(Qt.resolvedUrl(slot.look + ".qml"), { view: slot.screen })
                    } else {
                        source = ""
                    }
                }
                Component.onCompleted: reload()
                Connections {
                    target: slot
                    function onScreenChanged() { loader.reload() }
                    function onLookChanged() { loader.reload() }
                }
            }

            NumberAnimation on x {
                id: slide
                duration: host.navigator.duration
                easing.type: Easing.OutCubic
                running: false
                onStarted: host.sliding++
                onStopped: host.sliding--
            }
            function slideFrom(from) {
                if (host.navigator.duration <= 0) return
                slide.from = from
                slide.to = 0
                slide.restart()
            }
            Component.onCompleted: if (index > 0) slideFrom(host.width)
            onIsTopChanged: if (isTop && host.popping && index > 0) slideFrom(-host.width)
        }
    }
}
