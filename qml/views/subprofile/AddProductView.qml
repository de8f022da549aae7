import QtQuick

// Search part: a field with a search button, the help message or the results. Weight part: the
// picked product, the weight stepper and the add button.
Item {
    id: screen
    required property QtObject view

    function rgb(c) { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    Rectangle {
        id: searchBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        color: "#FFFFFF"
        opacity: screen.view.searchVisible ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Rectangle {
            id: field
            anchors.left: parent.left
            anchors.right: searchButton.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            height: 44
            radius: 4
            border.width: 1
            border.color: input.activeFocus ? screen.rgb(skin.MAIN_COLOR) : "#C5E1A5"
            TextInput {
                id: input
                objectName: "productName"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: TextInput.AlignVCenter
                text: screen.view.productName
                color: "#212121"
                selectionColor: "#C5E1A5"
                clip: true
                font.family: "RobotoRegular"
                font.pixelSize: 17
                onTextEdited: screen.view.productName = text
                onAccepted: screen.view.searchHandler()
            }
            Text {
                anchors.fill: input
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0 && !input.activeFocus
                text: "Название продукта"
                color: "#9E9E9E"
                font.family: "RobotoRegular"
                font.pixelSize: 17
            }
        }
        Rectangle {
            id: searchButton
            objectName: "searchButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: searchTap.pressed ? Qt.darker(screen.rgb(skin.MAIN_COLOR), 1.15) : screen.rgb(skin.MAIN_COLOR)
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize: Qt.size(48, 48)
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
            color: "#E0E0E0"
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
            anchors.margins: 24
            visible: screen.view.helpVisible && screen.view.searchVisible
            text: screen.view.helpText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#757575"
            lineHeight: 1.2
            font.family: "RobotoRegular"
            font.pixelSize: 15
        }
        ListView {
            id: productList
            objectName: "productList"
            anchors.fill: parent
            clip: true
            model: screen.view.productList
            delegate: ProductRender {
                required property QtObject modelData
                required property int index
                view: modelData
                width: productList.width
                onPicked: screen.view.pick(index)
            }
        }
    }

    // Weight part
    Column {
        anchors.top: searchBar.bottom
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 328)
        spacing: 20
        visible: screen.view.isWeightUI

        Text {
            width: parent.width
            text: screen.view.productName
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#212121"
            font.family: "RobotoBold"
            font.bold: true
            font.pixelSize: 18
        }
        Text {
            width: parent.width
            text: screen.view.pickedDescription
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#757575"
            font.family: "RobotoRegular"
            font.pixelSize: 14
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
