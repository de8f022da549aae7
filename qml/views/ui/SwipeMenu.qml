import QtQuick
import Norvel.Core as Core

// The side menu: a shadow over the screen while open, and the panel that slides in from the left.
Item {
    id: menuRoot
    required property Core.SwipeMenu view
    readonly property real entriesWidth: entries.width

    // The menu spans the screen up to a phone's span, so its panel stays a phone's width on a tablet.
    readonly property real span: Math.min(width, Theme.menuSpan)
    onSpanChanged: if (view) view.setSize(span, height)
    Component.onCompleted: if (view) view.setSize(span, height)

    Rectangle {
        id: shadow
        anchors.fill: parent
        color: Theme.black
        opacity: menuRoot.view.shadowVisible ? 0.45 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        // While open the screen beneath takes no taps.
        MouseArea { anchors.fill: parent; enabled: menuRoot.view.isOpen }
    }

    Rectangle {
        id: containerMenu
        width: menuRoot.view.menuWidth
        height: parent.height
        x: menuRoot.view.menuWidth > 0 ? menuRoot.view.panelX : -menuRoot.width
        color: Theme.white
        Behavior on x {
            enabled: !menuRoot.view.following
            NumberAnimation { id: swipeMenu; duration: 220; easing.type: Easing.OutCubic }
        }

        Rectangle {
            anchors.left: parent.right
            width: 6
            height: parent.height
            visible: containerMenu.x > -containerMenu.width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.shadowEdge }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        Rectangle {
            id: band
            width: parent.width
            height: 112
            color: Theme.mainStrong
            Image {
                id: logo
                x: 16
                y: 20
                width: 40
                height: 40
                sourceSize.width: 80
                sourceSize.height: 80
                source: "icons/logo.svg"
            }
            Text {
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                text: "Norvel PRO"
                color: Theme.white
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontTitle
            }
        }

        Flickable {
            anchors.top: band.bottom
            anchors.topMargin: Theme.spacingS
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: entries.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: entries
                width: parent.width
                Repeater {
                    model: menuRoot.view.items
                    delegate: MenuItem {
                        id: entry
                        readonly property SwipeMenu owner: menuRoot // qmllint disable unqualified
                        required property Core.MenuItem modelData
                        view: modelData
                        width: entry.owner.entriesWidth
                    }
                }
            }
        }
    }
}
