import QtQuick
import QtQuick.Controls
import QtTest
import by.tarvik.statistics 1.0
import tarvik

// The practice cycle with the fake audio object, which (like the real one)
// reports isRecording inside startRecording and stopRecording and whose
// beeps end only when the test says so: automatic takes, the beeps' order,
// pause and continue, playback interrupting, the page hidden, a change of
// mode, and the guided attempt with its listen window.
TestCase {
    id: root
    name: "PracticeCycle"
    when: windowShown

    readonly property string lessonPath: "data/patterns/songs/(Rising line) 4 - Do, Re, Mi, Fa.wav"

    StatisticsApi {
        id: store
    }

    Component {
        id: windowComponent

        AppWindow {
            property alias stack: stackView

            width: 640
            height: 900
            visible: true
            pageArea: stackView

            StackView {
                id: stackView

                anchors.fill: parent
            }
        }
    }

    Component {
        id: pageComponent

        TrainingPage {}
    }

    Component {
        id: coverComponent

        Page {}
    }

    property var host: null

    function init() {
        testData.removeAll("settings.ini")
        testData.removeAll("statistics.json")
        store.reloadStatistics()
        verify(testData.writeLesson(lessonPath))
        verify(testData.writeTake("data/records/take.wav", 0, 1.0))
        host = createTemporaryObject(windowComponent, root)
        verify(host)
        const s = host.settingsApi
        s.language = "en"
        s.dtwDistanceLimit = 0
        s.guidedModeEnabled = false
        s.autoStopRecording = true
        s.playSignalBeforeRecording = true
        s.playSignalAfterRecording = true
    }

    function openPage() {
        const page = host.stack.push(pageComponent, { "referenceFilePath": testData.path(lessonPath) })
        verify(page)
        const audio = findChild(page, "trainingAudioApi")
        verify(audio)
        audio.fakeSavePath = testData.path("data/records/take.wav")
        return page
    }

    // The fake audio object inside a play button.
    function buttonAudio(button) {
        for (let i = 0; i < button.data.length; ++i)
            if (button.data[i].fakeSetPlaying !== undefined)
                return button.data[i]
        return null
    }

    function calls(audio, method) {
        return audio.callsOf(method).length
    }

    function statisticsWrites() {
        return testLog.lines().filter(line => line.indexOf("Saved statistics to:") >= 0).length
    }

    // Starts a guided attempt and returns when its listen window is open.
    function openListenWindow(page, audio) {
        mouseClick(findChild(page, "guidedPlayBtn"))
        tryCompare(page, "guidedState", page.gsPlaying)
        buttonAudio(findChild(page, "playReferenceBtn")).fakeSetPlaying(false)
        tryCompare(page, "guidedState", page.gsListening)
        verify(audio.isRecording)
    }

    function test_automaticTakeOrder_data() {
        return [
            { tag: "both beeps", before: true, after: true },
            { tag: "no before-beep", before: false, after: true },
            { tag: "no double beep", before: true, after: false },
            { tag: "no beeps", before: false, after: false },
        ]
    }

    function test_automaticTakeOrder(data) {
        host.settingsApi.playSignalBeforeRecording = data.before
        host.settingsApi.playSignalAfterRecording = data.after
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        if (data.before) {
            // The recording waits for the beep's end, even a beep that never sounds.
            compare(calls(audio, "playBeep"), 1)
            verify(!audio.isRecording)
            audio.beepFinished()
        }
        verify(audio.isRecording)
        const start = audio.callsOf("startRecording")[0]
        compare(start[0], -1)
        compare(start[1], Math.floor(page.referenceWaveData.length * host.settingsApi.minimumRecordLengthPercent))
        compare(findChild(page, "hintLabel").text, "Listening...")
        // The detector ends the take: saved, scored, stored with its history
        // in one rewrite of the statistics file, so that no moment leaves a
        // stored result without the entry that names its recording.
        const writesBefore = statisticsWrites()
        audio.fakeSetRecording(false)
        compare(calls(audio, "saveWavFile"), 1)
        tryVerify(() => page.hasSimilarityScore)
        compare(store.getAllHistory().length, 1)
        compare(statisticsWrites() - writesBefore, 1)
        compare(calls(audio, "playDoubleBeep"), data.after ? 1 : 0)
        if (data.after) {
            wait(200)
            verify(!audio.isRecording)
            audio.beepFinished()
        }
        // 100 ms later the next start, with its before-beep when on.
        tryVerify(() => data.before ? calls(audio, "playBeep") === 2 : audio.isRecording, 2000)
    }

    // Why a take left no result is said on the page: a failed save, a lost
    // microphone, a take refused for analysis; the next take clears a refusal.
    function test_takeNotice() {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        const notice = findChild(page, "takeNotice")
        verify(notice)
        verify(!notice.visible)
        compare(notice.textFormat, Text.PlainText)

        audio.fakeSavePath = ""
        audio.fakeSaveError = "no space left on device"
        audio.fakeSetRecording(false)
        verify(!page.hasSimilarityScore)
        compare(notice.text, "The take could not be saved: no space left on device")
        verify(notice.visible)

        audio.fakeSavePath = testData.path("data/records/take.wav")
        const saveAgain = findChild(page, "saveAgainButton")
        tryVerify(() => saveAgain.visible && saveAgain.width > 0)
        waitForRendering(saveAgain)
        mouseClick(saveAgain)
        verify(page.hasSimilarityScore)
        compare(notice.text, "")
        tryVerify(() => audio.isRecording, 2000)

        // A take far longer than its lesson is refused, with the reason.
        verify(testData.writeTake("data/records/long.wav", 0, 32.0))
        page.updateUserUMP(testData.path("data/records/long.wav"), true)
        verify(!page.hasSimilarityScore)
        verify(notice.text.indexOf("too long") >= 0, notice.text)
        page.updateUserUMP(testData.path("data/records/take.wav"), true)
        verify(page.hasSimilarityScore)
        compare(notice.text, "")
    }

    // A take that cannot be saved is held, not lost: nothing restarts (a
    // new recording would drop its audio), the page says why with "Save
    // again" and "Discard", and only a save that succeeds or a discard lets
    // the cycle go on.
    function test_failedSaveHoldsTheTake_data() {
        return [
            { tag: "automatic, saved again", guided: false, discard: false },
            { tag: "automatic, discarded", guided: false, discard: true },
            { tag: "guided, saved again", guided: true, discard: false },
            { tag: "guided, discarded", guided: true, discard: true },
        ]
    }

    function test_failedSaveHoldsTheTake(data) {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.guidedModeEnabled = data.guided
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        if (data.guided)
            openListenWindow(page, audio)
        verify(audio.isRecording)
        audio.fakeSavePath = ""
        audio.fakeSetRecording(false)
        verify(!page.hasSimilarityScore)
        const notice = findChild(page, "takeNotice")
        const saveAgain = findChild(page, "saveAgainButton")
        const discard = findChild(page, "discardTakeButton")
        compare(notice.text, "The take could not be saved: no space left on device")
        verify(saveAgain.visible && discard.visible)
        compare(findChild(page, "hintLabel").text, "Not saved")
        verify(!findChild(page, "guidedPlayBtn").visible)
        wait(300)
        verify(!audio.isRecording)
        compare(calls(audio, "startRecording"), 1)
        compare(calls(audio, "playDoubleBeep"), 0)

        // Still failing: still held.
        waitForRendering(saveAgain)
        mouseClick(saveAgain)
        compare(calls(audio, "saveWavFile"), 2)
        verify(saveAgain.visible)
        compare(notice.text, "The take could not be saved: no space left on device")

        if (data.discard) {
            mouseClick(discard)
            compare(store.getAllHistory().length, 0)
        } else {
            audio.fakeSavePath = testData.path("data/records/take.wav")
            mouseClick(saveAgain)
            verify(page.hasSimilarityScore)
            compare(store.getAllHistory().length, 1)
            compare(calls(audio, "playDoubleBeep"), 1)
        }
        verify(!saveAgain.visible && !discard.visible)
        compare(notice.text, "")
        if (data.guided) {
            compare(page.guidedState, page.gsIdle)
            verify(findChild(page, "guidedPlayBtn").visible)
            compare(findChild(page, "hintLabel").text, "Press to start")
            wait(300)
            verify(!audio.isRecording)
            return
        }
        if (!data.discard)
            audio.beepFinished()
        tryVerify(() => audio.isRecording, 2000)
        compare(calls(audio, "startRecording"), 2)
    }

    // The microphone goes away mid-take and the restart cannot open it: the
    // page says so with "Try again" instead of waiting silently; the loss
    // stays said until a take ends with the microphone delivering.
    function test_microphoneUnavailableAutomatic() {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        const notice = findChild(page, "takeNotice")
        const retry = findChild(page, "retryMicrophoneButton")
        verify(audio.isRecording)
        verify(!retry.visible)
        audio.fakeOpenFails = true
        audio.fakeLoseMicrophone()
        tryVerify(() => calls(audio, "startRecording") === 2, 2000)
        verify(!audio.isRecording)
        compare(notice.text, "No microphone is available. Check that one is connected, then try again.")
        compare(findChild(page, "hintLabel").text, "No microphone")
        verify(retry.visible)
        wait(300)
        compare(calls(audio, "startRecording"), 2)

        waitForRendering(retry)
        mouseClick(retry)
        compare(calls(audio, "startRecording"), 3)
        verify(retry.visible)
        // The toolkit may have stopped reconnecting: a restart is the way on.
        compare(notice.text, "The microphone still cannot be opened. If the sound system was restarted, close Solvane and open it again.")
        audio.fakeOpenFails = false
        mouseClick(retry)
        verify(audio.isRecording)
        verify(!retry.visible)
        compare(notice.text, "The microphone was lost. What was recorded until then has been saved.")
        audio.stopRecording(true)
        verify(page.hasSimilarityScore)
        compare(notice.text, "")
    }

    // In guided mode the start button is the way to try again.
    function test_microphoneUnavailableGuided() {
        host.settingsApi.guidedModeEnabled = true
        host.settingsApi.playSignalBeforeRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        audio.fakeOpenFails = true
        mouseClick(findChild(page, "guidedPlayBtn"))
        tryCompare(page, "guidedState", page.gsPlaying)
        buttonAudio(findChild(page, "playReferenceBtn")).fakeSetPlaying(false)
        tryVerify(() => calls(audio, "startRecording") === 1, 2000)
        compare(page.guidedState, page.gsIdle)
        compare(findChild(page, "takeNotice").text,
                "No microphone is available. Check that one is connected, then try again.")
        verify(findChild(page, "guidedPlayBtn").visible)
        verify(!findChild(page, "retryMicrophoneButton").visible)
        audio.fakeOpenFails = false
        openListenWindow(page, audio)
        compare(findChild(page, "takeNotice").text, "")
    }

    // A take that never stops by itself (a room too loud for the detector)
    // ends where the analysis would refuse it; it is kept and scored, and the
    // page waits for "Continue" and says why it stopped.
    function test_takeThatNeverStopsEndsAtTheAnalysisBound() {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        const notice = findChild(page, "takeNotice")
        // A lesson of a few seconds: the bound is where the analysis would
        // refuse the take, 46.8 s of the capture's 8000 Hz (the default
        // cepstrum's transforms end there, before the minute).
        compare(audio.callsOf("startRecording")[0][2], 374400)
        audio.fakeReachLengthLimit()
        tryVerify(() => page.hasSimilarityScore)
        compare(store.getAllHistory().length, 1)
        compare(notice.text, "The recording did not stop by itself: the room may be too noisy for the automatic "
                + "stop. Calibrate again, or use manual mode.")
        compare(findChild(page, "hintLabel").text, "Paused")
        wait(300)
        verify(!audio.isRecording)
        mouseClick(findChild(page, "pauseVadButton"))
        verify(audio.isRecording)
        compare(notice.text, "")
    }

    // Two automatic takes inside one second: the page leaves the naming to
    // the audio object (which numbers a second take of the same second) and
    // scores and stores each take under the path it was saved to, so neither
    // result nor file stands in for the other.
    function test_twoTakesWithinOneSecondKeepTheirOwnFiles() {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        const names = ["data/records/2026-12-17_15-40-01.wav", "data/records/2026-12-17_15-40-01_2.wav"]
        verify(testData.writeTake(names[0], 0, 1.0))
        verify(testData.writeTake(names[1], 0, 1.0))
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        for (let i = 0; i < names.length; ++i) {
            tryVerify(() => audio.isRecording, 2000)
            audio.fakeSavePath = testData.path(names[i])
            audio.fakeSetRecording(false)
            tryVerify(() => store.getAllHistory().length === i + 1)
        }
        for (const call of audio.callsOf("saveWavFile"))
            compare(call[0], "")
        const stored = store.getAllHistory().map(entry => entry.userRecordPath.split("/").pop()).sort()
        compare(stored, names.map(name => name.split("/").pop()))
        verify(testData.exists(names[0]) && testData.exists(names[1]))
    }

    function test_pauseKeepsTheTakeAndContinueStartsAgain() {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        verify(audio.isRecording)
        const pause = findChild(page, "pauseVadButton")
        verify(pause.visible)
        compare(pause.text, "Pause")
        mouseClick(pause)
        verify(!audio.isRecording)
        tryVerify(() => page.hasSimilarityScore)
        compare(pause.text, "Continue")
        compare(findChild(page, "hintLabel").text, "Paused")
        wait(300)
        verify(!audio.isRecording)
        mouseClick(pause)
        verify(audio.isRecording)
        compare(pause.text, "Pause")
    }

    // Playing the lesson discards a running take and resumes 100 ms after;
    // a playback that cancels a pending start leaves the page paused until
    // "Continue" or until the page is shown again.
    function test_playbackInterrupts_data() {
        return [
            { tag: "during a recording", pendingBeep: false, resumes: true },
            { tag: "during a before-beep", pendingBeep: true, resumes: false },
        ]
    }

    function test_playbackInterrupts(data) {
        host.settingsApi.playSignalBeforeRecording = data.pendingBeep
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        verify(audio.isRecording !== data.pendingBeep)
        const lesson = buttonAudio(findChild(page, "playReferenceBtn"))
        verify(lesson)
        findChild(page, "playReferenceBtn").trigger()
        tryVerify(() => page.isAnyPlaybackActive)
        verify(!audio.isRecording)
        compare(calls(audio, "saveWavFile"), 0)
        compare(findChild(page, "hintLabel").text, "Listen carefully")
        lesson.fakeSetPlaying(false)
        tryVerify(() => !page.isAnyPlaybackActive)
        if (data.resumes) {
            tryVerify(() => audio.isRecording, 2000)
        } else {
            wait(300)
            verify(!audio.isRecording)
            verify(page._isVadPaused)
            compare(findChild(page, "hintLabel").text, "Paused")
            compare(findChild(page, "pauseVadButton").text, "Continue")
            host.stack.push(coverComponent, {}, StackView.Immediate)
            tryVerify(() => !page.visible)
            host.stack.pop(StackView.Immediate)
            tryVerify(() => page.visible)
            verify(!page._isVadPaused)
            // The start comes with its before-beep again.
            compare(calls(audio, "playBeep"), 2)
            audio.beepFinished()
            verify(audio.isRecording)
            compare(findChild(page, "pauseVadButton").text, "Pause")
        }
    }

    // "Processing..." is on screen, in a painted frame, before the take's
    // analysis holds the window.
    function test_processingIsPaintedBeforeTheAnalysis_data() {
        return [
            { tag: "automatic", guided: false },
            { tag: "guided", guided: true },
        ]
    }

    function test_processingIsPaintedBeforeTheAnalysis(data) {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        host.settingsApi.guidedModeEnabled = data.guided
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        if (data.guided) {
            mouseClick(findChild(page, "guidedPlayBtn"))
            tryCompare(page, "guidedState", page.gsPlaying)
            buttonAudio(findChild(page, "playReferenceBtn")).fakeSetPlaying(false)
        }
        tryVerify(() => audio.isRecording, 2000)
        const hint = findChild(page, "hintLabel")
        const analysis = findChild(page, "takeAnalysis")
        verify(analysis)
        // The hint's text as each frame takes it up.
        const painted = []
        let paintedBeforeAnalysis = null
        const onFrame = () => painted.push(hint.text)
        const onStart = () => paintedBeforeAnalysis = painted.slice()
        host.afterSynchronizing.connect(onFrame)
        analysis.takeStarted.connect(onStart)
        audio.fakeSetRecording(false)
        tryVerify(() => paintedBeforeAnalysis !== null, 3000)
        host.afterSynchronizing.disconnect(onFrame)
        analysis.takeStarted.disconnect(onStart)
        verify(paintedBeforeAnalysis.indexOf("Processing...") >= 0, JSON.stringify(paintedBeforeAnalysis))
        tryVerify(() => page.hasSimilarityScore)
    }

    // A playback whose output is lost ends as finished: the page says so and
    // the cycle goes on; the next playback clears the message.
    function test_lostPlaybackEndsAndTheCycleGoesOn_data() {
        return [
            { tag: "output lost", fault: 1, notice: "The sound output was lost, so the playback ended." },
            { tag: "file gone", fault: 2, notice: "The file to play is no longer there." },
        ]
    }

    function test_lostPlaybackEndsAndTheCycleGoesOn(data) {
        host.settingsApi.playSignalBeforeRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        const notice = findChild(page, "takeNotice")
        verify(audio.isRecording)
        const button = findChild(page, "playReferenceBtn")
        const lesson = buttonAudio(button)
        button.trigger()
        tryVerify(() => page.isAnyPlaybackActive)
        verify(!audio.isRecording)
        lesson.fakeEndPlayback(data.fault)
        tryVerify(() => !page.isAnyPlaybackActive)
        compare(notice.text, data.notice)
        tryVerify(() => audio.isRecording, 2000)
        button.trigger()
        tryVerify(() => page.isAnyPlaybackActive)
        compare(notice.text, "")
    }

    // A pause the user chose stays when the page is covered and shown again.
    function test_userPauseOutlastsCovering() {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        verify(audio.isRecording)
        mouseClick(findChild(page, "pauseVadButton"))
        verify(page._isVadPaused)
        host.stack.push(coverComponent, {}, StackView.Immediate)
        tryVerify(() => !page.visible)
        host.stack.pop(StackView.Immediate)
        tryVerify(() => page.visible)
        wait(300)
        verify(page._isVadPaused)
        verify(!audio.isRecording)
    }

    function test_coveredPageDiscardsAndResumes() {
        host.settingsApi.playSignalBeforeRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        verify(audio.isRecording)
        host.stack.push(coverComponent, {}, StackView.Immediate)
        tryVerify(() => !page.visible)
        verify(!audio.isRecording)
        compare(calls(audio, "saveWavFile"), 0)
        host.stack.pop(StackView.Immediate)
        tryVerify(() => audio.isRecording)
    }

    // A pause of the automatic mode does not follow into guided mode.
    function test_modeChangeClearsThePause() {
        host.settingsApi.playSignalBeforeRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        mouseClick(findChild(page, "pauseVadButton"))
        verify(page._isVadPaused)
        host.settingsApi.guidedModeEnabled = true
        compare(page.trainingMode, 1)
        verify(!page._isVadPaused)
        compare(page.guidedState, page.gsIdle)
        verify(findChild(page, "guidedPlayBtn").visible)
        compare(findChild(page, "hintLabel").text, "Press to start")
        verify(!audio.isRecording)
    }

    function test_guidedAttempt_data() {
        return [
            { tag: "sung", sings: true },
            { tag: "timed out", sings: false },
        ]
    }

    function test_guidedAttempt(data) {
        host.settingsApi.guidedModeEnabled = true
        host.settingsApi.guidedListenTimeoutMs = 400
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        verify(!audio.isRecording)
        compare(page.guidedState, page.gsIdle)
        const lesson = buttonAudio(findChild(page, "playReferenceBtn"))
        mouseClick(findChild(page, "guidedPlayBtn"))
        tryCompare(page, "guidedState", page.gsPlaying)
        compare(findChild(page, "hintLabel").text, "Listen carefully")
        lesson.fakeSetPlaying(false)
        tryCompare(page, "guidedState", page.gsPending)
        tryVerify(() => calls(audio, "playBeep") === 1)
        compare(findChild(page, "hintLabel").text, "Get ready...")
        audio.beepFinished()
        compare(page.guidedState, page.gsListening)
        verify(audio.isRecording)
        compare(findChild(page, "hintLabel").text, "Listening...")
        if (data.sings) {
            audio.fakeSetVoiceDetected(true)
            wait(600)
            verify(audio.isRecording)
            audio.fakeSetRecording(false)
            tryCompare(page, "guidedState", page.gsIdle)
            verify(page.hasSimilarityScore)
            verify(!page.guidedTimedOut)
        } else {
            tryVerify(() => page.guidedTimedOut, 3000)
            verify(!audio.isRecording)
            compare(calls(audio, "saveWavFile"), 0)
            compare(page.guidedState, page.gsIdle)
            compare(findChild(page, "hintLabel").text, "No speech detected \u2014 press to try again")
        }
    }

    // "Open" with a test file: the running take is discarded while the
    // dialog shows; a file chosen is scored without a history entry and
    // leaves the page paused; a dismissed dialog (or no test folder at all)
    // resumes only a recording that it interrupted.
    function test_testFile_data() {
        return [
            { tag: "cancelled during a recording", folder: true, recording: true, accept: false, file: false,
              resumes: true },
            { tag: "chosen during a recording", folder: true, recording: true, accept: true, file: true,
              resumes: false },
            { tag: "accepted with no file", folder: true, recording: true, accept: true, file: false,
              resumes: false },
            { tag: "cancelled while a before-beep sounds", folder: true, recording: false, accept: false,
              file: false, resumes: false },
            { tag: "no test folder", folder: false, recording: true, accept: false, file: false, resumes: true },
        ]
    }

    function test_testFile(data) {
        host.settingsApi.playSignalBeforeRecording = !data.recording
        host.settingsApi.playSignalAfterRecording = false
        testData.removeAll("data/test")
        if (data.folder)
            verify(testData.writeTake("data/test/probe.wav", 0, 1.0))
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        compare(audio.isRecording, data.recording)
        if (!data.folder)
            ignoreWarning(new RegExp("^Directory does not exist: "))
        const dialog = findChild(page, "testFileDialog")
        verify(dialog)
        if (data.file)
            dialog.selectedFile = "file://" + testData.path("data/test/probe.wav")
        page.openTestFile()
        if (data.folder)
            verify(!audio.isRecording)
        compare(calls(audio, "discardRecording"), data.recording ? 1 : 0)
        compare(calls(audio, "saveWavFile"), 0)
        compare(dialog.visible, data.folder)
        if (data.folder) {
            compare(dialog.currentFolder.toString(), "file://" + testData.path("data/test"))
            if (data.accept) {
                dialog.accept()
            } else {
                dialog.reject()
            }
        }
        compare(page.hasSimilarityScore, data.file)
        compare(page.userFilePath, data.file ? testData.path("data/test/probe.wav") : "")
        compare(store.getAllHistory().length, 0)
        if (data.accept) {
            verify(page._isVadPaused)
            compare(findChild(page, "pauseVadButton").text, "Continue")
        }
        if (data.resumes) {
            tryVerify(() => audio.isRecording, 2000)
        } else {
            wait(300)
            verify(!audio.isRecording)
            compare(calls(audio, "playBeep"), data.recording ? 0 : 1)
        }
    }

    // A platform that asks for the microphone first: the guided attempt
    // waits for the answer, listens when granted and returns to idle when
    // denied.
    function test_permissionAnswer_data() {
        return [
            { tag: "granted", granted: true },
            { tag: "denied", granted: false },
        ]
    }

    function test_permissionAnswer(data) {
        host.settingsApi.guidedModeEnabled = true
        host.settingsApi.playSignalBeforeRecording = false
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        audio.fakePermissionAtOnce = false
        findChild(page, "playReferenceBtn").trigger()
        tryCompare(page, "guidedState", page.gsPlaying)
        buttonAudio(findChild(page, "playReferenceBtn")).fakeSetPlaying(false)
        tryVerify(() => page.pendingStartRecording, 2000)
        compare(page.guidedState, page.gsPending)
        verify(!audio.isRecording)
        if (!data.granted)
            ignoreWarning(new RegExp("Microphone permission denied"))
        // Once granted, the platform answers the next request at once.
        audio.fakePermissionAtOnce = data.granted
        audio.permissionResultReceived(data.granted)
        verify(!page.pendingStartRecording)
        compare(audio.isRecording, data.granted)
        compare(page.guidedState, data.granted ? page.gsListening : page.gsIdle)
    }

    // The record button's take goes with the page when another page covers
    // it: stopped, nothing saved or scored; nothing records on return.
    function test_manualTakeOnCoveredPageIsDiscarded() {
        host.settingsApi.autoStopRecording = false
        const page = openPage()
        const button = findChild(page, "manualRecordBtn")
        verify(button.visible)
        const audio = buttonAudio(button)
        verify(audio)
        button.toggle()
        verify(audio.isRecording)
        host.stack.push(coverComponent, {}, StackView.Immediate)
        tryVerify(() => !page.visible)
        verify(!audio.isRecording)
        compare(calls(audio, "saveWavFile"), 0)
        verify(!page.hasSimilarityScore)
        compare(store.getAllHistory().length, 0)
        host.stack.pop(StackView.Immediate)
        tryVerify(() => page.visible)
        wait(200)
        verify(!audio.isRecording)
        verify(!findChild(page, "trainingAudioApi").isRecording)
    }

    // Leaving the page (as the window's Back does) with a take that could
    // not be saved asks first: staying keeps the take held, "Discard" lets
    // it go and leaves, "Save again" stores it and leaves, or stays with
    // the take still held when the save fails again. A page holding nothing
    // leaves at once.
    function test_leavingWithAHeldTakeAsks_data() {
        return [
            { tag: "nothing held", held: false, answer: "", saves: true, leaves: true, stored: 1 },
            { tag: "stay", held: true, answer: "cancelButton", saves: false, leaves: false, stored: 0 },
            { tag: "discard", held: true, answer: "alternativeButton", saves: false, leaves: true, stored: 0 },
            { tag: "save again", held: true, answer: "confirmButton", saves: true, leaves: true, stored: 1 },
            { tag: "save again, failing again", held: true, answer: "confirmButton", saves: false, leaves: false,
              stored: 0 },
            { tag: "closing the window, nothing held", closing: true, held: false, answer: "", saves: true,
              leaves: true, stored: 1 },
            { tag: "closing the window, stay", closing: true, held: true, answer: "cancelButton", saves: false,
              leaves: false, stored: 0 },
            { tag: "closing the window, save again", closing: true, held: true, answer: "confirmButton",
              saves: true, leaves: true, stored: 1 },
        ]
    }

    function test_leavingWithAHeldTakeAsks(data) {
        host.settingsApi.playSignalBeforeRecording = false
        host.settingsApi.playSignalAfterRecording = false
        host.stack.push(coverComponent, {}, StackView.Immediate)
        const page = openPage()
        tryVerify(() => !host.stack.busy)
        const audio = findChild(page, "trainingAudioApi")
        verify(audio.isRecording)
        if (data.held)
            audio.fakeSavePath = ""
        audio.fakeSetRecording(false)
        compare(page._unsavedTake, data.held)
        if (!data.held)
            tryVerify(() => page.hasSimilarityScore)
        const dialog = findChild(page, "heldTakeDialog")
        verify(dialog)
        // Counted as they come: the audio object goes with the page.
        let saves = 0
        audio.callsChanged.connect(() => {
            if (audio.calls[audio.calls.length - 1].method === "saveWavFile")
                ++saves
        })
        if (data.saves && data.held)
            audio.fakeSavePath = testData.path("data/records/take.wav")

        if (data.closing)
            host.close()
        else
            host.leavePages(1, () => host.stack.pop(StackView.Immediate))
        if (data.held) {
            verify(host.visible, "the window stays until the answer")
            tryVerify(() => dialog.opened)
            compare(host.stack.currentItem, page, "nothing leaves before the answer")
            compare(findChild(dialog, "dialogMessage").text,
                    "The last take could not be saved: no space left on device\n"
                    + "Save it again before leaving, or discard it?")
            const answer = findChild(dialog.footer, data.answer)
            verify(answer.visible)
            mouseClick(answer)
            tryVerify(() => !dialog.visible)
        } else {
            verify(!dialog.visible)
        }
        if (data.closing)
            compare(host.visible, !data.leaves)
        else
            compare(host.stack.currentItem === page, !data.leaves)
        compare(saves, data.answer === "confirmButton" ? 1 : 0)
        compare(store.getAllHistory().length, data.stored)
        if (!data.leaves) {
            verify(page._unsavedTake)
            verify(findChild(page, "saveAgainButton").visible)
            compare(findChild(page, "takeNotice").text, "The take could not be saved: no space left on device")
        }
    }
}
