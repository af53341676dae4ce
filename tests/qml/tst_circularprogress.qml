pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "CircularProgress"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property color arcColour: "#ff0000"
    readonly property color trackColour: "#0000ff"

    Component {
        id: ringComponent

        CircularProgress {
            width: 100
            height: 100
            lineWidth: 10
            color: root.arcColour
            backgroundColor: root.trackColour
        }
    }

    Component {
        id: themedComponent

        // The ring keeps its default colours; its holder sets the mode.
        Item {
            property alias ring: ring
            width: 100
            height: 100
            Material.theme: Material.Light

            CircularProgress {
                id: ring
                anchors.fill: parent
                progress: 0.5
            }
        }
    }

    function near(pixel, colour) {
        const c = Qt.color(colour)
        return Math.abs(pixel.r - c.r) < 0.05 && Math.abs(pixel.g - c.g) < 0.05 && Math.abs(pixel.b - c.b) < 0.05
    }

    // The point in the middle of the stroke at `degrees` clockwise from twelve o'clock.
    function onRing(ring, degrees) {
        const radius = Math.min(ring.width, ring.height) / 2 - ring.lineWidth / 2
        const angle = (degrees - 90) * Math.PI / 180
        return { x: Math.round(ring.width / 2 + radius * Math.cos(angle)), y: Math.round(ring.height / 2 + radius * Math.sin(angle)) }
    }

    function pixelAt(image, point) {
        return image.pixel(point.x, point.y)
    }

    // Waits until the canvas shows `colour` at `point` and returns the image.
    function grabShowing(ring, point, colour) {
        let image = null
        tryVerify(() => {
            image = grabImage(ring)
            return near(pixelAt(image, point), colour)
        }, 2000, "the ring shows " + colour + " at " + point.x + "," + point.y)
        return image
    }

    function test_arc_data() {
        // Clockwise angles from twelve o'clock, sampled well away from the arc's ends.
        return [
            { tag: "0", progress: 0, arc: [], track: [20, 90, 180, 270, 340] },
            { tag: "0.25", progress: 0.25, arc: [20, 45, 70], track: [110, 180, 270, 340] },
            { tag: "1", progress: 1, arc: [20, 90, 180, 270, 340], track: [] },
            { tag: "above 1", progress: 1.7, arc: [20, 90, 180, 270, 340], track: [] }
        ]
    }

    function test_arc(data) {
        const ring = createTemporaryObject(ringComponent, root, { progress: data.progress })
        compare(ring.animatedProgress, data.progress, "the value given at creation is shown at once")
        const first = data.arc.length > 0 ? data.arc[0] : data.track[0]
        const image = grabShowing(ring, onRing(ring, first), data.arc.length > 0 ? arcColour : trackColour)
        for (const degrees of data.arc)
            verify(near(pixelAt(image, onRing(ring, degrees)), arcColour), "arc at " + degrees + " degrees")
        for (const degrees of data.track)
            verify(near(pixelAt(image, onRing(ring, degrees)), trackColour), "track at " + degrees + " degrees")
        const centre = image.pixel(50, 50)
        verify(!near(centre, arcColour) && !near(centre, trackColour), "the inside stays empty")
    }

    function test_roundCapExtendsTheArc_data() {
        return [ { tag: "round", roundCap: true }, { tag: "square", roundCap: false } ]
    }

    function test_roundCapExtendsTheArc(data) {
        // 0.25 ends at three o'clock; half a line width further lies the cap.
        const ring = createTemporaryObject(ringComponent, root, { progress: 0.25, roundCap: data.roundCap, lineWidth: 20 })
        const image = grabShowing(ring, onRing(ring, 45), arcColour)
        const beyondEnd = { x: 50 + 40 - 3, y: 50 + 6 }
        compare(near(pixelAt(image, beyondEnd), arcColour), data.roundCap)
        compare(near(pixelAt(image, beyondEnd), trackColour), !data.roundCap)
    }

    function test_sizedByTheShorterSide_data() {
        return [
            { tag: "wide", width: 200, height: 100 },
            { tag: "tall", width: 100, height: 200 }
        ]
    }

    function test_sizedByTheShorterSide(data) {
        const ring = createTemporaryObject(ringComponent, root, { width: data.width, height: data.height, progress: 1 })
        const cx = data.width / 2
        const cy = data.height / 2
        const image = grabShowing(ring, { x: cx, y: cy - 45 }, arcColour)
        verify(near(image.pixel(cx, cy + 45), arcColour), "bottom of the ring")
        verify(near(image.pixel(cx - 45, cy), arcColour), "left of the ring")
        verify(near(image.pixel(cx + 45, cy), arcColour), "right of the ring")
        // The stroke's outer edge touches the shorter side; beyond it, nothing.
        const outside = data.width > data.height ? { x: cx - 60, y: cy } : { x: cx, y: cy - 60 }
        const empty = image.pixel(outside.x, outside.y)
        verify(!near(empty, arcColour) && !near(empty, trackColour), "nothing beyond the circle")
    }

    function test_nothingDrawnBelowTheLineWidth() {
        const ring = createTemporaryObject(ringComponent, root, { width: 8, height: 30, progress: 0.5 })
        const canvas = findChild(ring, "canvas")
        const painted = createTemporaryObject(spyComponent, root, { target: canvas, signalName: "painted" })
        canvas.requestPaint()
        painted.wait(2000)
        const image = grabImage(ring)
        for (let x = 0; x < 8; ++x) {
            for (let y = 0; y < 30; ++y) {
                const pixel = image.pixel(x, y)
                verify(!near(pixel, arcColour) && !near(pixel, trackColour), "empty at " + x + "," + y)
            }
        }
        // Growing past the line width brings the ring back.
        ring.width = 30
        grabShowing(ring, onRing(ring, 90), arcColour)
    }

    function test_valueSetAfterCreationSweepsFromZero() {
        const ring = createTemporaryObject(ringComponent, root)
        ring.progress = 0.8
        verify(ring.animatedProgress < 0.1, "starts from 0: " + ring.animatedProgress)
        wait(150)
        verify(ring.animatedProgress > 0 && ring.animatedProgress < 0.8, "on its way: " + ring.animatedProgress)
        tryCompare(ring, "animatedProgress", 0.8, 1500)
        grabShowing(ring, onRing(ring, 270), arcColour)
    }

    function test_secondChangeTurnsWithoutAJump() {
        const ring = createTemporaryObject(ringComponent, root)
        ring.progress = 1
        wait(150)
        const reached = ring.animatedProgress
        verify(reached > 0 && reached < 1, "half way: " + reached)
        ring.progress = 0.1
        verify(Math.abs(ring.animatedProgress - reached) < 0.1, "continues from " + reached + ": " + ring.animatedProgress)
        tryCompare(ring, "animatedProgress", 0.1, 1500)
    }

    function test_defaultColoursFollowTheMode() {
        const holder = createTemporaryObject(themedComponent, root)
        const ring = holder.ring
        verify(Qt.colorEqual(ring.color, Theme.primary(Material.Light)))
        verify(Qt.colorEqual(ring.backgroundColor, Theme.surfaceContainerHighest(Material.Light)))
        grabShowing(ring, onRing(ring, 90), Theme.primary(Material.Light))
        holder.Material.theme = Material.Dark
        verify(Qt.colorEqual(ring.color, Theme.primary(Material.Dark)))
        verify(Qt.colorEqual(ring.backgroundColor, Theme.surfaceContainerHighest(Material.Dark)))
        const image = grabShowing(ring, onRing(ring, 90), Theme.primary(Material.Dark))
        verify(near(pixelAt(image, onRing(ring, 270)), Theme.surfaceContainerHighest(Material.Dark)), "the track repaints too")
    }

    function test_childLabelIsDrawnAboveTheRing() {
        const ring = createTemporaryObject(ringComponent, root, { progress: 1 })
        grabShowing(ring, { x: 50, y: 5 }, arcColour)
        const label = Qt.createQmlObject('import QtQuick; Rectangle { x: 40; y: 0; width: 20; height: 20; color: "#00ff00" }', ring)
        const image = grabShowing(ring, { x: 50, y: 5 }, "#00ff00")
        verify(near(image.pixel(50, 95), arcColour))
        label.destroy()
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }
}
