import QtQuick
import QtTest
import by.tarvik.audio 1.0
import by.tarvik.file 1.0
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The cycle object on its own, without a window or a lesson: the page's
// play buttons, visibility and lesson length are plain properties here.
TestCase {
    id: cycleCase

    name: "PracticeCycleObject"

    readonly property int lessonSamples: 8000

    Component {
        id: settingsComponent

        SettingsApi {}
    }

    Component {
        id: wavFilesComponent

        WavFileApi {}
    }

    Component {
        id: filesComponent

        FileApi {}
    }

    Component {
        id: cycleComponent

        PracticeCycle {}
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function makeCycle(guided: bool): var {
        testData.removeAll("settings.ini")
        verify(testData.writeTake("data/records/take.wav", 0, 1.0))
        const settings = createTemporaryObject(settingsComponent, cycleCase)
        settings.guidedModeEnabled = guided
        settings.autoStopRecording = true
        settings.playSignalBeforeRecording = false
        settings.playSignalAfterRecording = false
        settings.guidedListenTimeoutMs = 300
        const cycle = createTemporaryObject(cycleComponent, cycleCase, {
            "settings": settings,
            "wavFiles": createTemporaryObject(wavFilesComponent, cycleCase),
            "files": createTemporaryObject(filesComponent, cycleCase),
            "lessonSampleCount": lessonSamples
        })
        cycle.audio.fakeSavePath = testData.path("data/records/take.wav")
        const scored = createTemporaryObject(spyComponent, cycleCase, { target: cycle, signalName: "takeToScore" })
        const ends = createTemporaryObject(spyComponent, cycleCase, { target: cycle.audio, signalName: "takeEnded" })
        return { "cycle": cycle, "audio": cycle.audio, "scored": scored, "ends": ends, "settings": settings }
    }

    // Starts a guided attempt by the lesson's playback alone.
    function listen(c: var) {
        c.cycle.lessonPlaying = true
        compare(c.cycle.guidedState, c.cycle.gsPlaying)
        c.cycle.lessonPlaying = false
        compare(c.cycle.guidedState, c.cycle.gsPending)
        tryCompare(c.cycle, "guidedState", c.cycle.gsListening)
        verify(c.audio.isRecording)
    }

    // A take the cycle ends for an interruption is let go of: nothing is
    // saved or scored, whatever the audio object reports after it.
    function test_interruptionsLetTheTakeGo_data() {
        return [
            { tag: "the lesson plays", event: "lesson" },
            { tag: "the take plays", event: "take" },
            { tag: "the page is covered", event: "hidden" },
            { tag: "the mode changes", event: "mode" },
        ]
    }

    function test_interruptionsLetTheTakeGo(data) {
        const c = makeCycle(false)
        c.cycle.begin()
        verify(c.audio.isRecording)
        if (data.event === "lesson")
            c.cycle.lessonPlaying = true
        else if (data.event === "take")
            c.cycle.takePlaying = true
        else if (data.event === "hidden")
            c.cycle.shown = false
        else
            c.settings.guidedModeEnabled = true
        verify(!c.audio.isRecording)
        compare(c.ends.count, 1)
        compare(c.ends.signalArguments[0][0], AudioApi.Discarded)
        compare(c.audio.callsOf("saveWavFile").length, 0)
        compare(c.scored.count, 0)
    }

    // A take that ends for any other reason is saved once and handed
    // out to be scored, in automatic and guided mode alike.
    function test_keptTakesAreScored_data() {
        return [
            { tag: "automatic, stopped by itself", guided: false, end: "itself" },
            { tag: "automatic, Pause", guided: false, end: "pause" },
            { tag: "automatic, microphone lost", guided: false, end: "lost" },
            { tag: "guided, stopped by itself", guided: true, end: "itself" },
            { tag: "guided, microphone lost", guided: true, end: "lost" },
        ]
    }

    function test_keptTakesAreScored(data) {
        const c = makeCycle(data.guided)
        if (data.guided)
            listen(c)
        else
            c.cycle.begin()
        verify(c.audio.isRecording)
        if (data.end === "itself")
            c.audio.fakeSetRecording(false)
        else if (data.end === "pause")
            c.cycle.togglePause()
        else
            c.audio.fakeLoseMicrophone()
        compare(c.audio.callsOf("saveWavFile").length, 1)
        // Handed out once the hint has been painted.
        tryCompare(c.scored, "count", 1)
        compare(c.scored.signalArguments[0][0], testData.path("data/records/take.wav"))
        compare(c.scored.signalArguments[0][1], true)
        if (data.guided)
            compare(c.cycle.guidedState, c.cycle.gsIdle)
    }

    // The listen window opens at the lesson's end (after the delay),
    // with the shortest and longest take for the lesson's length; the
    // voice holds it open, and a window without a voice closes with
    // nothing kept.
    function test_guidedListenWindow() {
        const c = makeCycle(true)
        listen(c)
        const starts = c.audio.callsOf("startRecording")
        compare(starts.length, 1, JSON.stringify(starts))
        compare(starts[0], [-1, Math.floor(lessonSamples * c.settings.minimumRecordLengthPercent),
                            c.cycle.wavFiles.takeSampleLimit(lessonSamples)])
        c.audio.fakeSetVoiceDetected(true)
        wait(500)
        verify(c.audio.isRecording)
        c.audio.fakeSetVoiceDetected(false)
        tryVerify(() => c.cycle.guidedTimedOut, 2000)
        verify(!c.audio.isRecording)
        compare(c.cycle.guidedState, c.cycle.gsIdle)
        verify(c.cycle.showStartButton)
        compare(c.ends.count, 1)
        compare(c.ends.signalArguments[0][0], AudioApi.Discarded)
        compare(c.audio.callsOf("saveWavFile").length, 0)
        compare(c.scored.count, 0)
    }
}

