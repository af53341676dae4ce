pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import by.tarvik.settings 1.0
import tarvik

// The charts of the analysis view, top to bottom: the lesson's waveform with
// the refusal notice and its play button, its pitch rows, the take's
// waveform and rows, amplitude, spectra, the voice detector's series and the
// alignment. Each titled row shows while its display switch holds; the page
// fills the charts.
Column {
    id: column

    // What the rows show, handed in by the page: the settings whose display
    // switches pick the rows, the files, the refusals, the detector series
    // and the alignment's figures.
    property SettingsApi settings: null
    property string referenceFilePath: ""
    property string userFilePath: ""
    property string analysisMessage: ""
    property int mainGraphHeight: 300
    property var userVadA: []
    property var userVadU: []
    property var userVadV: []
    property var userVadCorr: []
    property var userVadCorrU: []
    property var chartPalette: []
    property double dpMinFinalCost: 0.0
    property var dpStreamLabels: []
    property bool dpNucleiOnly: false
    property bool bothFilesOpen: false
    property bool showDtw: true

    // A spectrogram row came into view: the page hands it what it holds back
    // from hidden spectrograms.
    signal spectrogramShown(Spectrogram2DGraph chart)

    // The charts the page fills.
    property alias refWaveFormGraph: refWaveFormGraph
    property alias refPitchWaveFormGraph: refPitchWaveFormGraph
    property alias refPitchProcessedWaveFormGraph: refPitchProcessedWaveFormGraph
    property alias refLogPitchWaveFormGraph: refLogPitchWaveFormGraph
    property alias refUmpWaveFormGraph: refUmpWaveFormGraph
    property alias userWaveFormGraph: userWaveFormGraph
    property alias userPitchWaveFormGraph: userPitchWaveFormGraph
    property alias userPitchProcessedWaveFormGraph: userPitchProcessedWaveFormGraph
    property alias userLogPitchWaveFormGraph: userLogPitchWaveFormGraph
    property alias userUmpWaveFormGraph: userUmpWaveFormGraph
    property alias refAmplitudeWaveFormGraph: refAmplitudeWaveFormGraph
    property alias userAmplitudeWaveFormGraph: userAmplitudeWaveFormGraph
    property alias refAmplitudeDerivWaveFormGraph: refAmplitudeDerivWaveFormGraph
    property alias userAmplitudeDerivWaveFormGraph: userAmplitudeDerivWaveFormGraph
    property alias refSpectrumGraph: refSpectrumGraph
    property alias userSpectrumGraph: userSpectrumGraph
    property alias refCepstrogramGraph: refCepstrogramGraph
    property alias userCepstrogramGraph: userCepstrogramGraph
    property alias dtwSignalStreamGraph: dtwSignalStreamGraph
    property alias templateGraph: templateGraph
    property alias signalGraph: signalGraph

    spacing: 10

    function setting(name, fallback) {
        return settings ? settings[name] : fallback
    }

    function fileName(path) {
        return path.substring(path.lastIndexOf("/") + 1)
    }

    // The detector series to draw, of [switch, series, label] entries: those
    // switched on that hold points, with their labels and palette colours,
    // so the legend lists only the curves drawn, each in its curve's colour.
    function drawnSeries(entries) {
        const drawn = { data: [], labels: [], colors: [] }
        for (const entry of entries) {
            if (!entry[0] || !entry[1] || entry[1].length === 0)
                continue
            drawn.colors.push(chartPalette[drawn.data.length % chartPalette.length])
            drawn.data.push(entry[1])
            drawn.labels.push(entry[2])
        }
        return drawn
    }

    Title {
        objectName: "referenceTitle"
        text: qsTr("Reference waveform") + " - " + column.fileName(column.referenceFilePath)
        textFormat: Text.PlainText
    }
    Text {
        objectName: "analysisNotice"
        width: parent.width
        visible: text.length > 0
        text: column.analysisMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.error(Material.theme)
        font.pixelSize: AppScale.fs(14)
    }
    LineChart {
        id: refWaveFormGraph
        objectName: "refWaveFormGraph"
        height: column.mainGraphHeight
    }
    PlayButton {
        id: refPlayButton
        objectName: "refPlayButton"
        file: column.referenceFilePath
        width: 32
        height: 32
        showLabel: true
    }
    Section {
        visible: column.setting("showF0", true)
        title: qsTr("Reference Pitch (F0)")
        LineChart {
            id: refPitchWaveFormGraph
            objectName: "refPitchWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showProcessedPitch", true)
        title: qsTr("Reference Processed Pitch (F0)")
        LineChart {
            id: refPitchProcessedWaveFormGraph
            objectName: "refPitchProcessedWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showLogPitch", true)
        title: qsTr("Reference Log Pitch (LOG_F0)")
        LineChart {
            id: refLogPitchWaveFormGraph
            objectName: "refLogPitchWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showUMP", true)
        title: qsTr("Reference UMP")
        LineChart {
            id: refUmpWaveFormGraph
            objectName: "refUmpWaveFormGraph"
            lineWidth: 5
        }
    }

    Title {
        objectName: "userTitle"
        text: qsTr("User waveform") + " - " + column.fileName(column.userFilePath)
        textFormat: Text.PlainText
    }
    LineChart {
        id: userWaveFormGraph
        objectName: "userWaveFormGraph"
        height: column.mainGraphHeight
    }
    PlayButton {
        id: userPlayButton
        objectName: "userPlayButton"
        file: column.userFilePath
        width: 32
        height: 32
        showLabel: true
    }
    Section {
        visible: column.setting("showF0", true)
        title: qsTr("User Pitch (F0)")
        LineChart {
            id: userPitchWaveFormGraph
            objectName: "userPitchWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showProcessedPitch", true)
        title: qsTr("User Processed Pitch (F0)")
        LineChart {
            id: userPitchProcessedWaveFormGraph
            objectName: "userPitchProcessedWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showLogPitch", true)
        title: qsTr("User Log Pitch (LOG_F0)")
        LineChart {
            id: userLogPitchWaveFormGraph
            objectName: "userLogPitchWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showUMP", true)
        title: qsTr("User UMP")
        LineChart {
            id: userUmpWaveFormGraph
            objectName: "userUmpWaveFormGraph"
            lineWidth: 5
        }
    }
    Section {
        visible: column.setting("showAmplitude", true)
        title: qsTr("Amplitude")
        SubTitle {
            text: qsTr("Reference")
        }
        LineChart {
            id: refAmplitudeWaveFormGraph
            objectName: "refAmplitudeWaveFormGraph"
        }
        SubTitle {
            text: qsTr("User")
        }
        LineChart {
            id: userAmplitudeWaveFormGraph
            objectName: "userAmplitudeWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showAmplitudeDerivative", true)
        title: qsTr("Amplitude Derivative")
        SubTitle {
            text: qsTr("Reference")
        }
        LineChart {
            id: refAmplitudeDerivWaveFormGraph
            objectName: "refAmplitudeDerivWaveFormGraph"
        }
        SubTitle {
            text: qsTr("User")
        }
        LineChart {
            id: userAmplitudeDerivWaveFormGraph
            objectName: "userAmplitudeDerivWaveFormGraph"
        }
    }
    Section {
        visible: column.setting("showSpectrum", false)
        title: qsTr("Spectrum")
        SubTitle {
            text: qsTr("Reference")
        }
        SpectrumChart {
            id: refSpectrumGraph
            objectName: "refSpectrumGraph"
            onVisibleChanged: column.spectrogramShown(refSpectrumGraph)
        }
        SubTitle {
            text: qsTr("User")
        }
        SpectrumChart {
            id: userSpectrumGraph
            objectName: "userSpectrumGraph"
            onVisibleChanged: column.spectrogramShown(userSpectrumGraph)
        }
    }
    Section {
        visible: column.setting("showCepstrum", false)
        title: qsTr("Cepstrum")
        SubTitle {
            text: qsTr("Reference")
        }
        SpectrumChart {
            id: refCepstrogramGraph
            objectName: "refCepstrogramGraph"
            onVisibleChanged: column.spectrogramShown(refCepstrogramGraph)
        }
        SubTitle {
            text: qsTr("User")
        }
        SpectrumChart {
            id: userCepstrogramGraph
            objectName: "userCepstrogramGraph"
            onVisibleChanged: column.spectrogramShown(userCepstrogramGraph)
        }
    }
    Section {
        id: vadCorrSection

        readonly property bool switchedOn: column.setting("showVadCorr", false)
        readonly property var series: column.drawnSeries([[switchedOn, column.userVadCorr, "R(n)"],
                                                        [switchedOn, column.userVadCorrU, "U(n)"]])

        visible: switchedOn
        title: qsTr("VAD Correlation")
        LineChart {
            id: userVadCorrGraph
            objectName: "userVadCorrGraph"
            waveData: vadCorrSection.series.data
            showLegend: vadCorrSection.series.labels.length > 0
            datasetLabels: vadCorrSection.series.labels
            datasetColors: vadCorrSection.series.colors
            thresholdValue: column.settings ? column.settings.autoCorrThreshold : null
        }
    }
    Section {
        id: vadSection

        readonly property var series: column.drawnSeries([
            [column.setting("showVadA", false), column.userVadA, "A(n)"],
            [column.setting("showVadU", false), column.userVadU, "U(n)"],
            [column.setting("showVadV", false), column.userVadV, "V(n)"]
        ])

        visible: column.setting("showVadA", false) || column.setting("showVadU", false)
                 || column.setting("showVadV", false)
        title: qsTr("VAD Energy")
        LineChart {
            id: userVadGraph
            objectName: "userVadGraph"
            height: 250
            waveData: vadSection.series.data
            showLegend: vadSection.visible
            datasetLabels: vadSection.series.labels
            datasetColors: vadSection.series.colors
            thresholdValue: column.settings ? column.settings.vadThreshold : null
            onWaveDataChanged: console.log("userVadGraph waveData changed, datasets:",
                                           waveData.length)
        }
    }
    Section {
        objectName: "alignmentSection"
        visible: column.showDtw
        title: qsTr("DTW Distances")
        Text {
            objectName: "alignmentCost"
            text: qsTr("Best alignment cost: ") + column.dpMinFinalCost.toFixed(6)
            color: Theme.onSurface(Material.theme)
            font.pixelSize: AppScale.fs(14)
        }
        SubTitle {
            text: qsTr("Signal Distances")
        }
        LineChart {
            id: dtwSignalStreamGraph
            objectName: "dtwSignalStreamGraph"
        }
        Text {
            objectName: "alignmentCaption"
            width: parent.width
            wrapMode: Text.Wrap
            visible: column.bothFilesOpen
            text: column.dpNucleiOnly
                  ? qsTr("Aligned to the lesson's pitch within its nuclei only; the practice page scores against the whole pitch.")
                  : qsTr("Aligned to the lesson's whole pitch, as the practice page scores.")
            color: Theme.onSurfaceVariant(Material.theme)
            font.pixelSize: AppScale.fs(13)
        }
    }
    Section {
        visible: column.showDtw
        title: qsTr("Template Data")
        LineChart {
            id: templateGraph
            objectName: "templateGraph"
            showLegend: true
            datasetLabels: column.dpStreamLabels
            datasetColors: column.chartPalette.slice(0, column.dpStreamLabels.length)
        }
    }
    Section {
        visible: column.showDtw
        title: qsTr("Signal Data")
        LineChart {
            id: signalGraph
            objectName: "signalGraph"
            showLegend: true
            datasetLabels: column.dpStreamLabels
            datasetColors: column.chartPalette.slice(0, column.dpStreamLabels.length)
        }
    }

    component Title: Text {
        color: Theme.onSurface(Material.theme)
        font.pixelSize: AppScale.fs(16)
        font.bold: true
        width: parent ? parent.width : 0
        wrapMode: Text.Wrap
    }

    component SubTitle: Title {
        font.pixelSize: AppScale.fs(14)
    }

    // The sizes of the page's size properties, which inline components
    // cannot read from the page.
    component LineChart: WaveFormGraph {
        width: parent ? Math.max(0, parent.width - (AppScale.isCompact ? 8 : 16)) : 0
        height: AppScale.isShort || AppScale.isCompact ? 140 : 200
    }

    component SpectrumChart: Spectrogram2DGraph {
        width: parent ? parent.width : 0
        height: AppScale.isShort || AppScale.isCompact ? 220 : 400
    }

    // A titled row shown while its switch holds.
    component Section: Column {
        id: section

        property string title
        spacing: 10
        width: parent ? parent.width : 0

        Title {
            text: section.title
        }
    }
}
