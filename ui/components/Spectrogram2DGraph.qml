pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import by.tarvik.charts 1.0
import tarvik

// Heat map of a frames x bins matrix: time from left to right, bins from the
// bottom upwards. spectrumData is the analysis's FeatureFrames object (the
// frames stay native, nothing is converted per value), a list of frames (each
// a list of numbers), or the values packed frame after frame (a byte array of
// 32-bit floats or a list of floats) with packedBins giving the bins per frame.
Item {
    id: root

    // Held by the drawing item itself: a var property of this item would
    // convert a packed matrix into a script buffer and back on every
    // assignment, copying megabytes each way.
    property alias spectrumData: view.matrix
    property int packedBins: 0
    // Bins of each frame of the matrix drawn, 0 while there is none.
    readonly property alias binCount: view.binCount
    property bool useLogScale: true
    property string colorScheme: "viridis"

    // The colour of a value in [0, 1] in a scheme, as the cells use it.
    function getColor(normalizedValue, scheme) {
        return view.colorAt(normalizedValue, scheme)
    }

    width: 600
    height: 300

    SpectrogramView {
        id: view

        anchors.fill: parent
        matrix: []
        packedBins: root.packedBins
        useLogScale: root.useLogScale
        colorScheme: root.colorScheme
        axisColor: Theme.outline(Material.theme)
        textColor: Theme.onSurfaceVariant(Material.theme)
    }

    Text {
        anchors.centerIn: parent
        // Wraps on a narrow chart rather than running past its edges.
        width: Math.max(0, parent.width - 16)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        visible: view.empty
        text: qsTr("No spectrum data available.\nCheck analysis settings (e.g. increase FFT length).")
        color: Theme.onSurfaceVariant(Material.theme)
        font.pixelSize: AppScale.fs(16)
    }
}
