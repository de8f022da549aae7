import QtQuick

// Reports a horizontal swipe (offset positive to the right, and where the finger ended). It only
// takes the pointer once a drag is clearly sideways, so taps and vertical scrolling below go on.
Item {
    id: detector
    signal swiped(real offsetX, real pointerX)
    property real minDistance: 48

    DragHandler {
        id: drag
        target: null
        yAxis.enabled: false
        // A sloppy tap stays a tap for the control under the finger.
        dragThreshold: 24
        property point start
        property point last
        onActiveChanged: {
            if (active) {
                start = centroid.pressPosition
                last = centroid.position
                return
            }
            const dx = last.x - start.x
            const dy = last.y - start.y
            if (Math.abs(dx) >= detector.minDistance && Math.abs(dx) > 1.5 * Math.abs(dy))
                detector.swiped(dx, last.x)
        }
        onCentroidChanged: if (active) last = centroid.position
    }
}
