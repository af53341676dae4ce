pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// The flat card the screens group their content on: a rounded, bordered
// surface with no shadow. An interactive card is one click target with a
// hover and press tint laid over its content.
Rectangle {
    id: root

    property bool interactive: false
    property bool selected: false
    property color baseColor: Theme.surfaceContainerLow(Material.theme)
    // A disabled mouse area may keep its last state; a card turned
    // non-interactive is neither hovered nor pressed.
    readonly property bool hovered: interactive && mouseArea.containsMouse
    readonly property bool pressed: interactive && mouseArea.pressed

    signal clicked

    radius: Theme.shapeLarge + 4
    color: selected ? Theme.secondaryContainer(Material.theme) : baseColor
    border.width: selected ? 0 : 1
    border.color: Qt.alpha(Theme.outlineVariant(Material.theme), 0.6)

    activeFocusOnTab: interactive
    Accessible.role: interactive ? Accessible.Button : Accessible.Pane
    Keys.onPressed: event => {
        if (!root.interactive)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.clicked()
        }
    }

    Behavior on color {
        ColorAnimation {
            duration: 150
        }
    }

    StateLayer {
        anchors.fill: parent
        radius: root.radius
        color: Theme.onSurface(root.Material.theme)
        z: 1
        opacity: !root.interactive ? 0 : (root.pressed ? 0.10 : (root.hovered ? 0.05 : 0))
    }

    // Only Tab gives a card focus, so any focus came from the keyboard.
    FocusRing {
        shown: root.activeFocus
        shapeRadius: root.radius
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        z: 2
        enabled: root.interactive
        hoverEnabled: root.interactive
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }
}
