import QtQuick

Item {
    required property QtObject view
}
