import QtQuick
import Norvel.Core as Core
import NorvelApp

// The progress widget: two rings over grey full rings, today's values against the norms, two buttons.
Item {
    id: widget
    required property Core.PFCWidget view
    // Laid out for 360×640 phones through tablets: the content keeps a readable width, the rings take
    // the room the width gives them, and the blocks share the free height in equal gaps (at most
    // maxGap, the group centred), so no empty band opens between the card and the buttons.
    readonly property real contentWidth: Math.min(width, 600)
    readonly property int rowHeight: height >= 900 ? 52 : 40
    readonly property int cardHeight: 3 * rowHeight + 2
    readonly property int buttonsHeight: 52
    readonly property int ringSize: Math.round(Math.max(100, Math.min((contentWidth - 3 * Theme.spacingM) / 2,
                                                                      height - cardHeight - buttonsHeight - 28 - 4 * Theme.spacingM,
                                                                      300)))
    readonly property real ringScale: ringSize / 122
    readonly property int maxGap: 56
    readonly property real gap: Math.max(Theme.spacingSM,
                                         Math.min(maxGap, (height - ringSize - 28 - cardHeight - buttonsHeight) / 4))

    // Other screens only raise flags; the widget catches up whenever it comes into view.
    Component.onCompleted: view.refresh()
    onVisibleChanged: if (visible) view.refresh()

    component Ring: Item {
        id: ring
        readonly property PFCWidget owner: widget // qmllint disable unqualified
        required property Core.Drawing progress
        required property Core.Drawing background
        required property string title
        required property string amount
        required property string ofNorm
        required property color ink
        width: ring.owner.ringSize
        height: ring.owner.ringSize + 28

        Text {
            id: ringTitle
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.title
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        Item {
            id: art
            anchors.top: ringTitle.bottom
            anchors.topMargin: Theme.spacingS
            width: ring.owner.ringSize
            height: ring.owner.ringSize
            SurfacePainter {
                drawing: ring.background
                width: 122
                height: 122
                transformOrigin: Item.TopLeft
                scale: ring.owner.ringScale
                textureSize.width: ring.owner.ringSize * 2
                textureSize.height: ring.owner.ringSize * 2
            }
            SurfacePainter {
                drawing: ring.progress
                width: 122
                height: 122
                transformOrigin: Item.TopLeft
                scale: ring.owner.ringScale
                textureSize.width: ring.owner.ringSize * 2
                textureSize.height: ring.owner.ringSize * 2
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ring.amount.trim()
                    // The ring keeps its fixed colour; the number takes a shade of it that reads.
                    color: ring.ink
                    font.family: Theme.fontBold
                    font.bold: true
                    // Grows with the ring on tablets.
                    font.pixelSize: Math.round(Theme.fontHero * Math.max(1, ring.owner.ringScale / 1.25))
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "из " + ring.ofNorm
                    color: Theme.textHint
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontCaption
                }
            }
        }
    }

    component NutrientRow: Item {
        id: row
        readonly property PFCWidget owner: widget // qmllint disable unqualified
        required property string name
        required property string eaten
        required property string norm
        width: parent.width
        height: row.owner.rowHeight
        Text {
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            text: row.eaten + "из " + row.norm
            color: Theme.textStrong
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontBody
        }
    }

    component ActionButton: Rectangle {
        id: button
        required property string icon
        required property string caption
        signal tapped()
        height: 52
        radius: 26
        opacity: press.pressed ? Core.Settings.BUTTON_SELECT_ALPHA : 1
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingS
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                sourceSize.width: 52
                sourceSize.height: 52
                source: button.icon
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.caption
                color: Theme.white
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontSubtitle
            }
        }
        MouseArea {
            id: press
            anchors.fill: parent
            onClicked: button.tapped()
        }
    }

    Column {
        id: blocks
        objectName: "trackerBlocks"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        width: widget.contentWidth
        spacing: widget.gap

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Math.max(Theme.spacingS, Math.min(Theme.spacingXL, widget.contentWidth - 2 * widget.ringSize - Theme.spacingXL))
            Ring {
                progress: widget.view.kkalProgress
                background: widget.view.kkalBackground
                title: "Калории"
                amount: widget.view.kDL.text
                ofNorm: widget.view.kNL.text
                ink: Theme.mainText
            }
            Ring {
                progress: widget.view.waterProgress
                background: widget.view.waterBackground
                title: "Вода"
                amount: widget.view.wDL.text
                ofNorm: widget.view.wNL.text
                ink: Theme.waterText
            }
        }

        Rectangle {
            objectName: "nutrientCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: widget.contentWidth - 2 * Theme.spacingM
            height: nutrients.height
            radius: Theme.radiusM
            color: Theme.surface
            border.color: Theme.divider
            Column {
                id: nutrients
                width: parent.width
                NutrientRow { name: "Жиры"; eaten: widget.view.fDL.text; norm: widget.view.fNL.text }
                Rectangle { width: parent.width - 32; x: 16; height: 1; color: Theme.track }
                NutrientRow { name: "Белки"; eaten: widget.view.pDL.text; norm: widget.view.pNL.text }
                Rectangle { width: parent.width - 32; x: 16; height: 1; color: Theme.track }
                NutrientRow { name: "Углеводы"; eaten: widget.view.cDL.text; norm: widget.view.cNL.text }
            }
        }


        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingSM
            ActionButton {
                objectName: "drinkButton"
                height: widget.buttonsHeight
                width: (widget.contentWidth - 2 * Theme.spacingM - Theme.spacingSM) / 2
                color: Theme.waterStrong
                icon: "icons/drink.svg"
                caption: widget.view.waterLabel
                onTapped: widget.view.openWater()
            }
            ActionButton {
                objectName: "eatButton"
                height: widget.buttonsHeight
                width: (widget.contentWidth - 2 * Theme.spacingM - Theme.spacingSM) / 2
                color: Theme.mainStrong
                icon: "icons/cutlery.svg"
                caption: widget.view.forkLabel
                onTapped: widget.view.openAddEaten()
            }
        }
    }
}
