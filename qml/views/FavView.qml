import QtQuick
import Norvel.Core as Core
import NorvelApp

// "Избранное": the starred items, or a word on how to star one.
Rectangle {
    id: page
    required property Core.FavView view
    color: Theme.background
    NewsList {
        objectName: "newsList"
        anchors.fill: parent
        cards: page.view.cards
        loaderVisible: page.view.loaderVisible
        moreVisible: page.view.addNewsBtnVisible
        onMore: page.view.addNewsHandler()
        loadingText: "Загружаем избранное…"
    }
    Column {
        objectName: "nonFound"
        visible: page.view.visibleNonFound
        anchors.centerIn: parent
        width: parent.width - 4 * Theme.spacingM
        spacing: Theme.spacingS
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            sourceSize.width: 96
            sourceSize.height: 96
            source: "icons/favorites.svg"
        }
        Text {
            width: parent.width
            text: "В избранном пока пусто"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textSecondary
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontSubtitle
        }
        Text {
            width: parent.width
            text: "Откройте новость и нажмите звёздочку вверху экрана"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.textHint
            font.family: Theme.fontRegular
            font.pixelSize: Theme.fontBody
        }
    }
}
