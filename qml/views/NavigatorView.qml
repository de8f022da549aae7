import QtQuick
import Norvel.Core as Core

// Mirrors the C++ screen stack: one slot per entry; a discarded screen's slot is empty. A pushed
// screen slides in from the right; on a pop the uncovered screen slides in moving right.
Item {
    id: host
    required property Core.Navigator navigator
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
            // The look across the delegate's boundary, where qmllint cannot follow an id.
            readonly property NavigatorView owner: host // qmllint disable unqualified
            required property int index
            required property Core.Screen screen
            required property string look
            readonly property bool isTop: index === slot.owner.navigator.depth - 1
            width: slot.owner.width
            height: slot.owner.height
            // The screen below stays in view while the new one slides over it.
            visible: isTop || slide.running || (slot.owner.sliding > 0 && index === slot.owner.navigator.depth - 2)
            enabled: isTop && slot.owner.navigator.interactive

            Loader {
                id: loader
                anchors.fill: parent
                // Screen and look arrive one at a time; load once both are there.
                property Core.Screen shown: null
                function reload() {
                    if (slot.screen && slot.look.length > 0) {
                        if (item && shown === slot.screen) return
                        shown = slot.screen
                        setSource(Qt.resolvedUrl(slot.look + ".qml"), { view: slot.screen })
                    } else {
                        shown = null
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
                duration: slot.owner.navigator.duration
                easing.type: Easing.OutCubic
                running: false
                onStarted: slot.owner.sliding++
                onStopped: slot.owner.sliding--
            }
            function slideFrom(from: real) {
                if (slot.owner.navigator.duration <= 0) return
                slide.from = from
                slide.to = 0
                slide.restart()
            }
            Component.onCompleted: if (index > 0) slideFrom(slot.owner.width)
            onIsTopChanged: if (isTop && slot.owner.popping && index > 0) slideFrom(-slot.owner.width)
        }
    }
}
