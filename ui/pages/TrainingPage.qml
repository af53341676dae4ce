pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.analysis 1.0
import by.tarvik.audio 1.0
import by.tarvik.file 1.0
import by.tarvik.statistics 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The practice screen of one lesson: the two scores with their history, the
// comparison chart of the lesson's and the last take's melody contours, and
// the controls. Pushed with the lesson's absolute path; the lesson is
// analysed when the page is made and again when a setting that the analysis
// reads changes.
AppPage {
    id: page

    property string referenceFilePath: ""
    readonly property string referenceFileName: {
        const name = referenceFilePath.substring(referenceFilePath.lastIndexOf("/") + 1)
        return name.replace(".wav", "")
    }
    property string titleText: {
        const open = referenceFileName.indexOf("(")
        const close = open >= 0 ? referenceFileName.indexOf(")", open + 1) : -1
        const inner = close > open + 1 ? referenceFileName.substring(open + 1, close) : ""
        return inner.length > 0 ? inner : referenceFileName
    }
    readonly property string amplitudeSmoothingName: featureStreams.amplitudeSmoothingName

    // The lesson's analysis.
    readonly property alias referenceCuePoints: lessonAnalysis.referenceCuePoints
    readonly property alias referenceWaveData: lessonAnalysis.referenceWaveData
    readonly property alias referencePitchData: lessonAnalysis.referencePitchData
    readonly property alias referenceLogPitchData: lessonAnalysis.referenceLogPitchData
    readonly property alias referencePitchDerivData: lessonAnalysis.referencePitchDerivData
    readonly property alias referenceAmplitudeData: lessonAnalysis.referenceAmplitudeData
    readonly property alias referenceAmplitudeDerivData: lessonAnalysis.referenceAmplitudeDerivData
    readonly property alias referenceSpecData: lessonAnalysis.referenceSpecData
    readonly property alias referenceCepstrData: lessonAnalysis.referenceCepstrData
    readonly property alias referenceUMP: lessonAnalysis.referenceUMP

    // The last take and its scores.
    readonly property alias userFilePath: takeAnalysis.userFilePath
    readonly property alias userUMP: takeAnalysis.userUMP
    readonly property alias shapeSimilarity: takeAnalysis.shapeSimilarity
    readonly property alias hasSimilarityScore: takeAnalysis.hasSimilarityScore
    readonly property alias tonalErrorPercent: takeAnalysis.tonalErrorPercent
    readonly property alias hasTonalError: takeAnalysis.hasTonalError
    readonly property alias previousShapeSimilarities: takeAnalysis.previousShapeSimilarities
    readonly property alias previousTonalErrors: takeAnalysis.previousTonalErrors

    // The voice detector's series of the last take the page recorded itself.
    property var userVadA: []
    property var userVadU: []
    property var userVadV: []
    property var userVadCorr: []
    property var userVadCorrU: []

    readonly property int trainingMode: settingsApi !== null && settingsApi.guidedModeEnabled ? 1 : 0
    readonly property int gsIdle: 0
    readonly property int gsPlaying: 1
    readonly property int gsPending: 2
    readonly property int gsListening: 3
    readonly property int gsProcessing: 4
    property int guidedState: gsIdle
    property bool guidedTimedOut: false
    property bool _isVadPaused: false
    readonly property bool isAnyPlaybackActive: playReferenceBtn.isPlaying || playUserBtn.isPlaying

    // Layout values.
    readonly property bool isNarrow: AppScale.isNarrow
    readonly property bool isCompact: AppScale.isCompact
    readonly property bool isShort: AppScale.isShort
    readonly property int pagePadding: AppScale.pagePadding
    readonly property int sideSlotMinWidth: isCompact ? 56 : 72
    readonly property int playSlotSize: isCompact ? (isShort ? 56 : 64) : 76
    readonly property int playCaptionHeight: (isCompact ? (isShort ? AppScale.fs(11) : AppScale.fs(12))
                                                        : AppScale.fs(14)) + 6
    readonly property int controlFooterMinHeight: playSlotSize + 2 + playCaptionHeight
    readonly property int graphFloor: isShort && isCompact ? 120 : isShort ? 160 : isCompact ? 180 : isNarrow ? 220
                                                                                                               : 280
    readonly property int graphMinHeight: {
        const available = scrollView.availableHeight
        if (!(available > 0))
            return graphFloor
        const card = isCompact ? 48 : 64
        const gaps = isCompact ? 28 : 48
        return Math.max(100, Math.floor(Math.min(graphFloor, available - card - controlFooterMinHeight - gaps)))
    }
    // The nucleus captions from the lesson's file name.
    readonly property var cueNLabels: {
        let rest = referenceFileName.replace(/\([^)]*\)/g, "")
        rest = rest.replace(/^[^,]*?\s-\s*/, "")
        rest = rest.replace(/^\s*\d+\s*/, "")
        return rest.split(",").map(piece => piece.trim())
    }

    isTrainingPage: true
    title: titleText
    padding: 0

    function updateReferenceUMP() {
        lessonAnalysis.run()
    }

    function updateUserUMP(fileFullPath: string, isMicrophoneRecording: bool) {
        takeAnalysis.updateUserUMP(fileFullPath, isMicrophoneRecording)
    }

    function invalidateComparison() {
        takeAnalysis.invalidateComparison()
    }

    function loadPreviousResults() {
        takeAnalysis.loadPreviousResults()
    }

    function openAdvancedTemplatePage() {
        const stack = page.StackView.view
        if (!stack)
            return
        stack.push(Qt.resolvedUrl("TemplatePage.qml"), {
            "referenceFilePath": referenceFilePath,
            "userFilePath": userFilePath,
            "userVadA": userVadA,
            "userVadU": userVadU,
            "userVadV": userVadV,
            "userVadCorr": userVadCorr,
            "userVadCorrU": userVadCorrU
        })
    }

    // A burst of settings changes (one signal per property while the settings
    // load or a slider moves) re-analyses once, on the next turn of the event
    // loop, and only when a setting that the analysis reads has changed: the
    // theme, the language or the font size leave the take on the chart.
    function refreshAfterSettingsChange() {
        if (!lessonAnalysis.isStale())
            return
        Logger.debug("TrainingPage onSettingsChanged: refreshing reference UMP")
        updateReferenceUMP()
    }

    Component.onCompleted: {
        updateReferenceUMP()
        loadPreviousResults()
    }

    Connections {
        target: page.settingsApi
        enabled: page.settingsApi !== null

        function onSettingsChanged() {
            settingsSettleTimer.restart()
        }
    }

    // Interval 0: fires on the next turn of the event loop, after the burst.
    Timer {
        id: settingsSettleTimer

        interval: 0
        onTriggered: page.refreshAfterSettingsChange()
    }

    WavFileApi {
        id: wavFileApi
    }

    AnalysisApi {
        id: analysisApi
    }

    FileApi {
        id: fileApi
    }

    StatisticsApi {
        id: statisticsApi
    }

    AudioApi {
        id: trainingAudioApi
    }

    FeatureStreams {
        id: featureStreams

        objectName: "featureStreams"
        settings: page.settingsApi
        api: wavFileApi
    }

    LessonAnalysis {
        id: lessonAnalysis

        filePath: page.referenceFilePath
        streams: featureStreams
        chart: umpGraph
    }

    TakeAnalysis {
        id: takeAnalysis

        lesson: lessonAnalysis
        analysis: analysisApi
        statistics: statisticsApi
        chart: umpGraph

        onTakeStarted: isMicrophoneRecording => {
            const own = isMicrophoneRecording && page.settingsApi !== null && page.settingsApi.autoStopRecording
            page.userVadA = own ? trainingAudioApi.getVadA() : []
            page.userVadU = own ? trainingAudioApi.getVadU() : []
            page.userVadV = own ? trainingAudioApi.getVadV() : []
            page.userVadCorr = own ? trainingAudioApi.getVadCorr() : []
            page.userVadCorrU = own ? trainingAudioApi.getVadCorrU() : []
            console.debug("VAD A: " + page.userVadA.length)
            console.debug("VAD U: " + page.userVadU.length)
            console.debug("VAD V: " + page.userVadV.length)
            console.debug("VAD Corr: " + page.userVadCorr.length)
            console.debug("VAD Corr U: " + page.userVadCorrU.length)
        }
    }

    ScrollView {
        id: scrollView

        anchors.fill: parent
        clip: true
        contentWidth: availableWidth
        ScrollBar.vertical.policy: page.settingsApi !== null && !page.settingsApi.showNavigationMenu
                                   ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            id: pageLayout

            width: Math.max(0, Math.min(AppScale.maxContentWidth, scrollView.availableWidth - 2 * page.pagePadding))
            x: (scrollView.availableWidth - width) / 2
            y: page.isCompact ? 4 : 8
            height: Math.max(implicitHeight, scrollView.availableHeight - y)
            spacing: page.isCompact ? 10 : 16

            Rectangle {
                id: shapeSimilarityCard

                objectName: "resultCard"
                Layout.fillWidth: true
                Layout.preferredHeight: resultRow.implicitHeight + (page.isCompact ? 8 : 12)
                radius: page.isCompact ? 20 : 28
                clip: true
                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: 0
                        color: Theme.primaryContainer(page.Material.theme)
                    }
                    GradientStop {
                        position: 1
                        color: Theme.tertiaryContainer(page.Material.theme)
                    }
                }

                RowLayout {
                    id: resultRow

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: page.isCompact ? 6 : 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    ResultMetric {
                        objectName: "similarityMetric"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        label: qsTr("Melodic Similarity")
                        value: page.shapeSimilarity
                        hasValue: page.hasSimilarityScore
                        history: page.previousShapeSimilarities
                    }

                    Rectangle {
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 6
                        color: Theme.onPrimaryContainer(page.Material.theme)
                        opacity: 0.15
                    }

                    ResultMetric {
                        objectName: "tonalErrorMetric"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        label: qsTr("Tonal Error")
                        value: page.tonalErrorPercent
                        hasValue: page.hasTonalError
                        history: page.previousTonalErrors
                        lowerIsBetter: true
                    }
                }
            }

            SurfaceCard {
                objectName: "chartCard"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: page.graphMinHeight
                radius: page.isCompact ? 20 : 28
                baseColor: Theme.surfaceContainerLowest(page.Material.theme)

                WaveFormGraph {
                    id: umpGraph

                    objectName: "umpGraph"
                    anchors.fill: parent
                    anchors.leftMargin: page.isCompact ? 6 : 8
                    anchors.rightMargin: page.isCompact ? 6 : 8
                    anchors.topMargin: page.isCompact ? 2 : 4
                    anchors.bottomMargin: 2
                    plotTopPadding: 2
                    independentScale: true
                    datasetColors: ["#4B2A83", "#D55E00"]
                    datasetWidthScales: [1.0, 1.0]
                    datasetOpacities: [1.0, 1.0]
                    lineWidth: page.isCompact ? 3 : 4
                    fillBetween: true
                    fillBetweenColor: "#D55E00"
                    fillBetweenOpacity: 0.2
                    showCueLabels: false
                    showYAxis: false
                    cueNLabels: page.cueNLabels
                }
            }

            RowLayout {
                objectName: "controlRow"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: page.controlFooterMinHeight
                Layout.minimumHeight: page.controlFooterMinHeight
                Layout.maximumHeight: page.controlFooterMinHeight
                Layout.topMargin: page.isCompact ? -6 : -10
                spacing: page.isCompact ? 4 : 8

                Item {
                    id: leftSlot

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 120
                    Layout.minimumWidth: page.sideSlotMinWidth
                    implicitHeight: Math.max(playReferenceBtn.visible ? playReferenceBtn.implicitHeight : 0,
                                             playUserBtn.implicitHeight, 56)

                    PlayRoundButton {
                        id: playReferenceBtn

                        anchors.centerIn: parent
                        width: Math.min(leftSlot.width, 200)
                        compact: page.isCompact
                        filePath: page.referenceFilePath
                        text: qsTr("Play\nReference")
                        visible: page.trainingMode !== 1
                        enabled: page.trainingMode !== 1 || page.guidedState === page.gsIdle
                                 || page.guidedState === page.gsPlaying
                    }
                }

                ColumnLayout {
                    id: centerControls

                    Layout.fillWidth: true
                    Layout.preferredWidth: 200
                    Layout.minimumWidth: 96
                    Layout.maximumWidth: page.isNarrow ? 100000 : 280
                    Layout.preferredHeight: page.controlFooterMinHeight
                    Layout.alignment: Qt.AlignCenter
                    spacing: 2
                    visible: page.settingsApi !== null && page.settingsApi.autoStopRecording

                    Item {
                        id: playSlot

                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: page.playSlotSize
                        Layout.preferredHeight: page.playSlotSize
                    }
                }

                RecordRoundButton {
                    id: manualRecordBtn

                    Layout.alignment: Qt.AlignCenter
                    Layout.preferredWidth: page.isCompact ? 96 : 160
                    visible: page.settingsApi !== null && !page.settingsApi.autoStopRecording

                    onRecordingFinished: filePath => {
                        if (filePath.length > 0)
                            page.updateUserUMP(filePath, true)
                    }
                }

                Item {
                    id: rightSlot

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 120
                    Layout.minimumWidth: page.sideSlotMinWidth
                    implicitHeight: playUserBtn.implicitHeight

                    PlayRoundButton {
                        id: playUserBtn

                        anchors.centerIn: parent
                        width: Math.min(rightSlot.width, 200)
                        compact: page.isCompact
                        filePath: page.userFilePath
                        text: qsTr("Listen to\nYours")
                        opacity: page.userFilePath.length > 0 ? 1 : 0
                        enabled: page.userFilePath.length > 0

                        Behavior on opacity {
                            NumberAnimation {
                                duration: 250
                            }
                        }
                    }
                }
            }
        }
    }
}
