pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// A score in percent as a ring in its band's colour with the rounded figure
// in the middle. 0 means "not practised yet": an empty ring and a dash, which
// no real score shows (0.3 reads "0%").
CircularProgress {
    id: root

    property real score: 0
    readonly property bool scored: score > 0
    readonly property string label: scored ? AppScale.roundHalfUp(score) + "%" : "\u2013"
    readonly property int labelSize: Math.max(10, AppScale.roundHalfUp(width * 0.26))

    implicitWidth: 48
    implicitHeight: implicitWidth
    progress: Math.min(score / 100, 1)
    lineWidth: Math.max(4, AppScale.roundHalfUp(width * 0.09))
    color: Theme.scoreColor(score, Material.theme)
    backgroundColor: Theme.surfaceContainerHighest(Material.theme)

    // At large text settings the figure shrinks to stay inside the ring.
    Text {
        objectName: "label"
        anchors.centerIn: parent
        width: Math.max(1, Math.min(root.width, root.height) - 2 * root.lineWidth - 4)
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        text: root.label
        font.pixelSize: AppScale.fs(root.labelSize)
        font.bold: true
        color: root.scored ? Theme.onSurface(root.Material.theme) : Theme.onSurfaceVariant(root.Material.theme)
    }
}
