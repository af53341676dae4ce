pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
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
    // A lesson that cannot be read (or is too long to compare with) offers
    // nothing to record; the notice above the scores says why.
    readonly property bool lessonUsable: lessonAnalysis.usable

    // The last take and its scores.
    readonly property alias userFilePath: takeAnalysis.userFilePath
    readonly property alias userUMP: takeAnalysis.userUMP
    readonly property alias shapeSimilarity: takeAnalysis.shapeSimilarity
    readonly property alias hasSimilarityScore: takeAnalysis.hasSimilarityScore
    readonly property alias tonalErrorPercent: takeAnalysis.tonalErrorPercent
    readonly property alias hasTonalError: takeAnalysis.hasTonalError
    readonly property alias previousShapeSimilarities: takeAnalysis.previousShapeSimilarities
    readonly property alias previousTonalErrors: takeAnalysis.previousTonalErrors

    // Why the last take was not scored, in words for the singer.
    readonly property string dropNotice: {
        switch (takeAnalysis.dropReason) {
        case takeAnalysis.dropLesson:
            return qsTr("The lesson could not be analysed, so the take was not scored.")
        case takeAnalysis.dropNoPitch:
            return qsTr("No singing was found in that take, so it was not scored — sing again.")
        case takeAnalysis.dropRefused:
            return qsTr("That take could not be analysed, so it was not scored.")
        case takeAnalysis.dropDistance:
            return qsTr("That take did not match the lesson closely enough to be scored — sing again.")
        case takeAnalysis.dropNoContour:
            return qsTr("That take was too short or too unclear to compare with the lesson, so it was not scored — sing again.")
        default:
            return ""
        }
    }

    // A playback that ended early, said until the next take or playback.
    property string playbackNotice: ""

    function notePlaybackFault(fault: int) {
        if (fault === AudioApi.OutputLost)
            playbackNotice = qsTr("The sound output was lost, so the playback ended.")
        else if (fault === AudioApi.FileMissing)
            playbackNotice = qsTr("The file to play is no longer there.")
    }

    // The voice detector's series of the last take the page recorded itself.
    property var userVadA: []
    property var userVadU: []
    property var userVadV: []
    property var userVadCorr: []
    property var userVadCorrU: []

    // The practice cycle's state, as the page shows it.
    readonly property alias trainingMode: cycle.trainingMode
    readonly property alias gsIdle: cycle.gsIdle
    readonly property alias gsPlaying: cycle.gsPlaying
    readonly property alias gsPending: cycle.gsPending
    readonly property alias gsListening: cycle.gsListening
    readonly property alias gsProcessing: cycle.gsProcessing
    property alias guidedState: cycle.guidedState
    property alias guidedTimedOut: cycle.guidedTimedOut
    readonly property alias pendingStartRecording: cycle.pendingStartRecording
    readonly property alias _isVadPaused: cycle.paused
    readonly property alias _unsavedTake: cycle.holdingUnsavedTake
    readonly property alias _choosingTestFile: cycle._choosingTestFile
    readonly property alias automaticMode: cycle.automaticMode
    readonly property alias isAnyPlaybackActive: cycle.isAnyPlaybackActive
    readonly property alias microphoneMissing: cycle.microphoneMissing

    // Layout values.
    readonly property bool isNarrow: AppScale.isNarrow
    readonly property bool isCompact: AppScale.isCompact
    readonly property bool isShort: AppScale.isShort
    readonly property int pagePadding: AppScale.pagePadding
    readonly property int sideSlotMinWidth: isCompact ? 56 : 72
    // Room for a side button's caption on one line at a large font.
    readonly property int sideButtonMaxWidth: 260
    readonly property int playSlotSize: isCompact ? (isShort ? 56 : 64) : 76
    readonly property int hintPixelSize: isCompact ? (isShort ? AppScale.fs(11) : AppScale.fs(12)) : AppScale.fs(14)
    // Narrow, the hint under the play button may take two lines: at 400
    // to 520 pixels a large font cut "Нажмите, чтобы начать" on one.
    readonly property bool twoLineHint: isCompact || isNarrow
    readonly property int playCaptionHeight: (twoLineHint ? 2 : 1) * Math.ceil(hintPixelSize * 1.25) + 6
    // As tall as the centre column or a side button with its two-line
    // caption, whichever a large font makes taller.
    readonly property int controlFooterMinHeight: Math.max(playSlotSize + 2 + playCaptionHeight,
                                                           playReferenceBtn.implicitHeight, playUserBtn.implicitHeight)
    readonly property int graphFloor: isShort && isCompact ? 120 : isShort ? 160 : isCompact ? 180 : isNarrow ? 220
                                                                                                               : 280
    readonly property int graphMinHeight: {
        const available = scrollView.availableHeight
        if (!(available > 0))
            return graphFloor
        // Every other row as laid out, so that a large font or the pause
        // row takes its room from the chart before the footer is pushed
        // out of the window.
        const gap = pageLayout.spacing
        const notice = takeNotice.text.length > 0 ? takeNotice.implicitHeight + gap : 0
        const noticeButtons = noticeActions.visible ? noticeActions.implicitHeight + gap : 0
        const pauseRow = automaticMode ? secondaryActions.buttonHeight + gap : 0
        const others = notice + noticeButtons + shapeSimilarityCard.Layout.preferredHeight + gap + controlFooterMinHeight
                       + controlRow.Layout.topMargin + gap + pauseRow + 2 * pageLayout.margin
        return Math.max(100, Math.floor(Math.min(graphFloor, available - others)))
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

    function canStartRecording(): bool {
        return cycle.canStartRecording()
    }

    function openTestFile() {
        cycle.openTestFile()
    }

    // A take that could not be saved lives only in this page: closing the
    // page would lose it, so the singer chooses first.
    function mayLeave(leave: var): bool {
        if (!cycle.holdingUnsavedTake)
            return true
        heldTakeDialog.leave = leave
        heldTakeDialog.open()
        return false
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
        cycle.begin()
    }

    // A playback's notice lasts until the next playback.
    onIsAnyPlaybackActiveChanged: {
        if (isAnyPlaybackActive)
            playbackNotice = ""
    }

    ConfirmDialog {
        id: heldTakeDialog

        // What the window does once the singer has chosen to go.
        property var leave: null

        function proceed() {
            const go = heldTakeDialog.leave
            heldTakeDialog.leave = null
            if (go)
                go()
        }

        objectName: "heldTakeDialog"
        titleText: qsTr("The take is not saved")
        messageText: qsTr("The last take could not be saved: %1\nSave it again before leaving, or discard it?")
                     .arg(cycle.audio.lastSaveError)
        cancelText: qsTr("Stay")
        alternativeText: qsTr("Discard")
        confirmText: qsTr("Save again")
        onAccepted: {
            cycle.saveHeldTake()
            // Still failing: the page stays, and its notice says why.
            if (!cycle.holdingUnsavedTake)
                heldTakeDialog.proceed()
        }
        onAlternativeChosen: {
            cycle.discardHeldTake()
            heldTakeDialog.proceed()
        }
    }

    PracticeCycle {
        id: cycle

        objectName: "practiceCycle"
        settings: page.settingsApi
        wavFiles: wavFileApi
        files: fileApi
        shown: page.visible
        lessonUsable: page.lessonUsable
        lessonSampleCount: page.referenceWaveData !== null && page.referenceWaveData !== undefined
                           ? page.referenceWaveData.length : -1
        lessonPlaying: playReferenceBtn.isPlaying
        takePlaying: playUserBtn.isPlaying
        onTakeToScore: (path, fromMicrophone) => page.updateUserUMP(path, fromMicrophone)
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

        objectName: "takeAnalysis"
        lesson: lessonAnalysis
        analysis: analysisApi
        statistics: statisticsApi
        chart: umpGraph

        onTakeStarted: isMicrophoneRecording => {
            // A refusal belongs to the take (or lesson) it was about: the next
            // take starts without the last one's message.
            wavFileApi.clearAnalysisError()
            page.playbackNotice = ""
            const own = isMicrophoneRecording && page.settingsApi !== null && page.settingsApi.autoStopRecording
            page.userVadA = own ? cycle.audio.getVadA() : []
            page.userVadU = own ? cycle.audio.getVadU() : []
            page.userVadV = own ? cycle.audio.getVadV() : []
            page.userVadCorr = own ? cycle.audio.getVadCorr() : []
            page.userVadCorrU = own ? cycle.audio.getVadCorrU() : []
            console.debug("VAD A: " + page.userVadA.length)
            console.debug("VAD U: " + page.userVadU.length)
            console.debug("VAD V: " + page.userVadV.length)
            console.debug("VAD Corr: " + page.userVadCorr.length)
            console.debug("VAD Corr U: " + page.userVadCorrU.length)
        }
    }
    ScrollView {
        id: scrollView

        objectName: "pageScroll"
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth
        // The margin under the last row is part of what scrolls: without it
        // the footer of a page taller than the window could not be reached.
        contentHeight: pageLayout.height + 2 * pageLayout.margin
        // No bar over the cards while the page fits.
        ScrollBar.vertical.policy: pageLayout.implicitHeight + 2 * pageLayout.margin <= availableHeight
                                   ? ScrollBar.AlwaysOff
                                   : (page.settingsApi !== null && !page.settingsApi.showNavigationMenu
                                      ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded)
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            id: pageLayout

            // As much room under the footer as over the cards.
            readonly property int margin: page.isCompact ? 4 : 8
            // The rows' own height, taken up on the next turn of the event
            // loop: a height bound to the implicit height directly is set
            // inside the very arrangement that changes it (a binding loop).
            property real rowsHeight: 0

            objectName: "pageLayout"
            width: Math.max(0, Math.min(AppScale.maxContentWidth, scrollView.availableWidth - 2 * page.pagePadding))
            x: (scrollView.availableWidth - width) / 2
            y: margin
            height: Math.max(rowsHeight, scrollView.availableHeight - 2 * margin)
            onImplicitHeightChanged: rowsHeightTimer.restart()
            Component.onCompleted: rowsHeight = implicitHeight

            // Interval 0: the next turn of the event loop.
            Timer {
                id: rowsHeightTimer

                interval: 0
                onTriggered: pageLayout.rowsHeight = pageLayout.implicitHeight
            }
            spacing: page.isCompact ? 10 : 16

            // Why the last take left no result (it could not be saved, the
            // microphone went away, the files were refused for analysis, or
            // the analysis found nothing to score), or why a playback ended.
            Text {
                id: takeNotice

                objectName: "takeNotice"
                Layout.fillWidth: true
                visible: text.length > 0
                text: page._unsavedTake
                      ? qsTr("The take could not be saved: %1").arg(cycle.audio.lastSaveError)
                      : page.playbackNotice.length > 0 ? page.playbackNotice
                      : cycle.audio.microphoneStillUnavailable
                        ? qsTr("The microphone still cannot be opened. If the sound system was restarted, close Solvane and open it again.")
                      : cycle.audio.microphoneUnavailable
                        ? qsTr("No microphone is available. Check that one is connected, then try again.")
                        : cycle.audio.microphoneLost
                          ? qsTr("The microphone was lost. What was recorded until then has been saved.")
                          : cycle.audio.lengthLimitReached
                            ? qsTr("The recording did not stop by itself: the room may be too noisy for the automatic stop. Calibrate again, or use manual mode.")
                            : wavFileApi.analysisError.length > 0 ? wavFileApi.analysisError : page.dropNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: page.isCompact ? AppScale.fs(12) : AppScale.fs(14)
                color: Theme.error(page.Material.theme)
            }

            // The ways on from a take that could not be saved, or from a
            // microphone that could not be opened.
            RowLayout {
                id: noticeActions

                objectName: "noticeActions"
                // A layout fills its column unless told not to: the buttons
                // stay together under the message.
                Layout.fillWidth: false
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: pageLayout.width
                visible: page._unsavedTake || page.microphoneMissing
                spacing: page.isCompact ? 8 : 12

                Button {
                    id: saveAgainButton

                    objectName: "saveAgainButton"
                    Material.foreground: Theme.primary(page.Material.theme)
                    visible: page._unsavedTake
                    text: qsTr("Save again")
                    font.pixelSize: AppScale.fs(14)
                    flat: true
                    onClicked: cycle.saveHeldTake()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    FocusRing {
                        shown: saveAgainButton.visualFocus
                        shape: saveAgainButton.background
                        shapeRadius: 2
                    }
                }

                Button {
                    id: retryMicrophoneButton

                    objectName: "retryMicrophoneButton"
                    Material.foreground: Theme.primary(page.Material.theme)
                    visible: page.microphoneMissing && !page._unsavedTake
                    text: qsTr("Try again")
                    font.pixelSize: AppScale.fs(14)
                    flat: true
                    onClicked: cycle.retryMicrophone()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    FocusRing {
                        shown: retryMicrophoneButton.visualFocus
                        shape: retryMicrophoneButton.background
                        shapeRadius: 2
                    }
                }

                Button {
                    id: discardTakeButton

                    objectName: "discardTakeButton"
                    Material.foreground: Theme.primary(page.Material.theme)
                    visible: page._unsavedTake
                    text: qsTr("Discard")
                    font.pixelSize: AppScale.fs(14)
                    flat: true
                    onClicked: cycle.discardHeldTake()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    FocusRing {
                        shown: discardTakeButton.visualFocus
                        shape: discardTakeButton.background
                        shapeRadius: 2
                    }
                }
            }

            ResultCard {
                id: shapeSimilarityCard

                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                shapeSimilarity: page.shapeSimilarity
                hasSimilarityScore: page.hasSimilarityScore
                previousShapeSimilarities: page.previousShapeSimilarities
                tonalErrorPercent: page.tonalErrorPercent
                hasTonalError: page.hasTonalError
                previousTonalErrors: page.previousTonalErrors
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
                    datasetColors: [Theme.lessonCurve(), Theme.takeCurve()]
                    datasetWidthScales: [1.0, 1.0]
                    datasetOpacities: [1.0, 1.0]
                    lineWidth: page.isCompact ? 3 : 4
                    fillBetween: true
                    fillBetweenColor: Theme.takeCurve()
                    fillBetweenOpacity: 0.2
                    showCueLabels: false
                    showYAxis: false
                    cueNLabels: page.cueNLabels
                }
            }

            RowLayout {
                id: controlRow

                objectName: "controlRow"
                visible: page.lessonUsable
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

                        objectName: "playReferenceBtn"
                        anchors.centerIn: parent
                        width: Math.min(leftSlot.width, page.sideButtonMaxWidth)
                        compact: page.isCompact
                        filePath: page.referenceFilePath
                        text: qsTr("Play\nReference")
                        onPlaybackFaultChanged: page.notePlaybackFault(playbackFault)
                        visible: page.trainingMode !== 1
                        enabled: page.trainingMode !== 1 || page.guidedState === page.gsIdle
                                 || page.guidedState === page.gsPlaying
                    }
                }

                PracticeCentreControls {
                    id: centerControls

                    Layout.fillWidth: true
                    Layout.preferredWidth: 200
                    Layout.minimumWidth: 96
                    Layout.maximumWidth: page.isNarrow ? 100000 : 280
                    Layout.preferredHeight: page.controlFooterMinHeight
                    Layout.alignment: Qt.AlignCenter
                    visible: page.settingsApi !== null && page.settingsApi.autoStopRecording
                    cycle: cycle
                    playSlotSize: page.playSlotSize
                    hintPixelSize: page.hintPixelSize
                    twoLineHint: page.twoLineHint
                    playCaptionHeight: page.playCaptionHeight
                    onStartPressed: playReferenceBtn.trigger()
                }

                RecordRoundButton {
                    id: manualRecordBtn

                    objectName: "manualRecordBtn"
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

                        objectName: "playUserBtn"
                        anchors.centerIn: parent
                        width: Math.min(rightSlot.width, page.sideButtonMaxWidth)
                        compact: page.isCompact
                        filePath: page.userFilePath
                        text: qsTr("Listen to\nYours")
                        onPlaybackFaultChanged: page.notePlaybackFault(playbackFault)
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

            PracticePauseRow {
                id: secondaryActions

                Layout.alignment: Qt.AlignHCenter
                // Not the button's own visibility, which stays false under a
                // hidden row: the row would never show again.
                visible: page.automaticMode && page.lessonUsable
                availableWidth: pageLayout.width
                paused: page._isVadPaused
                onToggled: cycle.togglePause()
            }
        }
    }
}
