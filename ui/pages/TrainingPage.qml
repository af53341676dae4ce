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

    readonly property int trainingMode: settingsApi !== null && settingsApi.guidedModeEnabled ? 1 : 0
    readonly property int gsIdle: 0
    readonly property int gsPlaying: 1
    readonly property int gsPending: 2
    readonly property int gsListening: 3
    readonly property int gsProcessing: 4
    property int guidedState: gsIdle
    property bool guidedTimedOut: false
    property bool pendingStartRecording: false
    property bool _pendingBeepRecording: false
    property bool _pendingAfterBeep: false
    // The test-file dialog is open: nothing records meanwhile.
    property bool _choosingTestFile: false
    property bool _isVadPaused: false
    property bool _wasRecordingBeforeDialog: false
    property bool _wasRecordingBeforePlayback: false
    // A take whose save failed: its audio stays in the audio object and the
    // cycle holds until "Save again" stores it or "Discard" lets it go.
    property bool _unsavedTake: false
    // The pause was set by a playback that cancelled a start on its way, not
    // by the user: showing the page again lifts it.
    property bool _pausedByPlayback: false
    readonly property bool automaticMode: trainingMode === 0 && settingsApi !== null && settingsApi.autoStopRecording
    readonly property bool isAnyPlaybackActive: playReferenceBtn.isPlaying || playUserBtn.isPlaying
    // Automatic mode could not open the microphone and waits for "Try again".
    readonly property bool microphoneMissing: automaticMode && trainingAudioApi.microphoneUnavailable
                                              && !trainingAudioApi.isRecording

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
        const pauseRow = automaticMode ? pauseVadButton.Layout.preferredHeight + gap : 0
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

    // --- The practice cycle ---------------------------------------------

    function canStartRecording(): bool {
        return visible && lessonUsable && !_choosingTestFile && !_isVadPaused && !_unsavedTake && !isAnyPlaybackActive
            && !trainingAudioApi.isRecording
            && (trainingMode === 0 || guidedState === gsPending)
    }

    function cancelPendingRecording() {
        pendingStartRecording = false
        _pendingBeepRecording = false
        _pendingAfterBeep = false
        restartRecordingTimer.stop()
        guidedDelayTimer.stop()
        guidedTimeoutTimer.stop()
        trainingAudioApi.stopBeep()
    }

    function startRecording() {
        if (!canStartRecording() || pendingStartRecording || _pendingBeepRecording)
            return
        if (!trainingAudioApi.requestAudioPermission()) {
            pendingStartRecording = true
            return
        }
        if (settingsApi !== null && settingsApi.playSignalBeforeRecording) {
            _pendingBeepRecording = true
            trainingAudioApi.playBeep(settingsApi.beepBeforeFreq, settingsApi.beepBeforeDuration,
                                      settingsApi.beepBeforeAmplitude)
            return
        }
        doStartRecording()
    }

    function doStartRecording() {
        if (!canStartRecording())
            return
        let minimumLength = -1
        let maximumLength = -1
        if (referenceWaveData !== null && referenceWaveData !== undefined) {
            if (settingsApi !== null)
                minimumLength = Math.max(0, Math.floor(referenceWaveData.length
                                                       * settingsApi.minimumRecordLengthPercent))
            // A take that never stops by itself ends where the analysis
            // would refuse it.
            maximumLength = wavFileApi.takeSampleLimit(referenceWaveData.length)
        }
        trainingAudioApi.startRecording(-1, minimumLength, maximumLength)
        if (trainingMode !== 1)
            return
        if (trainingAudioApi.isRecording) {
            guidedState = gsListening
            guidedTimedOut = false
            guidedTimeoutTimer.interval = settingsApi !== null ? settingsApi.guidedListenTimeoutMs : 4000
            guidedTimeoutTimer.restart()
        } else {
            guidedState = gsIdle
        }
    }

    function startIfNeeded() {
        if (automaticMode && !trainingAudioApi.isRecording && !_isVadPaused)
            startRecording()
    }

    // Stops the page's recording without keeping the take.
    function discardRecording() {
        trainingAudioApi.discardRecording()
    }

    // Saves the take the detector (or "Pause") ended. Returns its path when
    // it holds samples, else "". A take that cannot be saved is held, not
    // lost: the audio object keeps it until its next start.
    function saveTake(): string {
        const path = trainingAudioApi.saveWavFile()
        _unsavedTake = path.length === 0
        if (_unsavedTake) {
            Logger.warning("The take could not be saved; holding it until it is saved again or discarded")
            return ""
        }
        const samples = wavFileApi.getWaveData(wavFileApi.openWavFile(path))
        return samples.length > 0 ? path : ""
    }

    // The analysis of a take holds the window for up to a few seconds: the
    // hint's "Processing..." is painted first, and the work runs once the
    // window has shown a frame (at once on a page that shows none).
    function afterNextFrame(work: var) {
        const shown = page.Window.window
        if (!page.visible || !shown || !shown.visible) {
            work()
            return
        }
        frameWait.work = frameWait.work.concat([work])
        frameWait.synced = false
        frameWait.waiting = true
        frameFallbackTimer.restart()
        shown.update()
    }

    function playDoubleBeep() {
        trainingAudioApi.playDoubleBeep(settingsApi.beepAfterDoubleFreq1, settingsApi.beepAfterDoubleDur1,
                                        settingsApi.beepAfterDoubleFreq2, settingsApi.beepAfterDoubleDur2,
                                        settingsApi.beepAfterDoubleAmplitude)
    }

    // After an automatic take: the double beep, then the next recording.
    function continueAutomaticCycle() {
        if (settingsApi.playSignalAfterRecording) {
            _pendingAfterBeep = true
            playDoubleBeep()
        } else if (!isAnyPlaybackActive) {
            restartRecordingTimer.start()
        }
    }

    function onRecordingStopped() {
        if (automaticMode) {
            // A take that had to be ended for its length would end so again:
            // the page waits for the user (the notice says why).
            if (trainingAudioApi.lengthLimitReached)
                _isVadPaused = true
            const path = saveTake()
            if (_unsavedTake)
                return
            if (path.length === 0)
                Logger.info("Recording save failed or no wave data available.")
            afterNextFrame(() => {
                if (path.length > 0) {
                    Logger.info("Recording successful, backend minimum length enforced.")
                    updateUserUMP(path, true)
                }
                continueAutomaticCycle()
            })
        } else if (trainingMode === 1 && guidedState === gsListening) {
            guidedTimeoutTimer.stop()
            guidedState = gsProcessing
            const path = saveTake()
            afterNextFrame(() => {
                if (path.length > 0) {
                    Logger.info("Guided: attempt captured — processing")
                    updateUserUMP(path, true)
                    if (settingsApi !== null && settingsApi.playSignalAfterRecording)
                        playDoubleBeep()
                }
                guidedState = gsIdle
                guidedTimedOut = false
            })
        }
    }

    // "Save again": the held take is stored and scored, and the cycle goes
    // on as after a take saved at once.
    function saveHeldTake() {
        if (!_unsavedTake || trainingAudioApi.isRecording)
            return
        const path = saveTake()
        if (_unsavedTake)
            return
        const scored = path.length > 0
        if (scored) {
            Logger.info("Saved again: take captured — processing")
            updateUserUMP(path, true)
        }
        if (automaticMode)
            continueAutomaticCycle()
        else if (scored && trainingMode === 1 && settingsApi !== null && settingsApi.playSignalAfterRecording)
            playDoubleBeep()
    }

    // "Discard": the held take is given up and the cycle goes on.
    function discardHeldTake() {
        if (!_unsavedTake)
            return
        _unsavedTake = false
        Logger.info("The unsaved take was discarded")
        if (automaticMode && visible && !_choosingTestFile && !_isVadPaused && !isAnyPlaybackActive)
            restartRecordingTimer.start()
    }

    // "Try again" after the microphone could not be opened.
    function retryMicrophone() {
        _isVadPaused = false
        startRecording()
    }

    function onPlaybackChanged() {
        if (isAnyPlaybackActive) {
            playbackNotice = ""
            _wasRecordingBeforePlayback = trainingAudioApi.isRecording
            // A start that was on its way is dropped with the playback; the
            // page then waits for "Continue" rather than idling silently.
            const wasPending = pendingStartRecording || _pendingBeepRecording || _pendingAfterBeep
                               || restartRecordingTimer.running
            cancelPendingRecording()
            guidedState = gsIdle
            discardRecording()
            if (automaticMode && wasPending && !_wasRecordingBeforePlayback && !_isVadPaused) {
                _isVadPaused = true
                _pausedByPlayback = true
            }
            if (trainingMode === 1 && playReferenceBtn.isPlaying) {
                guidedState = gsPlaying
                guidedTimedOut = false
            }
            return
        }
        if (trainingMode === 0) {
            if (_wasRecordingBeforePlayback && !trainingAudioApi.isRecording && !_isVadPaused)
                restartRecordingTimer.start()
            _wasRecordingBeforePlayback = false
        }
        if (visible && !_choosingTestFile && trainingMode === 1 && guidedState === gsPlaying && !playReferenceBtn.isPlaying) {
            guidedState = gsPending
            guidedDelayTimer.interval = settingsApi !== null ? settingsApi.guidedPrePlayListenDelayMs : 150
            guidedDelayTimer.start()
        }
    }

    function onModeChanged() {
        cancelPendingRecording()
        discardRecording()
        guidedState = gsIdle
        guidedTimedOut = false
        // A pause of the automatic mode would hold a guided attempt in
        // gsPending for ever, asking for a "Continue" that mode lacks.
        _isVadPaused = false
        _pausedByPlayback = false
        if (visible && automaticMode && !trainingAudioApi.isRecording && !isAnyPlaybackActive)
            startRecording()
    }

    function togglePause() {
        _pausedByPlayback = false
        if (_isVadPaused) {
            _isVadPaused = false
            startRecording()
            return
        }
        _isVadPaused = true
        cancelPendingRecording()
        trainingAudioApi.stopRecording()
    }

    function openTestFile() {
        _wasRecordingBeforeDialog = trainingAudioApi.isRecording
        cancelPendingRecording()
        guidedState = gsIdle
        if (trainingAudioApi.isRecording) {
            console.debug("Stopping recording before opening test file dialog")
            discardRecording()
        }
        _choosingTestFile = true
        const folder = fileApi.getApplicationDirPath() + "/data/test"
        console.debug("Opening test file dialog: " + folder)
        if (!fileApi.directoryExists(folder)) {
            console.warn("Directory does not exist: " + folder)
            testFileRejected()
            return
        }
        testFileDialog.currentFolder = fileApi.getUrlFromPath(folder)
        testFileDialog.open()
    }

    function testFileAccepted(url: url) {
        console.debug("testFileDialog accepted: " + url)
        const path = fileApi.getPathFromUrl(url)
        if (path.length > 0)
            updateUserUMP(path, false)
        if (automaticMode) {
            _isVadPaused = true
            _pausedByPlayback = false
        }
        _choosingTestFile = false
    }

    function testFileRejected() {
        console.debug("testFileDialog rejected")
        _choosingTestFile = false
        if (trainingMode === 0 && _wasRecordingBeforeDialog && !_isVadPaused && automaticMode) {
            console.debug("Resuming recording after opening test file dialog")
            startRecording()
        }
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
        if (automaticMode && visible && !trainingAudioApi.isRecording && !_isVadPaused)
            startRecording()
    }

    Component.onDestruction: {
        cancelPendingRecording()
        discardRecording()
    }

    onVisibleChanged: {
        if (visible) {
            if (_pausedByPlayback) {
                _pausedByPlayback = false
                _isVadPaused = false
            }
            startIfNeeded()
            return
        }
        cancelPendingRecording()
        guidedState = gsIdle
        discardRecording()
    }

    onTrainingModeChanged: onModeChanged()
    onIsAnyPlaybackActiveChanged: onPlaybackChanged()

    Timer {
        id: restartRecordingTimer

        interval: 100
        onTriggered: {
            if (page.automaticMode && page.visible && !page._choosingTestFile && !page._isVadPaused)
                page.startRecording()
        }
    }

    Timer {
        id: guidedDelayTimer

        interval: 150
        onTriggered: {
            if (page.trainingMode === 1 && page.guidedState === page.gsPending) {
                page.guidedTimedOut = false
                page.startRecording()
            }
        }
    }

    Timer {
        id: guidedTimeoutTimer

        interval: 4000
        onTriggered: {
            if (page.trainingMode !== 1 || page.guidedState !== page.gsListening)
                return
            Logger.info("Guided: listen window timed out — no speech detected")
            page.cancelPendingRecording()
            page.discardRecording()
            page.guidedState = page.gsIdle
            page.guidedTimedOut = true
        }
    }

    // Runs the work that afterNextFrame() holds once a frame synchronised
    // after the request has been shown, or after a while without one (a
    // window that paints nothing, minimised or covered, must not hold it).
    QtObject {
        id: frameWait

        property var work: []
        property bool waiting: false
        property bool synced: false

        function run() {
            if (!waiting)
                return
            waiting = false
            frameFallbackTimer.stop()
            const pending = work
            work = []
            for (const step of pending)
                step()
        }
    }

    Connections {
        target: page.Window.window
        enabled: frameWait.waiting

        function onAfterSynchronizing() {
            frameWait.synced = true
        }

        function onFrameSwapped() {
            if (frameWait.synced)
                frameWait.run()
        }
    }

    Timer {
        id: frameFallbackTimer

        interval: 250
        onTriggered: frameWait.run()
    }

    FileDialog {
        id: testFileDialog

        objectName: "testFileDialog"
        title: qsTr("Open test file")
        nameFilters: ["WAV files (*.wav)"]
        fileMode: FileDialog.OpenFile
        onAccepted: page.testFileAccepted(selectedFile)
        onRejected: page.testFileRejected()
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

        objectName: "trainingAudioApi"
        onPermissionResultReceived: granted => {
            if (granted) {
                Logger.debug("Microphone permission granted, starting recording")
                if (page.pendingStartRecording) {
                    page.pendingStartRecording = false
                    page.startRecording()
                }
                return
            }
            Logger.warning("Microphone permission denied")
            page.pendingStartRecording = false
            if (page.guidedState === page.gsPending)
                page.guidedState = page.gsIdle
        }
        onBeepFinished: {
            if (page._pendingBeepRecording) {
                page._pendingBeepRecording = false
                if (page.visible && !page._choosingTestFile)
                    page.doStartRecording()
            } else if (page._pendingAfterBeep) {
                page._pendingAfterBeep = false
                if (page.trainingMode === 0 && page.visible && !page._choosingTestFile && !page.isAnyPlaybackActive
                        && page.automaticMode)
                    restartRecordingTimer.start()
            }
        }
        onIsVoiceDetectedChanged: {
            if (page.trainingMode !== 1 || page.guidedState !== page.gsListening || !trainingAudioApi.isRecording)
                return
            if (trainingAudioApi.isVoiceDetected)
                guidedTimeoutTimer.stop()
            else
                guidedTimeoutTimer.restart()
        }
        // A take the page let go of itself, or a failed save of the take
        // being handled, asks nothing more.
        onTakeEnded: reason => {
            if (reason !== AudioApi.Discarded && reason !== AudioApi.SaveFailed)
                page.onRecordingStopped()
        }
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
                      ? qsTr("The take could not be saved: %1").arg(trainingAudioApi.lastSaveError)
                      : page.playbackNotice.length > 0 ? page.playbackNotice
                      : trainingAudioApi.microphoneUnavailable
                        ? qsTr("No microphone is available. Check that one is connected, then try again.")
                        : trainingAudioApi.microphoneLost
                          ? qsTr("The microphone was lost. What was recorded until then has been saved.")
                          : trainingAudioApi.lengthLimitReached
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
                    onClicked: page.saveHeldTake()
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
                    onClicked: page.retryMicrophone()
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
                    onClicked: page.discardHeldTake()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    FocusRing {
                        shown: discardTakeButton.visualFocus
                        shape: discardTakeButton.background
                        shapeRadius: 2
                    }
                }
            }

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
                    // Dark, the hero's deep end: the dark tertiary container
                    // is olive in some palettes.
                    GradientStop {
                        position: 1
                        color: Theme.isDark(page.Material.theme) ? Theme.heroEnd(page.Material.theme)
                                                                 : Theme.tertiaryContainer(page.Material.theme)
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
                        id: similarityMetric

                        objectName: "similarityMetric"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        captionHeight: Math.max(captionImplicitHeight, tonalErrorMetric.captionImplicitHeight)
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
                        id: tonalErrorMetric

                        objectName: "tonalErrorMetric"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        captionHeight: similarityMetric.captionHeight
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

                ColumnLayout {
                    id: centerControls

                    objectName: "centerControls"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 200
                    Layout.minimumWidth: 96
                    Layout.maximumWidth: page.isNarrow ? 100000 : 280
                    Layout.preferredHeight: page.controlFooterMinHeight
                    Layout.alignment: Qt.AlignCenter
                    spacing: 2
                    visible: page.settingsApi !== null && page.settingsApi.autoStopRecording

                    readonly property bool showPlayButton: page.trainingMode === 1 && page.guidedState === page.gsIdle
                                                           && !page.isAnyPlaybackActive && !trainingAudioApi.isRecording
                                                           && !page._unsavedTake

                    Item {
                        id: playSlot

                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: page.playSlotSize
                        Layout.preferredHeight: page.playSlotSize

                        Item {
                            id: micLevelIndicator

                            readonly property color activeColor: trainingAudioApi.isRecording
                                ? Theme.success(page.Material.theme)
                                : page.isAnyPlaybackActive ? Theme.primary(page.Material.theme)
                                                           : Theme.error(page.Material.theme)
                            readonly property int barCount: page.isNarrow ? 10 : 20
                            property var levelHistory: zeros()
                            readonly property bool active: trainingAudioApi.isRecording || page.isAnyPlaybackActive

                            function zeros(): var {
                                const list = []
                                for (let i = 0; i < barCount; ++i)
                                    list.push(0)
                                return list
                            }

                            function levelAt(k: int): real {
                                const entry = levelHistory[barCount - 1 - k]
                                return entry === undefined ? 0 : entry
                            }

                            objectName: "micLevelIndicator"
                            anchors.fill: parent
                            clip: true
                            opacity: !centerControls.showPlayButton && active ? 1 : 0

                            Behavior on opacity {
                                NumberAnimation {
                                    duration: 200
                                }
                            }

                            Timer {
                                id: waveformTimer

                                interval: 50
                                repeat: true
                                running: trainingAudioApi.isRecording
                                onTriggered: micLevelIndicator.levelHistory =
                                             micLevelIndicator.levelHistory.slice(1).concat([trainingAudioApi.audioLevel])
                            }

                            Connections {
                                target: trainingAudioApi

                                function onIsRecordingChanged() {
                                    if (!trainingAudioApi.isRecording)
                                        micLevelIndicator.levelHistory = micLevelIndicator.zeros()
                                }
                            }

                            Rectangle {
                                id: centerDot

                                objectName: "centerDot"
                                anchors.centerIn: parent
                                width: page.isCompact ? (page.isShort ? 36 : 44) : 56
                                height: width
                                radius: width / 2
                                color: micLevelIndicator.activeColor

                                SequentialAnimation on opacity {
                                    running: micLevelIndicator.active
                                    loops: Animation.Infinite

                                    NumberAnimation {
                                        from: 1.0
                                        to: 0.2
                                        duration: 800
                                        easing.type: Easing.InOutQuad
                                    }
                                    NumberAnimation {
                                        from: 0.2
                                        to: 1.0
                                        duration: 800
                                        easing.type: Easing.InOutQuad
                                    }
                                }
                            }

                            Row {
                                objectName: "leftBars"
                                anchors.right: centerDot.left
                                anchors.rightMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                layoutDirection: Qt.RightToLeft

                                Repeater {
                                    model: micLevelIndicator.barCount

                                    Rectangle {
                                        required property int index
                                        readonly property real level: micLevelIndicator.levelAt(index)
                                        readonly property real logLevel: Math.log(1 + 3 * level) / Math.log(4)

                                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                        width: 2 + 3 * Math.pow(level, 1.8)
                                        height: Math.max(3, logLevel * (page.isCompact ? (page.isShort ? 36 : 48) : 64))
                                        radius: width / 2
                                        color: micLevelIndicator.activeColor
                                        opacity: 0.25 + 0.75 * logLevel
                                        antialiasing: true

                                        // A little longer than a reading, so the bars glide.
                                        Behavior on height {
                                            NumberAnimation {
                                                duration: 60
                                                easing.type: Easing.OutQuad
                                            }
                                        }
                                        Behavior on width {
                                            NumberAnimation {
                                                duration: 60
                                                easing.type: Easing.OutQuad
                                            }
                                        }
                                        Behavior on opacity {
                                            NumberAnimation {
                                                duration: 60
                                                easing.type: Easing.OutQuad
                                            }
                                        }
                                    }
                                }
                            }

                            Row {
                                objectName: "rightBars"
                                anchors.left: centerDot.right
                                anchors.leftMargin: 6
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 2

                                Repeater {
                                    model: micLevelIndicator.barCount

                                    Rectangle {
                                        required property int index
                                        readonly property real level: micLevelIndicator.levelAt(index)
                                        readonly property real logLevel: Math.log(1 + 9 * level) / Math.log(10)

                                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                        width: 3
                                        height: Math.max(3, logLevel * (page.isCompact ? (page.isShort ? 32 : 44) : 58))
                                        radius: 1.5
                                        color: micLevelIndicator.activeColor
                                        opacity: 0.25 + 0.75 * logLevel
                                        antialiasing: true

                                        Behavior on height {
                                            NumberAnimation {
                                                duration: 60
                                                easing.type: Easing.OutQuad
                                            }
                                        }
                                        Behavior on opacity {
                                            NumberAnimation {
                                                duration: 60
                                                easing.type: Easing.OutQuad
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        Item {
                            id: guidedPlayBtn

                            // Pressed from the keyboard: the focus comes back
                            // when the button shows again after the attempt.
                            property bool keepsFocus: false

                            objectName: "guidedPlayBtn"
                            anchors.fill: parent
                            visible: centerControls.showPlayButton
                            activeFocusOnTab: true

                            Accessible.role: Accessible.Button
                            Accessible.name: hintLabel.text
                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                                        || event.key === Qt.Key_Enter) {
                                    event.accepted = true
                                    guidedPlayBtn.keepsFocus = true
                                    playReferenceBtn.trigger()
                                }
                            }
                            onVisibleChanged: {
                                if (visible && keepsFocus)
                                    forceActiveFocus(Qt.TabFocusReason)
                            }
                            onActiveFocusChanged: {
                                if (!activeFocus && visible)
                                    keepsFocus = false
                            }

                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: Qt.alpha(page.guidedTimedOut ? Theme.error(page.Material.theme)
                                                                    : Theme.primary(page.Material.theme), 0.14)

                                FocusRing {
                                    shown: guidedPlayBtn.activeFocus
                                    shapeRadius: parent.radius
                                }
                            }

                            Rectangle {
                                id: guidedInnerCircle

                                objectName: "guidedInnerCircle"
                                anchors.centerIn: parent
                                width: parent.width - 10
                                height: width
                                radius: width / 2
                                color: page.guidedTimedOut ? Theme.error(page.Material.theme)
                                                           : Theme.primary(page.Material.theme)

                                Text {
                                    objectName: "guidedGlyph"
                                    anchors.centerIn: parent
                                    text: page.guidedTimedOut ? Icons.faRedo : Icons.faPlay
                                    font.family: Icons.familySolid
                                    font.weight: Font.Black
                                    font.pixelSize: page.isCompact ? AppScale.fs(18) : AppScale.fs(22)
                                    color: page.guidedTimedOut ? Theme.onError(page.Material.theme)
                                                               : Theme.onPrimary(page.Material.theme)
                                    Accessible.ignored: true
                                }

                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: playReferenceBtn.trigger()
                                }
                            }
                        }
                    }

                    Text {
                        id: hintLabel

                        objectName: "hintLabel"
                        Layout.fillWidth: true
                        Layout.preferredHeight: page.playCaptionHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        // A wrapping text never shrinks to its width: one line shrinks.
                        wrapMode: page.twoLineHint ? Text.WordWrap : Text.NoWrap
                        // The fit shrinks the font until the lines fit the
                        // height; a cap of two lines let it elide the third
                        // at full size instead.
                        maximumLineCount: page.twoLineHint ? 3 : 1
                        elide: Text.ElideRight
                        fontSizeMode: Text.Fit
                        minimumPixelSize: AppScale.fs(9)
                        font.pixelSize: page.hintPixelSize
                        font.weight: centerControls.showPlayButton ? Font.Normal : Font.DemiBold
                        opacity: text.length === 0 ? 0 : centerControls.showPlayButton ? 0.7 : 1.0
                        text: {
                            if (centerControls.showPlayButton)
                                return page._isVadPaused ? qsTr("Press Continue to continue recording.")
                                    : page.guidedTimedOut ? qsTr("No speech detected — press to try again")
                                                          : qsTr("Press to start")
                            if (page.isAnyPlaybackActive)
                                return qsTr("Listen carefully")
                            if (page._unsavedTake)
                                return qsTr("Not saved")
                            if (page.microphoneMissing)
                                return qsTr("No microphone")
                            if (page._isVadPaused)
                                return qsTr("Paused")
                            if (page.trainingMode === 1) {
                                switch (page.guidedState) {
                                case page.gsPlaying: return qsTr("Playing...")
                                case page.gsPending: return qsTr("Get ready...")
                                case page.gsListening: return qsTr("Listening...")
                                case page.gsProcessing: return qsTr("Processing...")
                                default: return ""
                                }
                            }
                            return trainingAudioApi.isRecording ? qsTr("Listening...") : qsTr("Processing...")
                        }
                        color: {
                            const theme = page.Material.theme
                            if (page._isVadPaused || page.guidedTimedOut || page._unsavedTake || page.microphoneMissing)
                                return Theme.error(theme)
                            if (!centerControls.showPlayButton && page.trainingMode === 1
                                    && page.guidedState === page.gsListening)
                                return Theme.success(theme)
                            if (!centerControls.showPlayButton && trainingAudioApi.isRecording)
                                return Theme.success(theme)
                            return centerControls.showPlayButton ? Theme.onSurface(theme) : Theme.primary(theme)
                        }
                    }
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

            RowLayout {
                id: secondaryActions

                Layout.alignment: Qt.AlignHCenter
                spacing: page.isCompact ? 8 : 12
                // Not the button's own visibility, which stays false under a
                // hidden row: the row would never show again.
                visible: page.automaticMode && page.lessonUsable

                Button {
                    id: pauseVadButton

                    objectName: "pauseVadButton"
                    // As wide as the longer of its two labels, so that it
                    // keeps its size when it flips, and no wider than the page.
                    Layout.preferredWidth: Math.max(page.isCompact ? 140 : 160,
                                                    Math.ceil(Math.max(labelMetrics.advanceWidth(qsTr("Pause")),
                                                                       labelMetrics.advanceWidth(qsTr("Continue"))))
                                                    + leftPadding + rightPadding)
                    Layout.maximumWidth: pageLayout.width
                    Layout.preferredHeight: Math.max(48, implicitHeight)
                    flat: false
                    text: page._isVadPaused ? qsTr("Continue") : qsTr("Pause")
                    font.pixelSize: AppScale.fs(16)
                    font.weight: Font.DemiBold
                    onClicked: page.togglePause()

                    // One measure of the label's font for both words.
                    FontMetrics {
                        id: labelMetrics

                        font: pauseVadButton.font
                    }

                    contentItem: Text {
                        text: pauseVadButton.text
                        elide: Text.ElideRight
                        font: pauseVadButton.font
                        color: Theme.onSecondaryContainer(page.Material.theme)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    background: Rectangle {
                        radius: height / 2
                        color: Theme.secondaryContainer(page.Material.theme)
                        border.width: pauseVadButton.visualFocus ? 2 : 0
                        border.color: Theme.primary(page.Material.theme)
                        scale: pauseVadButton.pressed ? 0.97 : 1.0

                        Behavior on scale {
                            NumberAnimation {
                                duration: 100
                            }
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: Theme.onSecondaryContainer(page.Material.theme)
                            opacity: pauseVadButton.pressed ? 0.12 : pauseVadButton.hovered ? 0.08 : 0
                        }
                    }
                }
            }
        }
    }
}
