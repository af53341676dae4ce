pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtTest
import by.tarvik.wavfile 1.0
import tarvik

// The line chart drawn into a 300 x 150 window area, checked on its grabbed
// pixels. Without a Y axis or cue labels the panel spans x 0 .. 300 and
// y 10 .. 130 (10 .. 110 when captions take 40 pixels at the bottom); the
// guides lie on rows 40, 70 and 100, so no sample is taken there. Samples sit
// at pixel centres at least half a pixel inside a stroke or outside it, where
// antialiasing leaves the colour whole.
TestCase {
    id: root

    name: "WaveFormGraph"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property color panel: "#F9F9FF"
    property Item shownChart: null

    WavFileApi {
        id: wav
    }

    Component {
        id: chartComponent

        WaveFormGraph {
            width: 300
            height: 150
            showYAxis: false
            showCueLabels: false
        }
    }

    Component {
        id: spyComponent

        SignalSpy {
            signalName: "painted"
        }
    }

    function init() {
        // A script error inside the paint shows only as a warning.
        failOnWarning(/./)
    }

    // Properties are assigned after creation, as pages assign them: Qt 6.4's
    // createObject() passes initial properties through native lists, which
    // would drop a colour set on a script array. Every chart lies at the same
    // place, and the panel's rounded corners let what is below show through,
    // so only the newest chart stays visible.
    function makeChart(properties) {
        if (shownChart)
            shownChart.visible = false
        const chart = createTemporaryObject(chartComponent, root)
        verify(chart)
        shownChart = chart
        const image = repainted(chart, function () {
            for (const key in properties)
                chart[key] = properties[key]
        })
        return { chart: chart, image: image }
    }

    // Runs change() and waits for the canvas to finish the paint it requests
    // (or the first paint of a new chart) before grabbing.
    function repainted(chart, change) {
        const spy = createTemporaryObject(spyComponent, root, { target: findChild(chart, "canvas") })
        change()
        spy.wait(5000)
        return grabImage(chart)
    }

    function line(x0, y0, x1, y1, n) {
        const points = []
        for (let i = 0; i < n; ++i)
            points.push({ x: x0 + (x1 - x0) * i / (n - 1), y: y0 + (y1 - y0) * i / (n - 1) })
        return points
    }

    function mix(a, b, t) {
        const p = Qt.color(a)
        const q = Qt.color(b)
        return Qt.rgba(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, 1)
    }

    function compareColor(actual, expected, tolerance, message) {
        const e = Qt.color(expected)
        const t = tolerance === undefined ? 0.02 : tolerance
        verify(Math.abs(actual.r - e.r) <= t && Math.abs(actual.g - e.g) <= t && Math.abs(actual.b - e.b) <= t,
               (message || "") + ": got " + actual + ", expected " + e)
    }

    // Columns of the rows y0 .. y1 holding pixels within 0.12 of a colour.
    function inkColumns(image, colour, x0, x1, y0, y1) {
        const c = Qt.color(colour)
        let left = -1
        let right = -1
        for (let x = x0; x <= x1; ++x)
            for (let y = y0; y <= y1; ++y) {
                const p = image.pixel(x, y)
                if (Math.abs(p.r - c.r) < 0.12 && Math.abs(p.g - c.g) < 0.12 && Math.abs(p.b - c.b) < 0.12) {
                    if (left < 0)
                        left = x
                    right = x
                    break
                }
            }
        return { left: left, right: right, width: left < 0 ? 0 : right - left + 1 }
    }

    function test_blankCanvas_data() {
        return [
            { tag: "empty list", data: [] },
            { tag: "null", data: null },
            { tag: "undefined", data: undefined },
            { tag: "dataset of no points", data: [[]] },
            { tag: "dataset 0 of one point", data: [[{ x: 0, y: 1 }], line(0, 0, 1, 1, 3)] },
            { tag: "a number", data: 7 }
        ]
    }

    function test_blankCanvas(data) {
        const made = makeChart({ waveData: data.data, showLegend: true, datasetLabels: ["a"] })
        compareColor(made.image.pixel(150, 50), "#FFFFFF", 0.0, "no panel")
        compareColor(made.image.pixel(1, 60), "#FFFFFF", 0.0, "no outline")
        compare(findChild(made.chart, "curves").layerCount, 0)
        verify(findChild(made.chart, "legendRow").visible, "the legend shows without data")
    }

    function test_oneDatasetDirectOrWrapped_data() {
        verify(testData.writeLesson("data/patterns/lesson.wav"))
        const file = wav.openWavFile("data/patterns/lesson.wav")
        verify(file)
        const amplitude = wav.getAmplitude(file, 256, 32)
        verify(amplitude.length > 100)
        return [
            { tag: "script array", contour: line(0, 0, 10, 1, 40) },
            { tag: "native contour list", contour: amplitude }
        ]
    }

    function test_oneDatasetDirectOrWrapped(data) {
        const blank = makeChart({}).image
        const direct = makeChart({ waveData: data.contour }).image
        const wrapped = makeChart({ waveData: [data.contour] }).image
        verify(!direct.equals(blank), "the contour is drawn")
        verify(direct.equals(wrapped), "one dataset given directly draws as the same dataset in a list")
        compareColor(direct.pixel(150, 5), "#FFFFFF", 0.0, "above the panel")
    }

    function test_colourWidthAndOpacityPerDataset() {
        // Width scales up to 2 at lineWidth 4: inset 5, inner height 110;
        // y 0 lies at 123.9, y 1 at 16.1 and y 0.5 at 70.
        const image = makeChart({
            waveData: [line(0, 0, 10, 0, 5), line(0, 1, 10, 1, 5), line(0, 0.5, 10, 0.5, 5)],
            datasetColors: ["#ff0000", "#0000ff"],
            datasetOpacities: [1.0, 1.0, 0.5],
            datasetWidthScales: [1, 1, 2],
            lineWidth: 4
        }).image
        compareColor(image.pixel(150, 122), "#ff0000", 0.02, "dataset 0, 4 px wide")
        compareColor(image.pixel(150, 124), "#ff0000", 0.02, "dataset 0, 4 px wide")
        compareColor(image.pixel(150, 120), panel, 0.02, "dataset 0 ends above 121.9")
        compareColor(image.pixel(150, 16), "#0000ff", 0.02, "dataset 1 at the top")
        // Dataset 2 takes the first colour again, 8 px wide, at half opacity.
        const half = mix(panel, "#ff0000", 0.5)
        compareColor(image.pixel(150, 67), half, 0.03, "dataset 2")
        compareColor(image.pixel(150, 73), half, 0.03, "dataset 2")
        compareColor(image.pixel(150, 64), panel, 0.02, "dataset 2 begins at 66")
    }

    function test_ownColourComesFirst_data() {
        const own = line(0, 0, 10, 0, 5)
        own.color = "#00ff00"
        const empty = line(0, 0, 10, 0, 5)
        empty.color = ""
        return [
            { tag: "direct", data: own, expected: "#00ff00" },
            { tag: "wrapped", data: [own], expected: "#00ff00" },
            { tag: "empty own colour", data: [empty], expected: "#ff0000" }
        ]
    }

    function test_ownColourComesFirst(data) {
        // A flat dataset runs along the bottom of the inner area: y 127.
        const image = makeChart({ waveData: data.data, datasetColors: ["#ff0000"], lineWidth: 4 }).image
        compareColor(image.pixel(150, 126), data.expected, 0.02)
    }

    function test_independentScale() {
        const properties = {
            waveData: [line(0, 0, 10, 1, 20), line(0, 200, 10, 100, 20)],
            datasetColors: ["#ff0000", "#0000ff"],
            lineWidth: 4
        }
        // At x 75 dataset 0 holds 0.25: at 125.7 in the common range 0 .. 200,
        // at 97.9 in its own range 0 .. 1.
        const common = makeChart(properties).image
        compareColor(common.pixel(75, 125), "#ff0000", 0.02, "common range")
        compareColor(common.pixel(75, 97), panel, 0.02, "common range")
        properties.independentScale = true
        const own = makeChart(properties).image
        compareColor(own.pixel(75, 97), "#ff0000", 0.02, "own range")
        compareColor(own.pixel(75, 125), panel, 0.02, "own range")
    }

    function test_fillBetween_data() {
        return [
            { tag: "apart", data: [line(0, 1, 10, 1, 5), line(0, 0, 10, 0, 5)], filled: [[150, 60], [40, 90]] },
            { tag: "crossing", data: [line(0, 0, 10, 1, 5), line(0, 1, 10, 0, 5)], filled: [[75, 60], [225, 60]] }
        ]
    }

    function test_fillBetween(data) {
        const made = makeChart({ waveData: data.data, fillBetween: true, fillBetweenColor: "#000000",
                                 fillBetweenOpacity: 0.5 })
        for (const at of data.filled)
            compareColor(made.image.pixel(at[0], at[1]), mix(panel, "#000000", 0.5), 0.02, "half-black fill at " + at)
        const single = repainted(made.chart, function () { made.chart.waveData = [data.data[0], [{ x: 5, y: 0.5 }]] })
        compareColor(single.pixel(data.filled[0][0], data.filled[0][1]), panel, 0.02,
                     "no fill with a one-point second dataset")
    }

    function test_thresholdLine_data() {
        // Data 0 .. 1 at lineWidth 2.5: 0.5 lies at y 70, the inner top at 12.25.
        return [
            { tag: "inside", value: 0.5, row: 69, drawn: true },
            { tag: "above all data", value: 5, row: 12, drawn: true },
            { tag: "a text", value: "0.5", row: 69, drawn: false },
            { tag: "null", value: null, row: 69, drawn: false },
            { tag: "not a number", value: NaN, row: 69, drawn: false }
        ]
    }

    function test_thresholdLine(data) {
        const image = makeChart({ waveData: [line(0, 0, 10, 1, 5)], datasetColors: ["#0000ff"],
                                  thresholdValue: data.value, thresholdColor: "#00ff00" }).image
        compareColor(image.pixel(150 + 120, data.row), data.drawn ? "#00ff00" : panel, 0.02)
    }

    // The panel stays light in the dark mode, and what is drawn on it keeps
    // the light palette: the dark palette's pale error red would vanish.
    function test_darkModeKeepsLightColoursOnThePanel() {
        const made = makeChart({ waveData: [line(0, 0, 10, 0, 5), line(0, 1, 10, 1, 5)], thresholdValue: 0.5 })
        const chart = made.chart
        const image = repainted(chart, function () { chart.Material.theme = Material.Dark })
        compareColor(image.pixel(270, 69), Theme.error(Material.Light), 0.02, "threshold line")
        verify(inkColumns(image, Theme.chartPalette(Material.Light)[0], 0, 299, 10, 130).width > 100, "first curve")
    }

    function test_yAxisAndZeroLine() {
        // Y axis on: the panel starts at x 40. Data -1 .. 1 puts 0 at y 70:
        // the 1-pixel zero line straddles rows 69 and 70 at half strength.
        const made = makeChart({ waveData: [line(0, -1, 10, 1, 5)], showYAxis: true, datasetColors: ["#ff0000"] })
        const theme = made.chart.Material.theme
        compareColor(made.image.pixel(60, 69), mix(panel, Theme.outlineVariant(theme), 0.5), 0.03, "zero line")
        compareColor(made.image.pixel(39, 50), mix("#FFFFFF", made.chart.chartInk, 0.5), 0.03, "axis")
        verify(inkColumns(made.image, Theme.onSurfaceVariant(theme), 20, 33, 66, 74).width > 0, "the \"0\" label")
        const noAxis = makeChart({ waveData: [line(0, -1, 10, 1, 5)] }).image
        compareColor(noAxis.pixel(60, 69), panel, 0.02, "no zero line without the axis")
    }

    // Labels wider than the usual 40 pixels ("-12083.29") move the panel
    // right instead of being cut at the chart's left edge.
    function test_longYLabelsStayInside() {
        const made = makeChart({ waveData: [line(0, -12083.29, 10, 11283.29, 5)], showYAxis: true })
        const theme = made.chart.Material.theme
        verify(made.chart.yLabelsLeft >= 0, "labels start at " + made.chart.yLabelsLeft)
        const bottomLabel = inkColumns(made.image, Theme.onSurfaceVariant(theme), 0, 80, 125, 135)
        verify(bottomLabel.width > 30, "the bottom label is drawn")
        verify(bottomLabel.left >= 1, "the bottom label starts at " + bottomLabel.left)
    }

    function test_nucleusBandsAndCaptions() {
        // Data x 0 .. 100 over 300 px; with captions the panel is 10 .. 110
        // and the captions stand at y 141.
        const made = makeChart({
            waveData: [line(0, 0, 100, 0, 5)],
            cuePoints: [{ position: 10, length: 15, label: "N1" }, { position: 30, label: "N2" },
                        { position: 40, length: 30, label: "n3" }, { position: 80, length: 15, label: "S" }],
            cueNLabels: ["one", "two", "three"]
        })
        const image = made.image
        const primary = Theme.primary(made.chart.Material.theme)
        verify(image.pixel(50, 50).r < Qt.color(panel).r - 0.05, "nucleus band N1")
        verify(image.pixel(165, 50).r < Qt.color(panel).r - 0.05, "nucleus band n3")
        compareColor(image.pixel(260, 50), panel, 0.02, "other cues draw no band")
        compareColor(image.pixel(100, 50), panel, 0.02, "a cue without a length draws no band")
        const first = inkColumns(image, primary, 0, 299, 131, 149)
        verify(first.left >= 30 && first.left < 52, "caption one under its band, from " + first.left)
        // The cue without a length takes "two": band n3 (120 .. 210) shows "three".
        const third = inkColumns(image, primary, 110, 220, 131, 149)
        verify(third.width > 48, "\"three\", not \"two\": " + third.width + " px")
        compareColor(image.pixel(100, 141), "#FFFFFF", 0.0, "nothing under the cue without a length")
    }

    function test_captionShrinksAndStaysInside() {
        const wide = makeChart({
            waveData: [line(0, 0, 100, 0, 5)],
            cuePoints: [{ position: 0, length: 100, label: "N" }],
            cueNLabels: ["fifteenth"]
        })
        const primary = Theme.primary(wide.chart.Material.theme)
        const full = inkColumns(wide.image, primary, 0, 299, 131, 149)
        verify(full.width > 70, "full size: " + full.width + " px")
        // Band 30 .. 90: room 56 px, less than the caption at full size. It
        // shrinks once, in proportion; the measured text may still be a
        // little wider than the room.
        const made = makeChart({
            waveData: [line(0, 0, 100, 0, 5)],
            cuePoints: [{ position: 10, length: 20, label: "N" }, { position: 99, length: 1, label: "N" }],
            cueNLabels: ["fifteenth", "edge"]
        })
        const shrunk = inkColumns(made.image, primary, 25, 100, 131, 149)
        verify(shrunk.width > 20 && shrunk.width <= 56 * 1.1, "shrunk to its band: " + shrunk.width + " px")
        verify(Math.abs((shrunk.left + shrunk.right) / 2 - 60) <= 3, "centred on the band: " + shrunk.left + " .. " + shrunk.right)
        // The second band is 3 px wide at the right edge: its caption is
        // shifted inwards to keep 2 px of room.
        const edge = inkColumns(made.image, primary, 200, 299, 131, 149)
        verify(edge.width > 10 && edge.right <= 297, "shifted inwards: " + edge.left + " .. " + edge.right)
    }

    function test_cueWithoutLengthOrPosition() {
        const made = makeChart({
            waveData: [line(0, 0, 100, 0, 5)],
            cuePoints: [{ position: 5, label: "a" }, { label: "N" }, null, { position: 20, length: 10 }],
            showCueLabels: true
        })
        compare(findChild(made.chart, "curves").layerCount, 1)
    }

    function test_legendRow() {
        const made = makeChart({ showLegend: true, datasetLabels: ["Lesson", "Take"], datasetColors: ["#ff0000"] })
        const chart = made.chart
        const legend = findChild(chart, "legendRow")
        verify(legend.visible)
        compare(findChild(chart, "canvas").height, 120)
        compare(chart.legendEntries.length, 2)
        compare(chart.legendEntries[0].label, "Lesson")
        verify(Qt.colorEqual(chart.legendEntries[0].color, "#ff0000"))
        verify(Qt.colorEqual(chart.legendEntries[1].color, Theme.chartPalette(chart.Material.theme)[1]),
               "no wrap-around of the given colours")
        chart.datasetLabels = []
        verify(!legend.visible)
        compare(findChild(chart, "canvas").height, 120, "the strip stays reserved")
        chart.showLegend = false
        compare(findChild(chart, "canvas").height, 150)
    }

    function test_repaintTriggers_data() {
        return [
            { tag: "new list", key: "waveData", value: [line(0, 1, 10, 0, 5)] },
            { tag: "line width", key: "lineWidth", value: 6 },
            { tag: "colours", key: "datasetColors", value: ["#00ff00"] },
            { tag: "threshold", key: "thresholdValue", value: 0.5 },
            { tag: "cues", key: "cuePoints", value: [{ position: 2, length: 3, label: "N" }] }
        ]
    }

    function test_repaintTriggers(data) {
        const made = makeChart({ waveData: [line(0, 0, 10, 1, 5)] })
        const after = repainted(made.chart, function () { made.chart[data.key] = data.value })
        verify(!made.image.equals(after))
    }

    function test_changedElementsRequestNothing() {
        const list = [line(0, 0, 10, 1, 5)]
        const made = makeChart({ waveData: list })
        const spy = createTemporaryObject(spyComponent, root, { target: findChild(made.chart, "canvas") })
        list[0][2].y = 5
        wait(100)
        compare(spy.count, 0)
    }
}
