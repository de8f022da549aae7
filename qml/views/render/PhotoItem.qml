import QtQuick
import Norvel.Core as Core
import NorvelApp

// One gallery photo filling the gallery area, placed by its centre offset; the photo being moved
// slides from swipeFrom to swipeTo while the screen's move runs.
Item {
    id: photo
    required property Core.PhotoItem view      // the PhotoItem
    required property Core.NewsDetailsView gallery   // the NewsDetailsView
    // Gallery photos keep their own decoded size in the shared picture cache.
    readonly property int pictureCacheWidth: 800
    readonly property bool isActive: gallery.moving && gallery.activePhoto === view
    property real moveX: 0
    x: isActive ? moveX : view.centerOffset

    function startIfActive() {
        if (!isActive) return
        slide.from = gallery.swipeFrom
        slide.to = gallery.swipeTo
        slide.restart()
    }
    onIsActiveChanged: startIfActive()
    Component.onCompleted: startIfActive()

    NumberAnimation {
        id: slide
        target: photo
        property: "moveX"
        duration: photo.gallery.moveDuration
        easing.type: Easing.OutCubic
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.mainPale
    }
    Image {
        objectName: "galleryPhoto"
        anchors.fill: parent
        source: photo.view.source
        sourceSize.width: photo.pictureCacheWidth
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }
}
