import QtQuick
import Norvel.Core as Core

// The settings screen: VK, push, and the user's own copies of the diary. Files are chosen in the
// platform's chooser or in the app's own popup, as the screen decides.
Item {
    id: screen
    required property Core.SettingsView view

    component Section: Text {
        width: parent.width
        color: Theme.mainText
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
    // A text the user edits; what the screen keeps of it shows again when the edit ends.
    component TimesField: Rectangle {
        id: field
        property string shown
        property alias label: caption.text
        signal edited(string text)
        width: parent.width
        height: 48
        radius: Theme.radiusS
        color: Theme.surface
        border.color: input.activeFocus ? Theme.mainText : Theme.divider
        Text {
            id: caption
            x: Theme.spacingSM
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.textSecondary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontCaption
        }
        TextInput {
            id: input
            objectName: "input"
            x: caption.x + caption.width + Theme.spacingS
            width: field.width - x - Theme.spacingSM
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            text: field.shown
            color: Theme.textPrimary
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
            inputMethodHints: Qt.ImhPreferNumbers
            // A list longer than the field shows from its first time while it is not being edited.
            onTextChanged: if (!input.activeFocus) input.cursorPosition = 0
            onActiveFocusChanged: if (!input.activeFocus) input.cursorPosition = 0
            onEditingFinished: {
                field.edited(input.text)
                input.text = Qt.binding(() => field.shown)
            }
        }
    }
    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: Theme.divider
    }

    Flickable {
        objectName: "settingsScroll"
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

            Divider {}
            Section { objectName: "remindersTitle"; text: "Напоминания" }
            MyCoolButton {
                objectName: "waterReminderBox"
                view: screen.view.waterReminderBox
                width: parent.width
            }
            TimesField {
                objectName: "waterTimes"
                label: "Время:"
                shown: screen.view.waterTimes
                onEdited: (text) => screen.view.setWaterTimes(text)
            }
            MyCoolButton {
                objectName: "mealReminderBox"
                view: screen.view.mealReminderBox
                width: parent.width
            }
            TimesField {
                objectName: "mealTimes"
                label: "Время:"
                shown: screen.view.mealTimes
                onEdited: (text) => screen.view.setMealTimes(text)
            }
            Row {
                width: parent.width
                spacing: Theme.spacingS
                TimesField {
                    objectName: "quietFrom"
                    width: (parent.width - parent.spacing) / 2
                    label: "Тихо с"
                    shown: screen.view.quietFrom
                    onEdited: (text) => screen.view.setQuietHours(text, screen.view.quietTo)
                }
                TimesField {
                    objectName: "quietTo"
                    width: (parent.width - parent.spacing) / 2
                    label: "до"
                    shown: screen.view.quietTo
                    onEdited: (text) => screen.view.setQuietHours(screen.view.quietFrom, text)
                }
            }
            Note { text: "Напоминания приходят, пока приложение открыто. О еде — если за час до него ничего не записано, о воде — пока дневная норма не выпита." }

            Divider {}
            Section { objectName: "themeTitle"; text: "Оформление" }
            ChoiceChips {
                objectName: "themeChips"
                width: parent.width
                titles: ["Как в системе", "Светлая", "Тёмная"]
                chosen: screen.view.themeIndex
                onPicked: index => screen.view.chooseTheme(index)
            }
        }
    }
}
