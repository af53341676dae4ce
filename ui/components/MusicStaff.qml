pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// A piece of music notation as decoration: five staff lines and a row of
// note heads with up-stems, spread evenly across the width. Nothing moves,
// so it cannot be taken for a live pitch display. Steps count half a line
// distance upward; step 2 sits on the middle line.
Item {
    id: root

    property color ink: Theme.primary(Material.theme)
    property real lineOpacity: 0.16
    property real noteOpacity: 0.45
    property var notes: [0, 1, 3, 2, 4, 3, 1, 2]
    // Never more than half the height, never more than 16 pixels apart.
    readonly property real staffSpacing: Math.min(16, height / 8)

    Accessible.ignored: true

    Repeater {
        model: 5

        Rectangle {
            required property int index

            objectName: "staffLine" + index
            x: 0
            y: root.height / 2 + (index - 2) * root.staffSpacing
            width: root.width
            height: 1
            color: root.ink
            opacity: root.lineOpacity
        }
    }

    Repeater {
        id: noteRepeater

        // A step is a whole number; anything else goes to the nearest one.
        model: Array.isArray(root.notes) ? root.notes.map(step => Math.round(Number(step)) || 0) : []

        Item {
            id: note

            required property int index
            required property int modelData

            readonly property real spacing: root.staffSpacing

            objectName: "note" + index
            x: root.width * (index + 0.5) / noteRepeater.count
            y: root.height / 2 + (2 - modelData) * spacing / 2
            width: 0
            height: 0
            opacity: root.noteOpacity

            Rectangle {
                objectName: "head"
                width: 0.95 * note.spacing
                height: 0.65 * note.spacing
                x: -width / 2
                y: -height / 2
                radius: height / 2
                rotation: -25
                color: root.ink
            }

            Rectangle {
                objectName: "stem"
                x: 0.4 * note.spacing
                y: -2.5 * note.spacing
                width: 2
                height: 2.5 * note.spacing
                color: root.ink
            }
        }
    }
}
