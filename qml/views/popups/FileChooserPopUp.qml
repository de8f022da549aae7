import QtQuick
import Norvel.Core as Core

// The app's own file chooser: the title, the folder shown with the way up, its folders and files
// (name over size and date, so neither covers the other), the name field, a message, two buttons.
Rectangle {
    id: popup
    required property Core.FileChooserPopUp view
    implicitHeight: 560
    radius: Theme.radiusM
    color: Theme.surface

    Column {
        id: top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingS

        Text {
            objectName: "chooserTitle"
            width: parent.width
            text: popup.view.title
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontTitle
        }

        Item {
            width: parent.width
            height: Math.max(Theme.touchTarget, folderText.implicitHeight)
            Rectangle {
                id: upBtn
                objectName: "upBtn"
                width: Theme.touchTarget
                height: Theme.touchTarget
                anchors.verticalCenter: parent.verticalCenter
                radius: Theme.radiusS
                color: upArea.pressed ? Theme.mainSoft : Theme.mainPale
                opacity: popup.view.canGoUp ? 1 : 0.4
                Image {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    sourceSize.width: 56
                    sourceSize.height: 56
                    source: "icons/arrow_up.svg"
                }
                TapArea {
                    id: upArea
                    anchors.fill: parent
                    enabled: popup.view.canGoUp
                    onTapped: popup.view.up()
                }
            }
            Text {
                id: folderText
                objectName: "folderText"
                anchors.left: upBtn.right
                anchors.leftMargin: Theme.spacingS
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: popup.view.folder
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Theme.textSecondary
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontCaption
            }
        }
    }

    Rectangle {
        anchors.fill: list
        color: Theme.background
        border.width: 1
        border.color: Theme.divider
    }
    ListView {
        id: list
        objectName: "entryList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        anchors.margins: Theme.spacingM
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: popup.view.entries

        delegate: Item {
            id: entry
            readonly property FileChooserPopUp owner: popup // qmllint disable unqualified
            required property int index
            required property string name
            required property bool isFolder
            required property string detail
            objectName: "entry"
            width: ListView.view.width
            height: Math.max(Theme.touchTarget, texts.implicitHeight + Theme.spacingS)
            Rectangle {
                anchors.fill: parent
                color: entryArea.pressed ? Theme.mainSoft : "transparent"
            }
            Image {
                id: icon
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacingS
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: entry.isFolder ? "icons/folder.svg" : "icons/file.svg"
            }
            Column {
                id: texts
                anchors.left: icon.right
                anchors.leftMargin: Theme.spacingS
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingS
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "entryName"
                    width: parent.width
                    text: entry.name
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: Theme.textPrimary
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontBody
                }
                Text {
                    objectName: "entryDetail"
                    width: parent.width
                    text: entry.detail
                    elide: Text.ElideRight
                    color: Theme.textHint
                    font.family: Theme.fontRegular
                    font.pixelSize: Theme.fontSmall
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.divider
            }
            TapArea {
                id: entryArea
                anchors.fill: parent
                onTapped: entry.owner.view.pick(entry.index)
            }
        }

        Text {
            anchors.centerIn: parent
            visible: list.count === 0
            text: "Здесь нет подходящих файлов"
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
    }

    Column {
        id: bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingS

        Text {
            width: parent.width
            text: popup.view.save ? "Имя файла" : "Файл"
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
        Rectangle {
            width: parent.width
            height: Theme.touchTarget
            radius: Theme.radiusS
            color: Theme.surface
            border.width: 1
            border.color: nameInput.activeFocus ? Theme.main : Theme.mainLight
            TextInput {
                id: nameInput
                objectName: "nameInput"
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingSM
                anchors.rightMargin: Theme.spacingSM
                verticalAlignment: TextInput.AlignVCenter
                text: popup.view.name
                color: Theme.textPrimary
                selectionColor: Theme.mainLight
                clip: true
                font.family: Theme.fontRegular
                font.pixelSize: Theme.fontBody
                onTextEdited: popup.view.name = text
                onAccepted: popup.view.accept()
            }
        }
        Text {
            objectName: "chooserMessage"
            width: parent.width
            visible: text.length > 0
            text: popup.view.message
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere // a long path breaks too
            color: Theme.textStrong
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
        Row {
            anchors.right: parent.right
            spacing: Theme.spacingS
            ButtonMDDialog { objectName: "cancelBtn"; view: popup.view.cancelBtn }
            ButtonMDDialog { objectName: "acceptBtn"; view: popup.view.acceptBtn }
        }
    }
}
