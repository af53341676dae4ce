pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// A ring gauge: a full track circle and, over it, an arc from twelve o'clock
// clockwise for a fraction from 0 to 1. A new fraction is reached by a short
// sweep; a label placed inside as a child is drawn above the ring.
Item {
    id: root

    property real progress: 0.0
    property color color: Theme.primary(Material.theme)
    property color backgroundColor: Theme.surfaceContainerHighest(Material.theme)
    property real lineWidth: 10
    property bool roundCap: true
    // What is drawn: follows `progress` through the animation below.
    property real animatedProgress: progress

    // A Behavior lets the value given at creation through unanimated, so a
    // figure set once the ring exists sweeps up from where the ring stood.
    Behavior on animatedProgress {
        NumberAnimation {
            duration: 500
            easing.type: Easing.OutQuad
        }
    }

    onAnimatedProgressChanged: canvas.requestPaint()
    onWidthChanged: canvas.requestPaint()
    onHeightChanged: canvas.requestPaint()
    onLineWidthChanged: canvas.requestPaint()
    onRoundCapChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
    onBackgroundColorChanged: canvas.requestPaint()

    Canvas {
        id: canvas

        objectName: "canvas"
        anchors.fill: parent
        antialiasing: true

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const radius = Math.min(width, height) / 2 - root.lineWidth / 2
            // Thinner than its own line: there is no ring to draw.
            if (radius < 0)
                return
            const centerX = width / 2
            const centerY = height / 2

            ctx.beginPath()
            ctx.arc(centerX, centerY, radius, 0, 2 * Math.PI, false)
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = root.backgroundColor
            ctx.stroke()

            // Below 0 nothing and above 1 the full circle, as no arc can
            // show less than nothing or more than everything.
            const fraction = Math.max(0, Math.min(1, root.animatedProgress))
            if (fraction <= 0)
                return
            const start = -Math.PI / 2
            ctx.beginPath()
            ctx.arc(centerX, centerY, radius, start, start + fraction * 2 * Math.PI, false)
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = root.color
            if (root.roundCap)
                ctx.lineCap = "round"
            ctx.stroke()
        }
    }
}
