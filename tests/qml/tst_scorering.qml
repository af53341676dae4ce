import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "ScoreRing"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: ringComponent

        Item {
            property alias ring: ring
            width: 200
            height: 200
            Material.theme: Material.Light

            ScoreRing {
                id: ring
            }
        }
    }

    function makeRing(properties) {
        const holder = createTemporaryObject(ringComponent, root)
        for (const key in properties)
            holder.ring[key] = properties[key]
        return holder
    }

    function cleanup() {
        AppScale.fontScale = 1.0
    }

    // Bands use the unrounded score; the label shows the rounded one.
    function test_bands_data() {
        return [
            { tag: "0", score: 0, label: "\u2013", light: "#C4C6D0", dark: "#44474E", scored: false, progress: 0 },
            { tag: "0.3", score: 0.3, label: "0%", light: "#C62828", dark: "#E57373", scored: true, progress: 0.003 },
            { tag: "-5", score: -5, label: "\u2013", light: "#C4C6D0", dark: "#44474E", scored: false, progress: -0.05 },
            { tag: "69.6", score: 69.6, label: "70%", light: "#C62828", dark: "#E57373", scored: true, progress: 0.696 },
            { tag: "85.4", score: 85.4, label: "85%", light: "#E65100", dark: "#FFB74D", scored: true, progress: 0.854 },
            { tag: "89.5", score: 89.5, label: "90%", light: "#E65100", dark: "#FFB74D", scored: true, progress: 0.895 },
            { tag: "90", score: 90, label: "90%", light: "#2E7D32", dark: "#81C784", scored: true, progress: 0.9 },
            { tag: "100", score: 100, label: "100%", light: "#2E7D32", dark: "#81C784", scored: true, progress: 1 },
            { tag: "120", score: 120, label: "120%", light: "#2E7D32", dark: "#81C784", scored: true, progress: 1 }
        ]
    }

    function test_bands(data) {
        const holder = makeRing({ score: data.score })
        const ring = holder.ring
        const label = findChild(ring, "label")
        compare(label.text, data.label)
        fuzzyCompare(ring.progress, data.progress, 1e-9)
        for (const mode of [Material.Light, Material.Dark]) {
            holder.Material.theme = mode
            const dark = mode === Material.Dark
            verify(Qt.colorEqual(ring.color, dark ? data.dark : data.light), data.tag + (dark ? " dark" : " light"))
            verify(Qt.colorEqual(ring.backgroundColor, Theme.surfaceContainerHighest(mode)))
            verify(Qt.colorEqual(label.color, data.scored ? Theme.onSurface(mode) : Theme.onSurfaceVariant(mode)))
        }
    }

    function test_sizesFollowTheWidth_data() {
        return [
            { tag: "30", width: 30, labelSize: 10, lineWidth: 4 },
            { tag: "46", width: 46, labelSize: 12, lineWidth: 4 },
            { tag: "implicit", width: -1, labelSize: 12, lineWidth: 4 },
            { tag: "54", width: 54, labelSize: 14, lineWidth: 5 },
            { tag: "100", width: 100, labelSize: 26, lineWidth: 9 }
        ]
    }

    function test_sizesFollowTheWidth(data) {
        const ring = makeRing(data.width > 0 ? { width: data.width, height: 20 } : {}).ring
        if (data.width < 0)
            compare(ring.width, 48)
        compare(ring.labelSize, data.labelSize)
        compare(ring.lineWidth, data.lineWidth)
        compare(findChild(ring, "label").font.pixelSize, data.labelSize)
        AppScale.fontScale = 1.5
        compare(ring.labelSize, data.labelSize, "the design size follows the width only")
        compare(findChild(ring, "label").font.pixelSize, AppScale.fs(data.labelSize))
    }
}
