import QtQuick
import Norvel.Core as Core

Item {
    required property Core.EmptyView view
}
