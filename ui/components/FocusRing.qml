pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// The interface's one keyboard-focus indicator: a 2-pixel line that follows
// the control's shape 2 pixels outside it, so that it is drawn against what
// surrounds the control and never on the control's own fill (a primary ring
// on a primary button, or a white one on a white pill, would not show).
// Declare it inside the control:
//     FocusRing { shown: control.visualFocus; shape: control.background; shapeRadius: ... }
// `shape` must be the parent or a sibling of the ring (the background is a
// sibling when the ring is a direct child of the control). `color` stays
// primary except on surfaces of the primary hue, such as the hero.
Rectangle {
    id: ring

    property bool shown: false
    property Item shape: parent
    property real shapeRadius: 0
    readonly property int gap: 2
    readonly property int lineWidth: 2
    readonly property int outset: gap + lineWidth

    objectName: "focusRing"
    visible: shown && shape !== null
    x: (shape === parent || shape === null ? 0 : shape.x) - outset
    y: (shape === parent || shape === null ? 0 : shape.y) - outset
    width: (shape ? shape.width : 0) + 2 * outset
    height: (shape ? shape.height : 0) + 2 * outset
    radius: shapeRadius > 0 ? shapeRadius + outset : 0
    color: "transparent"
    border.width: lineWidth
    border.color: Theme.primary(Material.theme)
    z: 100
    Accessible.ignored: true
}
