pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// A drop shadow drawn with plain rounded rectangles, so that it shows on
// every scene graph (the software renderer draws no shader effects). Put it
// behind its shape, the same size and radius: rings of growing spread and
// falling alpha below an offset copy of the shape add up to a soft edge.
Item {
    id: root

    property real radius: 0
    property color color: Theme.shadow(Material.theme)
    // Alpha of the whole shadow where it is darkest.
    property real strength: 0.12
    property real offsetY: 2
    property int spread: 4

    Repeater {
        model: root.spread

        Rectangle {
            required property int index
            readonly property real grow: root.spread - index

            x: -grow / 2
            y: root.offsetY - grow / 2 + 1
            width: root.width + grow
            height: root.height + grow
            radius: root.radius + grow / 2
            color: Qt.alpha(root.color, root.strength / root.spread)
        }
    }
}
