pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import by.tarvik.audio 1.0
import by.tarvik.file 1.0
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The practice cycle of one lesson: when a take is recorded, how it ends,
// what happens to it, which beeps sound, and how playback, the page being
// covered, a change of mode and the test-file command interrupt it. It owns
// the microphone recording (its own audio object), the timers and the
// test-file dialog; the page shows its state and hands it the lesson's
// length, the play buttons' state and whether the page is on screen. Every
// take to be scored is handed out through takeToScore.
Item {
    id: cycle

    property SettingsApi settings: null
    property WavFileApi wavFiles: null
    property FileApi files: null
    // The page is on screen.
    property bool shown: true
    // A lesson that cannot be read offers nothing to record.
    property bool lessonUsable: true
    // [samples] of the lesson once they are read; -1 before.
    property int lessonSampleCount: -1
    // The lesson's and the take's play buttons report playing.
    property bool lessonPlaying: false
    property bool takePlaying: false

    readonly property AudioApi audio: trainingAudioApi

    readonly property int trainingMode: settings !== null && settings.guidedModeEnabled ? 1 : 0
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
    property bool paused: false
    property bool _wasRecordingBeforeDialog: false
    property bool _wasRecordingBeforePlayback: false
    // A take whose save failed: its audio stays in the audio object and the
    // cycle holds until "Save again" stores it or "Discard" lets it go.
    property bool holdingUnsavedTake: false
    // The pause was set by a playback that cancelled a start on its way, not
    // by the user: showing the page again lifts it.
    property bool _pausedByPlayback: false
    readonly property bool automaticMode: trainingMode === 0 && settings !== null && settings.autoStopRecording
    readonly property bool isAnyPlaybackActive: lessonPlaying || takePlaying
    // Automatic mode could not open the microphone and waits for "Try again".
    readonly property bool microphoneMissing: automaticMode && trainingAudioApi.microphoneUnavailable
                                              && !trainingAudioApi.isRecording
    // Guided mode waits for its start button.
    readonly property bool showStartButton: trainingMode === 1 && guidedState === gsIdle && !isAnyPlaybackActive
                                            && !trainingAudioApi.isRecording && !holdingUnsavedTake

    // A take to score: a saved recording (fromMicrophone) or a chosen file.
    signal takeToScore(string path, bool fromMicrophone)

    function canStartRecording(): bool {
        return shown && lessonUsable && !_choosingTestFile && !paused && !holdingUnsavedTake && !isAnyPlaybackActive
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
        if (settings !== null && settings.playSignalBeforeRecording) {
            _pendingBeepRecording = true
            trainingAudioApi.playBeep(settings.beepBeforeFreq, settings.beepBeforeDuration,
                                      settings.beepBeforeAmplitude)
            return
        }
        doStartRecording()
    }

    function doStartRecording() {
        if (!canStartRecording())
            return
        let minimumLength = -1
        let maximumLength = -1
        if (lessonSampleCount >= 0) {
            if (settings !== null)
                minimumLength = Math.max(0, Math.floor(lessonSampleCount * settings.minimumRecordLengthPercent))
            // A take that never stops by itself ends where the analysis
            // would refuse it.
            maximumLength = wavFiles.takeSampleLimit(lessonSampleCount)
        }
        trainingAudioApi.startRecording(-1, minimumLength, maximumLength)
        if (trainingMode !== 1)
            return
        if (trainingAudioApi.isRecording) {
            guidedState = gsListening
            guidedTimedOut = false
            guidedTimeoutTimer.interval = settings !== null ? settings.guidedListenTimeoutMs : 4000
            guidedTimeoutTimer.restart()
        } else {
            guidedState = gsIdle
        }
    }

    function startIfNeeded() {
        if (automaticMode && !trainingAudioApi.isRecording && !paused)
            startRecording()
    }

    // Stops the recording without keeping the take.
    function discardRecording() {
        trainingAudioApi.discardRecording()
    }

    // Saves the take the detector (or "Pause") ended. Returns its path when
    // it holds samples, else "". A take that cannot be saved is held, not
    // lost: the audio object keeps it until its next start.
    function saveTake(): string {
        const path = trainingAudioApi.saveWavFile()
        holdingUnsavedTake = path.length === 0
        if (holdingUnsavedTake) {
            Logger.warning("The take could not be saved; holding it until it is saved again or discarded")
            return ""
        }
        const samples = wavFiles.getWaveData(wavFiles.openWavFile(path))
        return samples.length > 0 ? path : ""
    }

    // The analysis of a take holds the window for up to a few seconds: the
    // hint's "Processing..." is painted first, and the work runs once the
    // window has shown a frame (at once on a page that shows none).
    function afterNextFrame(work: var) {
        const window = cycle.Window.window
        if (!cycle.shown || !window || !window.visible) {
            work()
            return
        }
        frameWait.work = frameWait.work.concat([work])
        frameWait.synced = false
        frameWait.waiting = true
        frameFallbackTimer.restart()
        window.update()
    }

    function playDoubleBeep() {
        trainingAudioApi.playDoubleBeep(settings.beepAfterDoubleFreq1, settings.beepAfterDoubleDur1,
                                        settings.beepAfterDoubleFreq2, settings.beepAfterDoubleDur2,
                                        settings.beepAfterDoubleAmplitude)
    }

    // After an automatic take: the double beep, then the next recording.
    function continueAutomaticCycle() {
        if (settings.playSignalAfterRecording) {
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
                paused = true
            const path = saveTake()
            if (holdingUnsavedTake)
                return
            if (path.length === 0)
                Logger.info("Recording save failed or no wave data available.")
            afterNextFrame(() => {
                if (path.length > 0) {
                    Logger.info("Recording successful, backend minimum length enforced.")
                    takeToScore(path, true)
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
                    takeToScore(path, true)
                    if (settings !== null && settings.playSignalAfterRecording)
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
        if (!holdingUnsavedTake || trainingAudioApi.isRecording)
            return
        const path = saveTake()
        if (holdingUnsavedTake)
            return
        const scored = path.length > 0
        if (scored) {
            Logger.info("Saved again: take captured — processing")
            takeToScore(path, true)
        }
        if (automaticMode)
            continueAutomaticCycle()
        else if (scored && trainingMode === 1 && settings !== null && settings.playSignalAfterRecording)
            playDoubleBeep()
    }

    // "Discard": the held take is given up and the cycle goes on.
    function discardHeldTake() {
        if (!holdingUnsavedTake)
            return
        holdingUnsavedTake = false
        Logger.info("The unsaved take was discarded")
        if (automaticMode && shown && !_choosingTestFile && !paused && !isAnyPlaybackActive)
            restartRecordingTimer.start()
    }

    // "Try again" after the microphone could not be opened.
    function retryMicrophone() {
        paused = false
        startRecording()
    }

    function onPlaybackChanged() {
        if (isAnyPlaybackActive) {
            _wasRecordingBeforePlayback = trainingAudioApi.isRecording
            // A start that was on its way is dropped with the playback; the
            // page then waits for "Continue" rather than idling silently.
            const wasPending = pendingStartRecording || _pendingBeepRecording || _pendingAfterBeep
                               || restartRecordingTimer.running
            cancelPendingRecording()
            guidedState = gsIdle
            discardRecording()
            if (automaticMode && wasPending && !_wasRecordingBeforePlayback && !paused) {
                paused = true
                _pausedByPlayback = true
            }
            if (trainingMode === 1 && lessonPlaying) {
                guidedState = gsPlaying
                guidedTimedOut = false
            }
            return
        }
        if (trainingMode === 0) {
            if (_wasRecordingBeforePlayback && !trainingAudioApi.isRecording && !paused)
                restartRecordingTimer.start()
            _wasRecordingBeforePlayback = false
        }
        if (shown && !_choosingTestFile && trainingMode === 1 && guidedState === gsPlaying && !lessonPlaying) {
            guidedState = gsPending
            guidedDelayTimer.interval = settings !== null ? settings.guidedPrePlayListenDelayMs : 150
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
        paused = false
        _pausedByPlayback = false
        if (shown && automaticMode && !trainingAudioApi.isRecording && !isAnyPlaybackActive)
            startRecording()
    }

    function togglePause() {
        _pausedByPlayback = false
        if (paused) {
            paused = false
            startRecording()
            return
        }
        paused = true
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
        const folder = files.getApplicationDirPath() + "/data/test"
        console.debug("Opening test file dialog: " + folder)
        if (!files.directoryExists(folder)) {
            console.warn("Directory does not exist: " + folder)
            testFileRejected()
            return
        }
        testFileDialog.currentFolder = files.getUrlFromPath(folder)
        testFileDialog.open()
    }

    function testFileAccepted(url: url) {
        console.debug("testFileDialog accepted: " + url)
        const path = files.getPathFromUrl(url)
        if (path.length > 0)
            takeToScore(path, false)
        if (automaticMode) {
            paused = true
            _pausedByPlayback = false
        }
        _choosingTestFile = false
    }

    function testFileRejected() {
        console.debug("testFileDialog rejected")
        _choosingTestFile = false
        if (trainingMode === 0 && _wasRecordingBeforeDialog && !paused && automaticMode) {
            console.debug("Resuming recording after opening test file dialog")
            startRecording()
        }
    }

    // The page's first step once the lesson is analysed and its stored
    // results are loaded.
    function begin() {
        if (automaticMode && shown && !trainingAudioApi.isRecording && !paused)
            startRecording()
    }

    Component.onDestruction: {
        cancelPendingRecording()
        discardRecording()
    }

    onShownChanged: {
        if (shown) {
            if (_pausedByPlayback) {
                _pausedByPlayback = false
                paused = false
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
            if (cycle.automaticMode && cycle.shown && !cycle._choosingTestFile && !cycle.paused)
                cycle.startRecording()
        }
    }

    Timer {
        id: guidedDelayTimer

        interval: 150
        onTriggered: {
            if (cycle.trainingMode === 1 && cycle.guidedState === cycle.gsPending) {
                cycle.guidedTimedOut = false
                cycle.startRecording()
            }
        }
    }

    Timer {
        id: guidedTimeoutTimer

        interval: 4000
        onTriggered: {
            if (cycle.trainingMode !== 1 || cycle.guidedState !== cycle.gsListening)
                return
            Logger.info("Guided: listen window timed out — no speech detected")
            cycle.cancelPendingRecording()
            cycle.discardRecording()
            cycle.guidedState = cycle.gsIdle
            cycle.guidedTimedOut = true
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
        target: cycle.Window.window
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
        onAccepted: cycle.testFileAccepted(selectedFile)
        onRejected: cycle.testFileRejected()
    }

    AudioApi {
        id: trainingAudioApi

        objectName: "trainingAudioApi"
        onPermissionResultReceived: granted => {
            if (granted) {
                Logger.debug("Microphone permission granted, starting recording")
                if (cycle.pendingStartRecording) {
                    cycle.pendingStartRecording = false
                    cycle.startRecording()
                }
                return
            }
            Logger.warning("Microphone permission denied")
            cycle.pendingStartRecording = false
            if (cycle.guidedState === cycle.gsPending)
                cycle.guidedState = cycle.gsIdle
        }
        onBeepFinished: {
            if (cycle._pendingBeepRecording) {
                cycle._pendingBeepRecording = false
                if (cycle.shown && !cycle._choosingTestFile)
                    cycle.doStartRecording()
            } else if (cycle._pendingAfterBeep) {
                cycle._pendingAfterBeep = false
                if (cycle.trainingMode === 0 && cycle.shown && !cycle._choosingTestFile && !cycle.isAnyPlaybackActive
                        && cycle.automaticMode)
                    restartRecordingTimer.start()
            }
        }
        onIsVoiceDetectedChanged: {
            if (cycle.trainingMode !== 1 || cycle.guidedState !== cycle.gsListening || !trainingAudioApi.isRecording)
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
                cycle.onRecordingStopped()
        }
    }
}
