import QtQuick
import Norvel.Core as Core

// Caption over a row of: down arrow, the value field, up arrow. The arrows forward press, release and
// leave; the field forwards its edits and the keyboard coming up.
Item {
    id: stepper
    required property Core.NumericStepper view
    implicitWidth: 220
    implicitHeight: caption.height + 4 + 48

    function rgb(c: int): color { return Qt.rgba(((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255, 1) }

    // A press on the control but off the arrows (the arrows take theirs first).
    TapHandler {
        onPressedChanged: if (pressed) stepper.view.pressOutside()
    }

    Text {
        id: caption
        anchors.left: parent.left
        anchors.right: parent.right
        height: text.length > 0 ? implicitHeight : 0
        text: stepper.view.text
        color: Theme.textSecondary
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        font.family: Theme.fontRegular
        font.pixelSize: Theme.fontCaption
    }

    Rectangle {
        id: box
        anchors.top: caption.bottom
        anchors.topMargin: Theme.spacingXS
        anchors.left: parent.left
        anchors.right: parent.right
        height: 48
        radius: Theme.radiusS
        color: Theme.surface
        border.width: 1
        border.color: input.activeFocus ? stepper.rgb(Core.SkinSettings.MAIN_COLOR) : Theme.mainLight

        Item {
            id: decArea
            width: 48
            height: parent.height
            anchors.left: parent.left
            clip: true
            ButtonMDNS {
                view: stepper.view.decBtn
                anchors.fill: parent
            }
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/arrow_down.svg"
            }
            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => {
                    input.showValue()
                    stepper.view.pressDec(mouse.x, mouse.y)
                    input.showValue()
                }
                onReleased: stepper.view.release()
                onExited: stepper.view.leave()
                onCanceled: stepper.view.leave()
            }
        }

        TextInput {
            id: input
            objectName: "stepperField"
            anchors.left: decArea.right
            anchors.right: incArea.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: TextInput.AlignHCenter
            // What the user types stays as typed while the field has focus; at any other time, and as
            // soon as focus leaves or an arrow is pressed, the field shows the value in force.
            property bool typing: false
            // True while the field hands its own text over; any other change of the value comes from
            // the screen (another stepper's step) and is shown at once, typing or not.
            property bool editing: false
            function showValue() {
                typing = false
                text = stepper.view.displayText
            }
            Component.onCompleted: text = stepper.view.displayText
            Connections {
                target: stepper.view
                function onValueChanged() { if (!input.editing) input.showValue() }
                function onCommitted() { input.showValue() }
            }
            // Enter or focus leaving commits what was typed: the field shows the value in force and the
            // screen derives its other values from it.
            onEditingFinished: if (stepper.view) stepper.view.commit()
            // The limit is for typing; a longer value set by the screen still shows whole.
            maximumLength: Math.max(stepper.view.maxChars, stepper.view.displayText.length)
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            color: Theme.textPrimary
            selectionColor: Theme.mainLight
            font.family: Theme.fontBold
            font.bold: true
            font.pixelSize: Theme.fontTitle
            clip: true
            onTextEdited: {
                typing = true
                editing = true
                stepper.view.textEdited(text)
                editing = false
            }
            // The keyboard about to come up, and up (once the press that focused the field is done).
            function keyboardUp() { if (activeFocus) stepper.view.keyboardActivating() }
            onActiveFocusChanged: {
                if (!activeFocus) {
                    showValue()
                    return
                }
                stepper.view.keyboardActivating()
                Qt.callLater(keyboardUp) // qmllint disable type
            }
            TapHandler {
                onPressedChanged: if (pressed) stepper.view.pressOutside()
            }
            Connections {
                target: stepper.view
                function onCaretToEnd() { input.select(input.length, input.length) }
            }
            Connections {
                target: Qt.inputMethod
                function onVisibleChanged() { if (Qt.inputMethod.visible) input.keyboardUp() } // qmllint disable type
            }
        }

        Item {
            id: incArea
            width: 48
            height: parent.height
            anchors.right: parent.right
            clip: true
            ButtonMDNS {
                view: stepper.view.incBtn
                anchors.fill: parent
            }
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                source: "icons/arrow_up.svg"
            }
            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => {
                    input.showValue()
                    stepper.view.pressInc(mouse.x, mouse.y)
                    input.showValue()
                }
                onReleased: stepper.view.release()
                onExited: stepper.view.leave()
                onCanceled: stepper.view.leave()
            }
        }
    }
}
