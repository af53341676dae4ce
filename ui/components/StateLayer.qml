pragma ComponentBehavior: Bound

import QtQuick

// The tint a control lays over itself while hovered, focused or pressed.
// The owner gives its colour, opacity and shape; a change of opacity fades
// in 150 ms, so a tint never snaps on or off.
Rectangle {
    objectName: "stateLayer"

    Behavior on opacity {
        NumberAnimation {
            duration: 150
            easing.type: Easing.OutQuad
        }
    }
}
