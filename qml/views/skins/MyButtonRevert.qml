import QtQuick

// The inverted skin; the colours come from its object (myColor where the layout binds one).
MyButton {
}
