import QtQuick
import Norvel.Core as Core

// Search part: a field with a search button, the help message or the results. Weight part: the
// picked product, the weight stepper and the add button.
Item {
    id: screen
    required property Core.AddProductView view
    readonly property real helpWidth: helpColumn.width

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Rectangle {
        id: searchBar
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.cardWidth)
        height: 64
        color: Theme.surface
        opacity: screen.view.searchVisible ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Rectangle {
            id: field
            anchors.left: parent.left
            anchors.right: searchButton.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: Theme.spacingM
            anchors.rightMargin: Theme.spacingS
            height: 44
            radius: Theme.radiusS
            color: Theme.surface
            border.width: 1
            border.color: input.activeFocus ? screen.rgb(Core.SkinSettings.MAIN_COLOR) : Theme.mainLight
            TextInput {
                id: input
                objectName: "productName"
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingSM
                anchors.rightMargin: Theme.spacingSM
                verticalAlignment: TextInput.AlignVCenter
                text: screen.view.productName
                color: Theme.textPrimary
                selectionColor: Theme.mainLight
                clip: true
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSubtitle
                onTextEdited: screen.view.productName = text
                onAccepted: screen.view.searchHandler()
            }
            Text {
                anchors.fill: input
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0 && !input.activeFocus
                text: "Название продукта"
                color: Theme.textHint
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontSubtitle
            }
        }
        Rectangle {
            id: searchButton
            objectName: "searchButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: searchTap.pressed ? Theme.mainDeep : Theme.mainStrong
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/search.svg"
            }
            TapHandler {
                id: searchTap
                onTapped: screen.view.searchHandler()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    // Search part
    Item {
        anchors.top: searchBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: searchBar.width
        anchors.bottom: parent.bottom
        visible: !screen.view.isWeightUI

        // The help message, and under it the foods eaten often and lately, one tap each.
        Flickable {
            id: helpPart
            objectName: "helpPart"
            anchors.fill: parent
            visible: screen.view.helpVisible && screen.view.searchVisible
            contentHeight: helpColumn.height + Theme.spacingL
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: helpColumn
                width: helpPart.width
                Text {
                    x: Theme.spacingL
                    width: parent.width - 2 * Theme.spacingL
                    topPadding: Theme.spacingL
                    bottomPadding: Theme.spacingS
                    text: screen.view.helpText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textHint
                    lineHeight: 1.2
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontBody
                }
                Text {
                    objectName: "suggestionsTitle"
                    visible: screen.view.suggestions.length > 0
                    x: Theme.spacingM
                    topPadding: Theme.spacingM
                    bottomPadding: Theme.spacingXS
                    text: screen.view.suggestionsTitle
                    color: Theme.textSecondary
                    font.family: Theme.fontBold
                    font.bold: true
                    font.pixelSize: Theme.fontCaption
                }
                Repeater {
                    model: screen.view.suggestions
                    delegate: Item {
                        id: suggestion
                        readonly property AddProductView owner: screen // qmllint disable unqualified
                        required property string modelData
                        required property int index
                        objectName: "suggestion"
                        width: suggestion.owner.helpWidth
                        height: 48
                        Rectangle {
                            anchors.fill: parent
                            color: suggestionTap.pressed ? Theme.mainPale : "transparent"
                        }
                        Text {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: Theme.spacingM
                            anchors.rightMargin: Theme.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: suggestion.modelData
                            textFormat: Text.PlainText // catalogue and own-list names are outside text
                            elide: Text.ElideRight
                            color: Theme.mainDeep
                            font.family: Theme.fontRegular
                            font.pixelSize: Theme.fontBody
                        }
                        TapHandler {
                            id: suggestionTap
                            onTapped: suggestion.owner.view.pickSuggestion(suggestion.index)
                        }
                    }
                }
                Repeater {
                    objectName: "quickList"
                    model: screen.view.quickList
                    delegate: Column {
                        id: quick
                        readonly property AddProductView owner: screen // qmllint disable unqualified
                        required property Core.QuickFoodRender modelData
                        required property int index
                        width: quick.owner.helpWidth
                        Text {
                            // A caption over the first food of each group.
                            visible: quick.index === 0
                                     || (quick.owner.view.quickList[quick.index - 1] as Core.QuickFoodRender).section !== quick.modelData.section
                            x: Theme.spacingM
                            topPadding: Theme.spacingM
                            bottomPadding: Theme.spacingXS
                            text: quick.modelData.section
                            color: Theme.textSecondary
                            font.family: Theme.fontBold
                            font.bold: true
                            font.pixelSize: Theme.fontCaption
                        }
                        ProductRender {
                            objectName: "quickFood"
                            view: quick.modelData
                            width: quick.width
                            onPicked: quick.owner.view.pickQuick(quick.index)
                        }
                    }
                }
            }
        }
        ListView {
            id: productList
            objectName: "productList"
            anchors.fill: parent
            visible: productList.count > 0 // an empty list must not take the taps meant for the help part
            clip: true
            model: screen.view.productList
            delegate: ProductRender {
                id: result
                readonly property AddProductView owner: screen // qmllint disable unqualified
                required property Core.ProductRender modelData
                required property int index
                view: modelData
                width: result.ListView.view.width
                onPicked: result.owner.view.pick(result.index)
            }
        }
    }

    // Weight part
    Column {
        anchors.top: searchBar.bottom
        anchors.topMargin: Theme.spacingL
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 328)
        spacing: 20
        visible: screen.view.isWeightUI

        Text {
            objectName: "pickedName"
            width: parent.width
            text: screen.view.productName
            textFormat: Text.PlainText // the picked name is outside text, never markup
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontSubtitle
        }
        Text {
            width: parent.width
            text: screen.view.pickedDescription
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacingSM
            NumericStepper {
                id: weight
                view: screen.view.myProduct
                width: 220
            }
            Text {
                objectName: "kkalPreview"
                anchors.bottom: weight.bottom
                height: 48
                verticalAlignment: Text.AlignVCenter
                text: screen.view.kkalPreview
                color: Theme.textPrimary
                font.family: Theme.fontBold
                font.bold: true
                font.pixelSize: Theme.fontSubtitle
            }
        }
        ButtonMD {
            objectName: "addButton"
            view: screen.view.addButton
            width: 220
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
