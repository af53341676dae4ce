import QtQuick
import QtQuick.Controls
import by.tarvik.statistics 1.0
import tarvik

// The practice page on a shipped lesson with one earlier result, held in one
// state of the practice cycle (`cycleState`), which the scene drives through
// the page and its fake audio objects as the cycle itself would get there:
//
// automatic mode: "recording" (the meter showing a voice), "processing"
// (a take scored, the next start waiting for the double beep), "paused"
// (a take kept with "Pause"), "playing" (the lesson played back),
// "unsaved" (a take whose save failed, held for "Save again"),
// "leavingUnsaved" (that take held while the singer leaves the page),
// "noMicrophone" (the microphone went away and could not be opened again),
// "noisyRoom" (a take ended at the longest length it may have),
// "outputLost" (the lesson's playback lost its output), "silentTake" (a
// take of silence, not scored), "farTake" (a take over the distance limit),
// "manual" (manual mode, a take scored);
// guided mode: "guidedIdle", "guidedPlaying", "guidedPending" (waiting for
// the before-beep), "guidedListening", "guidedTimedOut", "guidedUnsaved".
Main {
    id: mainWindow

    property string cycleState: "recording"
    property bool settled: false

    readonly property bool guided: cycleState.startsWith("guided")
    readonly property string lessonPath: "data/patterns/2 Singing exercises/1 Scales/"
                                         + "(2 Five-note scale, baritone)  Do, Re, Mi, Fa, Sol, Fa, Mi, Re, Do.wav"
    readonly property string takePath: "data/records/2026-11-21_18-42-07.wav"
    // What the settings were before the scene, put back when it ends.
    property var keptSettings: ({})
    readonly property var sceneSettings: ({
        "guidedModeEnabled": guided,
        "autoStopRecording": cycleState !== "manual",
        "dtwDistanceLimit": cycleState === "farTake" ? 0.001 : 10,
        "playSignalBeforeRecording": cycleState === "guidedPending",
        "playSignalAfterRecording": cycleState === "processing",
        "guidedListenTimeoutMs": 60000
    })

    StatisticsApi {
        id: store
    }

    Component {
        id: practicePage

        TrainingPage {}
    }

    // The fake audio object that plays the lesson: the one asked to play.
    function lessonAudio(): var {
        for (const audio of fakes.audio)
            if (audio.callsOf("play").length > 0)
                return audio
        return null
    }

    function playLesson(page: TrainingPage) {
        fakes.find(page, "playReferenceBtn").trigger()
        lessonAudio().fakeSetPlaying(true)
    }

    function drive(page: TrainingPage) {
        const audio = fakes.find(page, "trainingAudioApi")
        const cycle = fakes.find(page, "practiceCycle") as PracticeCycle
        audio.fakeSavePath = sceneData.path(takePath)
        switch (cycleState) {
        case "recording":
            audio.fakeSetAudioLevel(0.45)
            break
        case "processing":
            audio.fakeSetRecording(false)
            break
        case "paused":
            cycle.togglePause()
            break
        case "playing":
        case "guidedPlaying":
            playLesson(page)
            break
        case "guidedPending":
            page.guidedState = page.gsPending
            cycle.startRecording()
            break
        case "guidedListening":
            page.guidedState = page.gsPending
            cycle.startRecording()
            audio.fakeSetAudioLevel(0.45)
            break
        case "guidedTimedOut":
            page.guidedTimedOut = true
            break
        case "unsaved":
            audio.fakeSavePath = ""
            audio.fakeSetRecording(false)
            break
        case "leavingUnsaved":
            audio.fakeSavePath = ""
            audio.fakeSetRecording(false)
            page.mayLeave(() => {})
            break
        case "guidedUnsaved":
            page.guidedState = page.gsPending
            cycle.startRecording()
            audio.fakeSavePath = ""
            audio.fakeSetRecording(false)
            break
        case "noMicrophone":
            audio.fakeOpenFails = true
            audio.fakeLoseMicrophone()
            break
        case "microphoneStillUnavailable":
            audio.fakeOpenFails = true
            audio.fakeLoseMicrophone()
            cycle.retryMicrophone()
            break
        case "noisyRoom":
            audio.fakeReachLengthLimit()
            break
        case "outputLost":
            playLesson(page)
            // 1: the output was lost (AudioApi.OutputLost).
            lessonAudio().fakeEndPlayback(1)
            break
        case "silentTake":
            sceneData.copyFrom(sceneAppDir + "/data/test/Silence.wav", takePath)
            page.updateUserUMP(sceneData.path(takePath), true)
            break
        case "farTake":
        case "manual":
            page.updateUserUMP(sceneData.path(takePath), true)
            break
        }
    }

    Timer {
        interval: 200
        running: true
        onTriggered: {
            for (const key in mainWindow.sceneSettings) {
                mainWindow.keptSettings[key] = mainWindow.settingsApi[key]
                mainWindow.settingsApi[key] = mainWindow.sceneSettings[key]
            }
            sceneData.removeAll("data")
            sceneData.removeAll("statistics.json")
            sceneData.copyFrom(sceneAppDir + "/" + mainWindow.lessonPath, mainWindow.lessonPath)
            sceneData.copyFrom(sceneAppDir + "/data/test/Scale baritone - near copy, small pitch errors.wav",
                               mainWindow.takePath)
            store.reloadStatistics()
            store.registerResult(sceneData.path(mainWindow.lessonPath), 71.3, 11.6)
            const stack = mainWindow.pageArea as StackView
            const page = stack.push(practicePage, { "referenceFilePath": sceneData.path(mainWindow.lessonPath) },
                                    StackView.Immediate) as TrainingPage
            mainWindow.drive(page)
            settleTimer.start()
        }
    }

    // The meter has filled, the score columns' pulse has ended.
    Timer {
        id: settleTimer

        interval: 1500
        onTriggered: mainWindow.settled = true
    }

    Component.onDestruction: {
        for (const key in mainWindow.keptSettings)
            mainWindow.settingsApi[key] = mainWindow.keptSettings[key]
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        store.reloadStatistics()
    }
}
