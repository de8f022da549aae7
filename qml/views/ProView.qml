import QtQuick
import Norvel.Core as Core

// The recipe suggestion: the column's layout elements (cover block, information text), then the
// recipe's rows as the screen appends them; the "another recipe" button in the footer.
// Page text is shown as plain text only.
Item {
    id: screen
    required property Core.ProView view

    // One row of the column: a Loader of the row's look, with the row's roles.
    component RecipeRow: Loader {
        required property int index
        required property int kind
        required property string text
        required property string source
        required property real rowWidth
        required property real rowHeight
        required property int indent
        // The screen the row belongs to, set by the delegate.
        property ProView owner
    }
    readonly property Component coverLook: coverBlock
    readonly property Component infoLook: infoBlock
    // One column of a readable width, centred: the cover, the title and the rows line up.
    readonly property real columnWidth: Math.min(flick.width, Theme.recipeWidth)

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: flick
        anchors.top: parent.top
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: column.height + Theme.spacingM
        boundsBehavior: Flickable.StopAtBounds
        // A new search, and the recipe it finds, start at the top, however fast the answer comes.
        readonly property bool searching: screen.view.needArrow
        onSearchingChanged: flick.contentY = 0

        Column {
            id: column
            width: screen.columnWidth
            x: (flick.width - column.width) / 2

            Repeater {
                model: screen.view.vGroupContainer
                delegate: RecipeRow {
                    id: row
                    objectName: "recipeRow"
                    owner: screen // qmllint disable unqualified
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    sourceComponent: row.kind === 0 ? (row.text === "cover" ? row.owner.coverLook : row.owner.infoLook)
                                   : row.kind === 3 ? photoRow : labelRow

                    Component {
                        id: labelRow
                        Text {
                            id: label
                            readonly property RecipeRow line: row // qmllint disable unqualified
                            objectName: "rowText"
                            width: label.line.owner.columnWidth
                            leftPadding: label.line.indent
                            rightPadding: Theme.spacingM
                            topPadding: label.line.kind === 1 ? Theme.spacingL : (label.line.kind === 4 ? Theme.spacingL : Theme.spacingXS)
                            bottomPadding: label.line.kind === 1 ? Theme.spacingS : Theme.spacingXS
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            text: label.line.text
                            color: label.line.kind === 4 ? Theme.textHint : Theme.textPrimary
                            font.family: label.line.kind === 1 ? Theme.fontBold : Theme.fontRegular
                            font.bold: label.line.kind === 1
                            font.italic: label.line.kind === 4
                            font.pixelSize: label.line.kind === 1 ? Theme.fontSubtitle
                                          : label.line.kind === 4 ? Theme.fontCaption : Theme.fontBody
                            lineHeight: 1.15
                        }
                    }

                    Component {
                        id: photoRow
                        Item {
                            id: photo
                            readonly property RecipeRow line: row // qmllint disable unqualified
                            width: photo.line.owner.columnWidth
                            height: photoBox.height + Theme.spacingS
                            Rectangle {
                                id: photoBox
                                y: Theme.spacingS
                                width: parent.width
                                height: photoBox.width * photo.line.owner.view.photoRatio
                                color: Theme.mainPale
                                Image {
                                    objectName: "rowPhoto"
                                    anchors.fill: parent
                                    source: photo.line.source
                                    smooth: true
                                    mipmap: true
                                    asynchronous: true
                                    fillMode: Image.PreserveAspectCrop
                                    sourceSize.width: width
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: coverBlock
        Column {
            id: coverColumn
            readonly property ProView owner: screen // qmllint disable unqualified
            width: coverColumn.owner.columnWidth
            spacing: Theme.spacingXS

            Rectangle {
                id: coverBox
                width: parent.width
                height: Math.round(width * 0.67889)
                color: coverColumn.owner.rgb(coverColumn.owner.view.bgColor)
                clip: true

                Image {
                    id: cover
                    objectName: "img"
                    anchors.fill: parent
                    source: coverColumn.owner.view.img
                    smooth: true
                    mipmap: true
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                    opacity: status === Image.Ready ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 250 } }
                }

                Image {
                    id: arrow
                    visible: coverColumn.owner.view.needArrow
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: parent.height / 2 - height / 2 + bob
                    property real bob
                    width: 48
                    height: 48
                    sourceSize.width: 48
                    sourceSize.height: 48
                    source: "icons/arrow_down.svg"
                    SequentialAnimation on bob {
                        running: arrow.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: -8; to: 8; duration: 600; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: 8; to: -8; duration: 600; easing.type: Easing.InOutQuad }
                    }
                }
            }

            Text {
                width: parent.width
                leftPadding: Theme.spacingM
                rightPadding: Theme.spacingM
                topPadding: Theme.spacingS
                visible: text.length > 0
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                objectName: "titleLabel"
                text: coverColumn.owner.view.titleLabel
                color: Theme.textPrimary
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontTitle
            }

            Row {
                leftPadding: Theme.spacingM
                spacing: Theme.spacingXS
                visible: coverColumn.owner.view.kkalLabel2.length > 0
                Text {
                    anchors.baseline: unit.baseline
                    textFormat: Text.PlainText
                    text: coverColumn.owner.view.kkalLabel
                    color: Theme.mainText
                    font.family: Theme.fontBold
                    font.bold: true
                    font.pixelSize: Theme.fontDisplay
                }
                Text {
                    id: unit
                    textFormat: Text.PlainText
                    text: coverColumn.owner.view.kkalLabel2
                    color: Theme.textSecondary
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontBody
                }
            }
        }
    }

    Component {
        id: infoBlock
        Text {
            id: info
            readonly property ProView owner: screen // qmllint disable unqualified
            width: info.owner.columnWidth
            leftPadding: Theme.spacingM
            rightPadding: Theme.spacingM
            topPadding: Theme.spacingS
            bottomPadding: Theme.spacingS
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: info.owner.view.infoLabel
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
    }

    // Keeps the last rows readable where they scroll under the footer.
    Rectangle {
        id: shadow
        visible: screen.view.shadowVisible
        anchors.bottom: footer.top
        width: parent.width
        height: Theme.spacingL
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Theme.scrim }
        }
        opacity: 0.35
    }

    Rectangle {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: 64
        color: screen.view.fotterColor ? Theme.mainPale : Theme.background
        Behavior on color { ColorAnimation { duration: 200 } }

        ButtonMD {
            objectName: "findMore"
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * Theme.spacingM, 320)
            visible: screen.view.findMoreVisible
            view: screen.view.findMore
        }
    }
}
