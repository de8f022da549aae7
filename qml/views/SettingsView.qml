import QtQuick
import Norvel.Core as Core
import QtQuick.Dialogs

// The settings screen: VK, push, and the user's own copies of the diary. A file dialog opens when the
// screen asks for one.
Item {
    id: screen
    required property Core.SettingsView view

    component Section: Text {
        width: parent.width
        color: Theme.mainDark
        font.family: Theme.fontBold
        font.bold: true
        font.pixelSize: Theme.fontSubtitle
    }
    component Note: Text {
        width: parent.width
        wrapMode: Text.WordWrap
        color: Theme.textHint
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontCaption
    }
    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: Theme.divider
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Theme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            anchors.top: parent.top
            anchors.topMargin: Theme.spacingL
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(screen.width - 2 * Theme.spacingL, 360)
            spacing: Theme.spacingM

            Section { text: "Вконтакте" }
            ButtonMD {
                objectName: "vkAuth"
                view: screen.view.vkAuth
                width: parent.width
                height: 48
            }
            MyCoolButton {
                objectName: "myCheckBox"
                view: screen.view.myCheckBox
                width: parent.width
            }

            Divider {}
            Section { text: "Уведомления" }
            MyCoolButton {
                objectName: "pushCheckBox"
                view: screen.view.pushCheckBox
                width: parent.width
            }
            Note { text: "Новости и советы приходят push-уведомлениями." }

            Divider {}
            Section { text: "Мои данные" }
            Note { text: "Весь дневник питания одним файлом: таблица CSV для редакторов таблиц или JSON для других программ." }
            Row {
                width: parent.width
                spacing: Theme.spacingS
                ButtonMD {
                    objectName: "exportCsvBtn"
                    view: screen.view.exportCsvBtn
                    width: (parent.width - parent.spacing) / 2
                }
                ButtonMD {
                    objectName: "exportJsonBtn"
                    view: screen.view.exportJsonBtn
                    width: (parent.width - parent.spacing) / 2
                }
            }
            Note { text: "Резервная копия хранит дневник, профиль и свои продукты. Перед восстановлением текущие данные сохраняются отдельно." }
            Row {
                width: parent.width
                spacing: Theme.spacingS
                ButtonMD {
                    objectName: "backupBtn"
                    view: screen.view.backupBtn
                    width: (parent.width - parent.spacing) / 2
                }
                ButtonMD {
                    objectName: "restoreBtn"
                    view: screen.view.restoreBtn
                    width: (parent.width - parent.spacing) / 2
                }
            }
        }
    }

    // Made only when asked for, so the screen opens without the dialog machinery.
    Loader {
        id: dialogLoader
        active: screen.view.pendingDialog.length > 0
        sourceComponent: FileDialog {
            id: dialog
            readonly property SettingsView owner: screen // qmllint disable unqualified
            readonly property string kind: dialog.owner.view.pendingDialog
            title: dialog.kind === "restore" ? "Выберите резервную копию"
                 : dialog.kind === "backup" ? "Сохранить резервную копию" : "Сохранить дневник"
            fileMode: dialog.kind === "restore" ? FileDialog.OpenFile : FileDialog.SaveFile
            currentFolder: dialog.owner.view.documentsFolder
            selectedFile: dialog.kind === "restore" ? "" : dialog.owner.view.documentsFolder + "/" + dialog.owner.view.suggestedName
            nameFilters: dialog.kind === "csv" ? ["Таблица CSV (*.csv)"]
                       : dialog.kind === "json" ? ["JSON (*.json)"]
                       : ["Резервная копия Norvel PRO (*.norvel-backup)", "Все файлы (*)"]
            onAccepted: dialog.owner.view.fileChosen(dialog.selectedFile)
            onRejected: dialog.owner.view.dialogCancelled()
        }
        onLoaded: (dialogLoader.item as FileDialog).open()
    }
}
