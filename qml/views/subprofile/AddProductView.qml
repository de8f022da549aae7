import QtQuick
import Norvel.Core as Core

// Search part: a field with a search button, the help message or the results. Weight part: the
// picked product, the weight stepper and the add button.
Item {
    id: screen
    required property Core.AddProductView view

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Rectangle {
        id: searchBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        color: Theme.white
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
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !screen.view.isWeightUI

        Text {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacingL
            visible: screen.view.helpVisible && screen.view.searchVisible
            text: screen.view.helpText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textHint
            lineHeight: 1.2
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        ListView {
            id: productList
            objectName: "productList"
            anchors.fill: parent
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
        NumericStepper {
            view: screen.view.myProduct
            width: 220
            anchors.horizontalCenter: parent.horizontalCenter
        }
        ButtonMD {
            objectName: "addButton"
            view: screen.view.addButton
            width: 220
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
