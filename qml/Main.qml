import QtQuick
import Norvel.Core as Core
import NorvelApp

// The window: header on top, the navigator under it; menu, toast, prompt and hint above them.
Window {
    id: win
    width: 360
    height: 640
    minimumWidth: 300
    minimumHeight: 480
    visible: true
    color: Theme.background
    title: "Norvel PRO"

    // Horizontal swipes anywhere reach the application object; taps and scrolling go through untouched.
    SwipeFilter {
        id: root
        anchors.fill: parent
        focus: true
        onSwiped: (offsetX, pointerX) => {
            Core.Norvel.menu.setPointer(pointerX)
            Core.Norvel.swipe(offsetX)
        }
        // The back key works wherever focus is (a field, the header, a button), as on a phone.
        Shortcut {
            objectName: "backShortcut"
            sequences: ["Esc", "Back"]
            context: Qt.ApplicationShortcut
            onActivated: Core.Norvel.backKey()
        }

        NavigatorView {
            id: nav
            navigator: Core.Norvel.navigator
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }

        Header {
            id: header
            view: Core.Norvel.header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
        }

        SwipeMenu {
            id: menu
            view: Core.Norvel.menu
            anchors.fill: parent
        }

        Toast {
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(Theme.spacingXS, (Core.SkinSettings.HEADER_HEIGHT - height) / 2)
        }

        UpdatePrompt { anchors.fill: parent }
        HintOverlay { anchors.fill: parent }
        PopUpLayer { anchors.fill: parent }
    }
}
