import QtQuick
import NorvelApp

// The progress widget: two rings over grey full rings, today's values against the norms, two buttons.
Item {
    id: widget
    required property QtObject view
    readonly property real ringScale: 1.25
    readonly property int ringSize: Math.round(122 * ringScale)

    // Other screens only raise flags; the widget catches up whenever it comes into view.
    Component.onCompleted: view.refresh()
    onVisibleChanged: if (visible) view.refresh()

    component Ring: Item {
        id: ring
        required property QtObject progress
        required property QtObject background
        required property string title
        required property string amount
        required property string ofNorm
        required property color ink
        width: widget.ringSize
        height: widget.ringSize + 28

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
            width: widget.ringSize
            height: widget.ringSize
            SurfacePainter {
                drawing: ring.background
                width: 122
                height: 122
                transformOrigin: Item.TopLeft
                scale: widget.ringScale
                textureSize: Qt.size(widget.ringSize * 2, widget.ringSize * 2)
            }
            SurfacePainter {
                drawing: ring.progress
                width: 122
                height: 122
                transformOrigin: Item.TopLeft
                scale: widget.ringScale
                textureSize: Qt.size(widget.ringSize * 2, widget.ringSize * 2)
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
                    font.pixelSize: Theme.fontHero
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
        required property string name
        required property string eaten
        required property string norm
        width: parent.width
        height: 40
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
        opacity: press.pressed ? settings.BUTTON_SELECT_ALPHA : 1
        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingS
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                sourceSize: Qt.size(52, 52)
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
        anchors.top: parent.top
        anchors.topMargin: 20
        width: parent.width
        spacing: 20

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Math.max(8, Math.min(32, widget.width - 2 * widget.ringSize - 32))
            Ring {
                progress: widget.view.kkalProgress
                background: widget.view.kkalBackground
                title: "Калории"
                amount: widget.view.kDL.text
                ofNorm: widget.view.kNL.text
                ink: Theme.mainStrong
            }
            Ring {
                progress: widget.view.waterProgress
                background: widget.view.waterBackground
                title: "Вода"
                amount: widget.view.wDL.text
                ofNorm: widget.view.wNL.text
                ink: Theme.waterStrong
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: widget.width - 32
            height: nutrients.height
            radius: Theme.radiusM
            color: Theme.white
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
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        spacing: Theme.spacingSM
        ActionButton {
            objectName: "drinkButton"
            width: (widget.width - 44) / 2
            color: Theme.waterStrong
            icon: "icons/drink.svg"
            caption: widget.view.waterLabel
            onTapped: widget.view.openWater()
        }
        ActionButton {
            objectName: "eatButton"
            width: (widget.width - 44) / 2
            color: Theme.mainStrong
            icon: "icons/cutlery.svg"
            caption: widget.view.forkLabel
            onTapped: widget.view.openAddEaten()
        }
    }
}
