import QtQuick

// The ration list: day headers and diary items from the screen's rows, or the empty-list message.
Item {
    id: screen
    required property QtObject view

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: screen.view.onProducts
        delegate: Item {
            id: slot
            required property QtObject row
            required property bool header
            width: list.width
            height: loader.item ? loader.item.height : 0
            Loader {
                id: loader
                width: parent.width
                Component.onCompleted: setSource(slot.header ? "RationHeader.qml" : "ProductAddItem.qml",
                                                 { view: slot.row })
            }
        }
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 64
        visible: screen.view.emptyList
        text: screen.view.emptyText
        color: "#9E9E9E"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.2
        font.family: "RobotoRegular"
        font.pixelSize: 16
    }
}
