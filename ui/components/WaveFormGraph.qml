pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.charts 1.0
import tarvik

// Line chart: one or more series of points (x, y) on a light plot panel, with
// nucleus bands, cue labels and captions, an optional shaded area between the
// first two series, a threshold line, a Y axis and a legend. It keeps nothing
// between paints: every paint reads the current properties. The canvas paints
// the panel and everything beside and beneath the curves; the curves, the
// shaded area, the threshold line and the panel's outline are handed, mapped
// to pixels, to a native layer above it, which strokes long antialiased
// curves several times faster than the canvas can.
Column {
    id: root

    property var waveData: []
    property var cuePoints: []
    property bool independentScale: false
    property var datasetColors: []
    property var datasetWidthScales: []
    property var datasetOpacities: []
    property var cueNLabels: []
    property double lineWidth: 2.5
    property bool showCueLabels: true
    property bool showLegend: false
    property var datasetLabels: []
    property var thresholdValue: null
    // Drawn on the panel, which is light in both modes: light-mode colours.
    property color thresholdColor: Theme.error(Material.Light)
    property real plotTopPadding: 10
    property bool showYAxis: true
    // Where the wider Y label of the last painting starts [px]: 0 or more
    // when both labels lie within the chart.
    property real yLabelsLeft: 0
    readonly property string yAxisFont: "10px sans-serif"
    readonly property int yLabelGap: 8
    property bool fillBetween: false
    property color fillBetweenColor: Theme.error(Material.Light)
    property real fillBetweenOpacity: 0.22

    readonly property bool darkTheme: Theme.isDark(Material.theme)
    // The panel stays light in both themes so that the pages' fixed curve
    // colours read the same in light and dark mode.
    readonly property color chartPlotBackground: Theme.chartPanel(Material.theme)
    readonly property color chartNucleus: Theme.chartNucleus()
    readonly property color chartInk: Theme.chartInk()
    readonly property real plotRadius: 12
    // The captions follow the chosen palette, which the theme alone does not tell.
    readonly property color captionInk: Theme.primary(Material.theme)

    width: 300
    height: 150

    onWaveDataChanged: canvas.requestPaint()
    onCuePointsChanged: canvas.requestPaint()
    onIndependentScaleChanged: canvas.requestPaint()
    onDatasetColorsChanged: canvas.requestPaint()
    onDatasetWidthScalesChanged: canvas.requestPaint()
    onDatasetOpacitiesChanged: canvas.requestPaint()
    onLineWidthChanged: canvas.requestPaint()
    onFillBetweenChanged: canvas.requestPaint()
    onFillBetweenColorChanged: canvas.requestPaint()
    onFillBetweenOpacityChanged: canvas.requestPaint()
    onThresholdValueChanged: canvas.requestPaint()
    onThresholdColorChanged: canvas.requestPaint()
    onShowCueLabelsChanged: canvas.requestPaint()
    onCueNLabelsChanged: canvas.requestPaint()
    onDarkThemeChanged: canvas.requestPaint()
    onShowYAxisChanged: canvas.requestPaint()
    onPlotTopPaddingChanged: canvas.requestPaint()
    onCaptionInkChanged: canvas.requestPaint()
    // Read by every paint; a new font size repaints.
    readonly property real fontScale: AppScale.fontScale
    onFontScaleChanged: canvas.requestPaint()

    function isArrayLike(value) {
        return value !== null && typeof value === "object" && typeof value.length === "number"
    }

    function hasX(point) {
        return point !== null && point !== undefined && typeof point === "object" && point.x !== undefined
    }

    // One dataset or a list of datasets, in whichever list form it came: a
    // list whose first element is a point is one dataset. Native lists arrive
    // as script arrays, so a single contour must not be taken for a list of
    // datasets whose first dataset is one point.
    function toJSArray(value) {
        if (value === null || value === undefined)
            return []
        if (!isArrayLike(value))
            return [value]
        if (value.length > 0 && hasX(value[0]))
            return [value]
        if (Array.isArray(value))
            return value
        const datasets = []
        for (let i = 0; i < value.length; ++i)
            datasets.push(value[i])
        return datasets
    }

    function withAlpha(color, alpha) {
        const c = Qt.lighter(color, 1.0)
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    function entryOr(list, index, fallback) {
        return isArrayLike(list) && list.length > index && typeof list[index] === "number" ? list[index] : fallback
    }

    function datasetColor(dataset, index) {
        if (dataset && dataset.color !== undefined && dataset.color !== null && String(dataset.color) !== "")
            return dataset.color
        if (isArrayLike(datasetColors) && datasetColors.length > 0)
            return datasetColors[index % datasetColors.length]
        return Theme.chartPalette(Material.Light)[index % 10]
    }

    // The legend's entries: each label with the colour of its square.
    readonly property var legendEntries: {
        const entries = []
        if (isArrayLike(datasetLabels))
            for (let i = 0; i < datasetLabels.length; ++i)
                entries.push({ label: String(datasetLabels[i]), color: legendColor(i) })
        return entries
    }

    function legendColor(index) {
        if (isArrayLike(datasetColors) && datasetColors.length > index)
            return datasetColors[index]
        return Theme.chartPalette(Material.Light)[index % 10]
    }

    function ranges(datasets) {
        const first = datasets[0]
        let minX = first[0].x
        let maxX = first[first.length - 1].x
        let minY = first[0].y
        let maxY = minY
        const own = []
        for (let d = 0; d < datasets.length; ++d) {
            const data = datasets[d]
            if (!data || !data.length) {
                own.push({ min: 0, max: 0 })
                continue
            }
            minX = Math.min(minX, data[0].x)
            maxX = Math.max(maxX, data[data.length - 1].x)
            let lo = data[0].y
            let hi = lo
            for (let i = 0; i < data.length; ++i) {
                const y = data[i].y
                if (y < lo) lo = y
                if (y > hi) hi = y
            }
            minY = Math.min(minY, lo)
            maxY = Math.max(maxY, hi)
            const pad = (hi - lo) * 0.01
            own.push({ min: lo - pad, max: hi + pad })
        }
        const pad = (maxY - minY) * 0.01
        const spanY = (maxY + pad) - (minY - pad)
        return {
            minX: minX, maxX: maxX, spanX: (maxX - minX) === 0 ? 1.0 : maxX - minX,
            labelMin: minY, labelMax: maxY,
            minY: minY - pad, maxY: maxY + pad, spanY: spanY === 0 ? 1.0 : spanY,
            own: own
        }
    }

    function paintChart(ctx, w, h) {
        ctx.reset()
        ctx.clearRect(0, 0, w, h)
        if (waveData === null || waveData === undefined || (isArrayLike(waveData) && waveData.length === 0)) {
            curves.clear()
            return
        }
        const datasets = toJSArray(waveData)
        if (datasets.length === 0 || !isArrayLike(datasets[0]) || datasets[0].length < 2) {
            curves.clear()
            return
        }
        const r = ranges(datasets)
        const theme = Material.theme
        // The panel starts right of the wider axis label, so that a long
        // value ("-12083.29") is not cut at the chart's left edge.
        let left = 0
        if (showYAxis) {
            ctx.font = yAxisFont
            const widest = Math.max(ctx.measureText(r.labelMax.toFixed(2)).width,
                                    ctx.measureText(r.labelMin.toFixed(2)).width)
            left = Math.max(40, Math.ceil(widest) + yLabelGap + 2)
            yLabelsLeft = left - yLabelGap - widest
        }
        const top = plotTopPadding
        // The strip below the panel grows with the font: cue labels and
        // captions keep their room and do not run into each other.
        const textScale = Math.max(1, root.fontScale)
        const bottomPadding = Math.round((isArrayLike(cueNLabels) && cueNLabels.length > 0 ? 40 : 20) * textScale)
        const gw = w - left
        const gh = h - top - bottomPadding
        const radius = Math.min(plotRadius, gh / 4, gw / 4)

        function scaleX(x) {
            const offset = Math.max(0, Math.min(gw, (x - r.minX) / r.spanX * gw))
            return offset + left
        }
        let widest = 1.0
        if (isArrayLike(datasetWidthScales))
            for (let i = 0; i < datasetWidthScales.length; ++i)
                if (typeof datasetWidthScales[i] === "number")
                    widest = Math.max(widest, datasetWidthScales[i])
        const inset = Math.min(lineWidth * widest / 2 + 1, gh / 4)
        const inner = gh - 2 * inset
        function scaleY(v, d) {
            let lo = r.minY
            let span = r.spanY
            if (independentScale && d !== undefined && r.own[d]) {
                lo = r.own[d].min
                span = (r.own[d].max - lo) === 0 ? 1.0 : r.own[d].max - lo
            }
            const s = Math.max(0, Math.min(inner, (v - lo) / span * inner))
            return top + inset + inner - s
        }
        function plotPath() {
            ctx.beginPath()
            ctx.roundedRect(left, top, gw, gh, radius, radius)
        }

        plotPath()
        ctx.fillStyle = chartPlotBackground
        ctx.fill()

        ctx.save()
        plotPath()
        ctx.clip()
        ctx.strokeStyle = withAlpha(chartInk, 0.14)
        ctx.lineWidth = 1
        for (let k = 1; k <= 3; ++k) {
            const gy = Math.round(top + gh * k / 4) + 0.5
            ctx.beginPath()
            ctx.moveTo(left, gy)
            ctx.lineTo(left + gw, gy)
            ctx.stroke()
        }
        ctx.restore()

        if (showYAxis)
            paintYAxis(ctx, r, left, top, gw, gh, h - bottomPadding, scaleY, theme)
        paintCues(ctx, w, h, left, top, gw, gh, bottomPadding, scaleX, theme)

        const colors = []
        for (let d = 0; d < datasets.length; ++d)
            colors.push(datasetColor(datasets[d], d))
        console.log("Drawing " + datasets.length + " datasets. First dataset points: " + datasets[0].length)
        console.log("Drawing datasets with colors:", colors.join(", "))

        const layers = []
        if (fillBetween && datasets.length >= 2 && isArrayLike(datasets[1])
                && datasets[0].length >= 2 && datasets[1].length >= 2)
            layers.push({
                kind: "fill",
                points: fillBetweenPoints(datasets[0], datasets[1], scaleX, scaleY),
                color: withAlpha(fillBetweenColor, fillBetweenOpacity)
            })
        for (let d = 0; d < datasets.length; ++d) {
            const data = datasets[d]
            if (!isArrayLike(data) || data.length < 2)
                continue
            layers.push({
                kind: "curve",
                points: curvePoints(data, d, scaleX, scaleY),
                color: withAlpha(colors[d], 1.0),
                width: lineWidth * entryOr(datasetWidthScales, d, 1.0),
                opacity: entryOr(datasetOpacities, d, 1.0)
            })
        }
        if (typeof thresholdValue === "number" && !isNaN(thresholdValue)) {
            const ty = scaleY(thresholdValue)
            console.log("Drawing threshold line at Y:", ty, "Canvas bounds: top=", top, "bottom=", top + gh,
                        "leftMargin=", left, "graphWidth=", gw)
            layers.push({ kind: "line", points: [left, ty, left + gw, ty], color: thresholdColor, width: 2 })
            console.log("Threshold line drawn")
        }
        curves.setScene({
            x: left, y: top, width: gw, height: gh, radius: radius,
            outline: withAlpha(chartInk, darkTheme ? 0.5 : 0.25)
        }, layers)
    }

    function paintYAxis(ctx, r, left, top, gw, gh, bottom, scaleY, theme) {
        ctx.strokeStyle = chartInk
        ctx.lineWidth = 1
        ctx.beginPath()
        ctx.moveTo(left, top)
        ctx.lineTo(left, bottom)
        ctx.moveTo(left - 5, top)
        ctx.lineTo(left, top)
        ctx.moveTo(left - 5, bottom)
        ctx.lineTo(left, bottom)
        ctx.stroke()
        ctx.fillStyle = Theme.onSurfaceVariant(theme)
        ctx.font = yAxisFont
        ctx.textAlign = "right"
        ctx.textBaseline = "middle"
        ctx.fillText(r.labelMax.toFixed(2), left - yLabelGap, top)
        ctx.fillText(r.labelMin.toFixed(2), left - yLabelGap, bottom)
        if (r.minY > 0 || r.maxY < 0)
            return
        const y0 = scaleY(0)
        ctx.save()
        ctx.beginPath()
        ctx.rect(left, top, gw, gh)
        ctx.clip()
        ctx.strokeStyle = Theme.outlineVariant(Material.Light)
        ctx.beginPath()
        ctx.moveTo(left, y0)
        ctx.lineTo(left + gw, y0)
        ctx.stroke()
        ctx.restore()
        ctx.strokeStyle = Theme.outline(theme)
        ctx.beginPath()
        ctx.moveTo(left - 5, y0)
        ctx.lineTo(left, y0)
        ctx.stroke()
        if (Math.abs(y0 - top) > 12 && Math.abs(bottom - y0) > 12)
            ctx.fillText("0", left - 8, y0)
    }

    function paintCues(ctx, w, h, left, top, gw, gh, bottomPadding, scaleX, theme) {
        if (!isArrayLike(cuePoints))
            return
        const captions = isArrayLike(cueNLabels) ? cueNLabels : []
        const withTexts = showCueLabels || captions.length > 0
        const textScale = Math.max(1, root.fontScale)
        const labelY = h - bottomPadding + Math.round(15 * textScale)
        let nucleus = 0
        for (let i = 0; i < cuePoints.length; ++i) {
            const cue = cuePoints[i]
            if (!cue)
                continue
            const label = cue.label === undefined || cue.label === null ? "" : String(cue.label)
            const isNucleus = label.length > 0 && (label[0] === "N" || label[0] === "n")
            // A cue without a length has no band; a nucleus cue still takes
            // its caption's place in the order.
            if (typeof cue.length !== "number" || typeof cue.position !== "number") {
                if (isNucleus)
                    ++nucleus
                continue
            }
            const x = scaleX(cue.position)
            const bw = scaleX(cue.position + cue.length) - x
            if (isNucleus) {
                ctx.save()
                ctx.beginPath()
                ctx.roundedRect(left, top, gw, gh, Math.min(plotRadius, gh / 4, gw / 4), Math.min(plotRadius, gh / 4, gw / 4))
                ctx.clip()
                ctx.fillStyle = withAlpha(chartNucleus, 0.16)
                ctx.fillRect(x, top, bw, gh)
                ctx.strokeStyle = withAlpha(chartNucleus, 0.45)
                ctx.lineWidth = 1
                ctx.beginPath()
                ctx.moveTo(Math.round(x) + 0.5, top)
                ctx.lineTo(Math.round(x) + 0.5, top + gh)
                ctx.moveTo(Math.round(x + bw) - 0.5, top)
                ctx.lineTo(Math.round(x + bw) - 0.5, top + gh)
                ctx.stroke()
                ctx.restore()
            }
            if (!withTexts)
                continue
            ctx.textAlign = "center"
            ctx.textBaseline = "middle"
            if (showCueLabels) {
                ctx.fillStyle = Theme.onSurface(theme)
                ctx.font = AppScale.fs(10) + "px sans-serif"
                ctx.fillText(label, x + bw / 2, labelY)
            }
            if (isNucleus) {
                const caption = nucleus < captions.length ? captions[nucleus] : ""
                if (caption !== undefined && caption !== null && String(caption) !== "")
                    paintCaption(ctx, String(caption), x + bw / 2, bw, w, labelY + Math.round(16 * textScale), theme)
                ++nucleus
            }
        }
    }

    function paintCaption(ctx, text, centre, bandWidth, w, y, theme) {
        let size = AppScale.fs(21)
        ctx.font = "bold " + size + "px sans-serif"
        const room = Math.max(bandWidth - 4, 1)
        let textWidth = ctx.measureText(text).width
        if (textWidth > room) {
            size = Math.max(AppScale.fs(9), Math.floor(size * room / textWidth))
            ctx.font = "bold " + size + "px sans-serif"
            textWidth = ctx.measureText(text).width
        }
        const cx = Math.min(Math.max(centre, textWidth / 2 + 2), w - textWidth / 2 - 2)
        ctx.fillStyle = captionInk
        ctx.textAlign = "center"
        ctx.textBaseline = "middle"
        ctx.fillText(text, cx, y)
    }

    // Mapped x, y pairs packed for the native layer: one copy of the
    // numbers, no conversion of a script object per point.
    function curvePoints(data, d, scaleX, scaleY) {
        const xy = new Float64Array(2 * data.length)
        for (let i = 0; i < data.length; ++i) {
            xy[2 * i] = scaleX(data[i].x)
            xy[2 * i + 1] = scaleY(data[i].y, d)
        }
        return xy.buffer
    }

    // Dataset 0 forwards, then dataset 1 backwards: one closed outline whose
    // every loop is filled where the curves cross (non-zero winding).
    function fillBetweenPoints(upper, lower, scaleX, scaleY) {
        const xy = new Float64Array(2 * (upper.length + lower.length))
        let k = 0
        for (let i = 0; i < upper.length; ++i) {
            xy[k++] = scaleX(upper[i].x)
            xy[k++] = scaleY(upper[i].y, 0)
        }
        for (let j = lower.length - 1; j >= 0; --j) {
            xy[k++] = scaleX(lower[j].x)
            xy[k++] = scaleY(lower[j].y, 1)
        }
        return xy.buffer
    }

    Item {
        width: root.width
        height: root.showLegend ? root.height - 30 : root.height

        Canvas {
            id: canvas

            objectName: "canvas"
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: root.paintChart(getContext("2d"), width, height)
        }

        CurveLayerView {
            id: curves

            objectName: "curves"
            anchors.fill: parent
        }
    }

    RowLayout {
        id: legendRow

        objectName: "legendRow"
        anchors.horizontalCenter: parent.horizontalCenter
        height: 30
        spacing: 20
        visible: root.showLegend && root.legendEntries.length > 0

        Repeater {
            model: root.legendEntries

            Row {
                required property var modelData

                spacing: 5
                Layout.alignment: Qt.AlignVCenter

                Rectangle {
                    width: 12
                    height: 12
                    radius: 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: parent.modelData.color
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.label
                    textFormat: Text.PlainText
                    color: Theme.onSurface(Material.theme)
                    font.pixelSize: AppScale.fs(12)
                }
            }
        }
    }
}
