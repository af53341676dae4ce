import QtQuick
import QtQuick.Controls.Material
import QtQuick.Window
import QtTest
import tarvik

// One score column: its value text with the rounding rules, the trend mark
// and colour for both kinds of score, the history entries' looks, and the
// pulse of a changed value.
TestCase {
    id: root
    name: "ResultMetric"
    when: windowShown
    width: 400
    height: 200

    // A shown window, so that what the column hides reads as not visible.
    Window {
        id: stage

        width: 400
        height: 300
        visible: true
    }

    Component {
        id: metricComponent

        ResultMetric {
            width: 200
        }
    }

    function make(properties) {
        const metric = createTemporaryObject(metricComponent, stage.contentItem, properties)
        verify(metric)
        return metric
    }

    function part(metric, name) {
        return findChild(metric, name)
    }

    function historyTexts(metric) {
        const row = part(metric, "historyRow")
        const texts = []
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].text !== undefined)
                texts.push(row.children[i])
        return texts
    }

    function test_defaults() {
        const metric = make({})
        compare(part(metric, "valueText").text, "\u2014")
        verify(!part(metric, "trendText").visible)
        verify(!part(metric, "historyRow").visible)
    }

    function test_valueText_data() {
        return [
            { tag: "half up", value: 94.5, hasValue: true, text: "95%" },
            { tag: "to a hundred", value: 99.5, hasValue: true, text: "100%" },
            { tag: "small negative is 0", value: -0.3, hasValue: true, text: "0%" },
            { tag: "negative half toward +inf", value: -2.5, hasValue: true, text: "-2%" },
            { tag: "no value", value: 80, hasValue: false, text: "\u2014" },
        ]
    }

    function test_valueText(data) {
        compare(part(make({ value: data.value, hasValue: data.hasValue }), "valueText").text, data.text)
    }

    function test_trend_data() {
        return [
            { tag: "similarity up", value: 94, previous: 62, lower: false, text: "(\u25B2 +32%)", color: "green" },
            { tag: "similarity down", value: 60, previous: 62, lower: false, text: "(\u25BC -2%)", color: "red" },
            { tag: "error down", value: 12, previous: 15, lower: true, text: "(\u25BC -3%)", color: "green" },
            { tag: "error up", value: 18, previous: 15, lower: true, text: "(\u25B2 +3%)", color: "red" },
            { tag: "hidden change", value: 94.4, previous: 94, lower: false, text: "(\u25CF 0%)", color: "ink" },
            { tag: "rounded both", value: 94.5, previous: 94.4, lower: false, text: "(\u25B2 +1%)", color: "green" },
        ]
    }

    function test_trend(data) {
        const metric = make({ value: data.value, hasValue: true, history: [data.previous], lowerIsBetter: data.lower })
        const trend = part(metric, "trendText")
        verify(trend.visible)
        compare(trend.text, data.text)
        const theme = metric.Material.theme
        const want = data.color === "green" ? Theme.scoreColor(100, theme)
                   : data.color === "red" ? Theme.scoreColor(1, theme) : Theme.onPrimaryContainer(theme)
        verify(Qt.colorEqual(trend.color, want), trend.color + " " + want)
    }

    function test_noTrend_data() {
        return [
            { tag: "no value", hasValue: false, history: [75], entries: ["75%"] },
            { tag: "previous without score", hasValue: true, history: [null, 70], entries: ["\u2014", "70%"] },
            { tag: "no history", hasValue: true, history: [], entries: [] },
        ]
    }

    function test_noTrend(data) {
        const metric = make({ value: 80, hasValue: data.hasValue, history: data.history })
        verify(!part(metric, "trendText").visible)
        compare(part(metric, "historyRow").visible, data.entries.length > 0)
        compare(historyTexts(metric).map(t => t.text), data.entries)
    }

    function test_historyLooks_data() {
        return [
            { tag: "normal", compactWidth: false, sizes: [15, 14, 13, 12, 11, 11, 11] },
            { tag: "compact", compactWidth: true, sizes: [13, 12, 11, 10, 10, 10, 10] },
        ]
    }

    function test_historyLooks(data) {
        const width = AppScale.viewWidth
        AppScale.viewWidth = data.compactWidth ? 380 : 640
        const metric = make({ value: 50, hasValue: true, history: [1, 2, 3, 4, 5, 6, 7] })
        const texts = historyTexts(metric)
        compare(texts.length, 7)
        compare(texts.map(t => t.font.pixelSize), data.sizes)
        compare(texts.map(t => Math.round(t.opacity * 10) / 10), [0.7, 0.6, 0.5, 0.4, 0.3, 0.3, 0.3])
        compare(texts.map(t => t.font.weight), [Font.DemiBold, Font.Medium, Font.Medium, Font.Medium, Font.Medium,
                                                Font.Medium, Font.Medium])
        compare(part(metric, "historyRow").spacing, data.compactWidth ? 6 : 10)
        compare(part(metric, "valueText").font.pixelSize, data.compactWidth ? 20 : 26)
        AppScale.viewWidth = width
    }

    function test_pulse_data() {
        return [
            { tag: "new whole number", from: 80, to: 94, fromValue: true, toValue: true, pulses: true },
            { tag: "same whole number", from: 94.2, to: 94.4, fromValue: true, toValue: true, pulses: false },
            { tag: "to the dash", from: 80, to: 80, fromValue: true, toValue: false, pulses: true },
        ]
    }

    function test_pulse(data) {
        const metric = make({ value: data.from, hasValue: data.fromValue })
        const valueText = part(metric, "valueText")
        compare(valueText.scale, 1.0)
        // The largest scale seen: frames may be skipped on a busy machine,
        // but each step of the pulse still reaches its end value.
        let largest = 1.0
        const record = () => largest = Math.max(largest, valueText.scale)
        valueText.scaleChanged.connect(record)
        metric.value = data.to
        metric.hasValue = data.toValue
        wait(400)
        tryCompare(valueText, "scale", 1.0, 3000)
        valueText.scaleChanged.disconnect(record)
        if (data.pulses)
            fuzzyCompare(largest, 1.12, 0.001)
        else
            compare(largest, 1.0)
    }
}
