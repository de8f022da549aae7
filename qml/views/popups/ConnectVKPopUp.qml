import QtQuick
import Norvel.Core as Core

// The connect-to-VK popup: what the permission allows, drawn; the permission switch; back and connect.
Rectangle {
    id: popup
    required property Core.ConnectVKPopUp view
    implicitHeight: column.implicitHeight + 2 * Theme.spacingL
    radius: Theme.radiusM
    color: Theme.surface

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacingL
        spacing: Theme.spacingM

        Text {
            width: parent.width
            text: "Norvel PRO и вконтакте"
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textPrimary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontTitle
        }
        Image {
            objectName: "helpPicture"
            width: parent.width
            height: width * 160 / 280
            sourceSize.width: 560
            sourceSize.height: 320
            fillMode: Image.PreserveAspectFit
            source: "pictures/vk_help.svg"
        }
        Text {
            width: parent.width
            text: "Делитесь рационом и рецептами с друзьями. Без разрешения приложение ничего не публикует."
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
        MyCoolButton {
            objectName: "myCheckBox"
            view: popup.view.myCheckBox
            width: parent.width
        }
        Row {
            anchors.right: parent.right
            spacing: Theme.spacingS
            ButtonMDDialog { objectName: "backBtn"; view: popup.view.backBtn }
            ButtonMDDialog { objectName: "vkBtn"; view: popup.view.vkBtn }
        }
    }
}
