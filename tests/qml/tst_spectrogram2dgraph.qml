pragma ComponentBehavior: Bound

import QtQuick
import QtTest
import tarvik

TestCase {
    id: root

    name: "Spectrogram2DGraph"
    width: 700
    height: 400
    visible: true
    when: windowShown

    Component {
        id: chartComponent

        Spectrogram2DGraph {}
    }

    function test_schemesAtTableValues_data() {
        return [
            { tag: "viridis", values: [[68, 1, 84], [55, 64, 122], [84, 183, 128]] },
            { tag: "plasma", values: [[12, 7, 134], [126, 67, 84], [239, 7, 33]] },
            { tag: "hot", values: [[0, 0, 0], [255, 127, 0], [255, 255, 255]] },
            { tag: "cool", values: [[0, 255, 255], [127, 127, 255], [255, 0, 255]] }
        ]
    }

    function test_schemesAtTableValues(data) {
        const chart = createTemporaryObject(chartComponent, root)
        const ts = [0, 0.5, 1]
        for (let i = 0; i < 3; ++i) {
            const c = chart.getColor(ts[i], data.tag)
            compare([Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)], data.values[i], "t = " + ts[i])
        }
    }

    function test_messageFollowsData() {
        const chart = createTemporaryObject(chartComponent, root)
        const message = chart.children[1]
        verify(message.visible)
        compare(message.text.split("\n").length, 2)
        chart.spectrumData = [[0.1, 0.2], [0.3, 0.4]]
        verify(!message.visible)
        chart.spectrumData = null
        verify(message.visible)
        chart.spectrumData = [[]]
        verify(!message.visible, "a first frame without bins draws nothing and says nothing")
    }

    function test_messageWrapsOnANarrowChart() {
        const chart = createTemporaryObject(chartComponent, root, { width: 300, height: 160 })
        const message = chart.children[1]
        verify(message.visible)
        verify(message.paintedWidth <= chart.width, "the message stays inside: " + message.paintedWidth)
        verify(message.lineCount > 2)
        chart.spectrumData = null
        verify(message.visible)
    }

    function test_scriptListsDrawCells() {
        const chart = createTemporaryObject(chartComponent, root, { colorScheme: "hot", useLogScale: false })
        chart.spectrumData = [[0, 1], [0, 1]]
        wait(50)
        const image = grabImage(chart)
        // Plot from (50, 10) to (520, 270): bin 1 (t = 1, white) on top.
        const top = image.pixel(280, 60)
        const bottom = image.pixel(280, 220)
        compare([top.r, top.g, top.b], [1, 1, 1])
        compare([bottom.r, bottom.g, bottom.b], [0, 0, 0])
    }
}
