pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

// Runs with the audio fake: each control's own AudioApi is a FakeAudioApi.
TestCase {
    id: root

    name: "RecordRoundButton"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property string savedTake: "/tmp/records/2026-01-01_10-00-00.wav"

    Component {
        id: controlComponent

        RecordRoundButton {
            x: 100
            y: 50
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function makeControl(properties) {
        const control = createTemporaryObject(controlComponent, root, properties || {})
        const audio = fakes.lastAudio
        audio.fakeSavePath = root.savedTake
        return {
            control: control,
            audio: audio,
            area: findChild(control, "buttonArea"),
            clickArea: findChild(control, "clickArea"),
            inner: findChild(control, "innerCircle"),
            pulse: findChild(control, "pulse"),
            glyph: findChild(control, "glyph"),
            caption: findChild(control, "caption"),
            clicks: createTemporaryObject(spyComponent, root, { target: control, signalName: "clicked" }),
            finished: createTemporaryObject(spyComponent, root, { target: control, signalName: "recordingFinished" })
        }
    }

    function logLinesWith(text) {
        return testLog.lines().filter(line => line.indexOf(text) >= 0)
    }

    function init() {
        mouseMove(root, 1, 1)
    }

    function test_clickStartsAndStops() {
        const c = makeControl()
        compare(c.caption.text, "Record")
        compare(c.glyph.text, Icons.faMicrophone)
        mouseClick(c.clickArea)
        compare(c.audio.callsOf("requestAudioPermission").length, 1)
        compare(c.audio.callsOf("startRecording"), [[-1, -1, -1]], "no duration limit, no minimum or longest length")
        verify(c.control.isRecording)
        compare(c.caption.text, "Recording")
        compare(c.glyph.text, Icons.faStop)
        compare(c.clicks.count, 1)
        const before = logLinesWith("Recording finished: ").length
        mouseClick(c.clickArea)
        compare(c.audio.callsOf("stopRecording"), [[false]], "a stop by the user")
        compare(c.audio.callsOf("saveWavFile"), [[""]], "saved once, named after the time")
        compare(c.finished.count, 1)
        compare(c.finished.signalArguments[0][0], root.savedTake)
        compare(c.control.filePath, root.savedTake)
        compare(c.clicks.count, 2)
        verify(!c.control.isRecording)
        const lines = logLinesWith("Recording finished: ")
        compare(lines.length, before + 1)
        verify(lines[lines.length - 1].indexOf("Recording finished: " + root.savedTake) > 0)
        verify(lines[lines.length - 1].indexOf("Auto-stop") < 0)
    }

    function test_autoStopSavesOnce() {
        const c = makeControl()
        mouseClick(c.clickArea)
        const before = logLinesWith("Recording finished: ").length
        c.audio.fakeSetRecording(false)
        compare(c.audio.callsOf("saveWavFile"), [[""]])
        compare(c.finished.count, 1)
        compare(c.finished.signalArguments[0][0], root.savedTake)
        compare(c.control.filePath, root.savedTake)
        compare(c.clicks.count, 1, "no click of its own")
        compare(logLinesWith("Recording finished: ").length, before, "only the auto-stop line")
        verify(testLog.lastLineWith("Auto-stop: Recording finished automatically: ").indexOf(root.savedTake) > 0)
        // A stray change signal after the take saves nothing more.
        c.audio.isRecordingChanged()
        compare(c.audio.callsOf("saveWavFile").length, 1)
        compare(c.finished.count, 1)
    }

    function test_eachTakeSavedOnce() {
        const c = makeControl()
        for (let take = 1; take <= 3; ++take) {
            mouseClick(c.clickArea)
            if (take === 2)
                c.audio.fakeSetRecording(false)
            else
                mouseClick(c.clickArea)
            compare(c.audio.callsOf("saveWavFile").length, take)
            compare(c.finished.count, take)
        }
        compare(c.clicks.count, 5)
    }

    function test_startingClickEmptiesThePath() {
        const c = makeControl()
        mouseClick(c.clickArea)
        mouseClick(c.clickArea)
        compare(c.control.filePath, root.savedTake)
        const changes = createTemporaryObject(spyComponent, root, { target: c.control, signalName: "filePathChanged" })
        c.audio.fakeOpenFails = true
        mouseClick(c.clickArea)
        compare(changes.count, 1)
        compare(c.control.filePath, "", "emptied before the recording runs")
    }

    function test_failedSaveAnnouncesAnEmptyPath() {
        const c = makeControl()
        c.audio.fakeSavePath = ""
        mouseClick(c.clickArea)
        mouseClick(c.clickArea)
        compare(c.finished.count, 1)
        compare(c.finished.signalArguments[0][0], "")
        compare(c.control.filePath, "")
    }

    function test_microphoneThatCannotOpen() {
        const c = makeControl()
        c.audio.fakeOpenFails = true
        mouseClick(c.clickArea)
        compare(c.audio.callsOf("startRecording").length, 1)
        verify(!c.control.isRecording)
        compare(c.clicks.count, 1)
        compare(c.finished.count, 0)
        compare(c.glyph.text, Icons.faMicrophone, "still idle")
        const status = findChild(c.control, "status")
        compare(status.text, "No microphone is available. Check that one is connected, then press to try again.")
        verify(status.visible)
        mouseClick(c.clickArea)
        compare(c.audio.callsOf("startRecording").length, 2, "the next click tries again")
        compare(status.text, "The microphone still cannot be opened. If the sound system was restarted, close Solvane and open it again.")
        compare(c.audio.callsOf("stopRecording").length, 0)
        compare(c.audio.callsOf("saveWavFile").length, 0)
        c.audio.fakeOpenFails = false
        mouseClick(c.clickArea)
        verify(c.control.isRecording)
        verify(!status.visible)
    }

    function test_innerCircleShrinksWithAnOvershoot() {
        const c = makeControl()
        compare(c.inner.width, 76)
        mouseClick(c.clickArea)
        let smallest = 76
        for (let i = 0; i < 30; ++i) {
            smallest = Math.min(smallest, c.inner.width)
            compare(c.pulse.width, c.inner.width, "the pulse ring follows the circle")
            wait(10)
        }
        tryCompare(c.inner, "width", 68, 1000)
        verify(smallest < 68, "overshoots below 68: " + smallest)
        compare(c.inner.height, 68)
        mouseClick(c.clickArea)
        tryCompare(c.inner, "width", 76, 1000)
    }

    function test_pulseWhileRecording() {
        const c = makeControl()
        mouseClick(c.clickArea)
        wait(300)
        verify(c.pulse.scale > 1.0 && c.pulse.opacity > 0, "pulsing: " + c.pulse.scale + ", " + c.pulse.opacity)
        c.audio.fakeSetRecording(false)
        compare(c.pulse.scale, 1.0)
        compare(c.pulse.opacity, 0)
    }

    function test_outsideTheInnerCircleDoesNothing() {
        const c = makeControl()
        // Inside the outer ring's square, outside the inner circle's square.
        mouseClick(c.area, 2, 42)
        mouseClick(c.area, 42, 2)
        compare(c.audio.calls, [])
        compare(c.clicks.count, 0)
    }

    Component {
        id: pageComponent

        Item {
            property alias button: pageButton

            RecordRoundButton {
                id: pageButton
            }
        }
    }

    Component {
        id: stackComponent

        StackView {
            width: 400
            height: 300
        }
    }

    // Only the user's stop or the automatic stop keeps a take: leaving the
    // screen mid-take (a page pushed over it, Back, the button hidden) ends
    // the capture and announces nothing.
    function test_leavingMidTakeKeepsNothing_data() {
        return [ { tag: "button hidden", leave: "hide" }, { tag: "navigation pushes a page", leave: "push" },
                 { tag: "Back pops the page", leave: "pop" } ]
    }

    function test_leavingMidTakeKeepsNothing(data) {
        const stack = createTemporaryObject(stackComponent, root)
        stack.push(pageComponent, {}, StackView.Immediate)
        stack.push(pageComponent, {}, StackView.Immediate)
        const control = stack.currentItem.button
        const audio = fakes.lastAudio
        audio.fakeSavePath = root.savedTake
        const seen = []
        audio.callsChanged.connect(() => {
            const calls = audio.calls
            seen.push(calls[calls.length - 1].method)
        })
        let announced = 0
        control.recordingFinished.connect(() => ++announced)
        mouseClick(findChild(control, "clickArea"))
        verify(control.isRecording)
        if (data.leave === "hide")
            control.visible = false
        else if (data.leave === "push")
            stack.push(pageComponent)
        else
            stack.pop()
        tryVerify(() => seen.indexOf("discardRecording") >= 0, 2000, "the capture stops: " + seen)
        wait(50)
        compare(seen.indexOf("saveWavFile"), -1, "nothing saved")
        compare(announced, 0, "nothing announced")
        if (data.leave === "hide") {
            control.visible = true
            control.visible = false
            compare(audio.callsOf("discardRecording").length, 1, "hiding an idle button stops nothing")
        }
    }

    // A failed save is said beneath the button with its cause; "Save again"
    // retries with the kept take and announces the path once it works. The
    // next take clears the message.
    function test_failedSaveCanBeTriedAgain() {
        const c = makeControl()
        const status = findChild(c.control, "status")
        const again = findChild(c.control, "saveAgainButton")
        verify(!status.visible && !again.visible)
        c.audio.fakeSavePath = ""
        c.audio.fakeSaveError = "no space left on device"
        mouseClick(c.clickArea)
        mouseClick(c.clickArea)
        compare(c.finished.count, 1)
        compare(c.finished.signalArguments[0][0], "")
        verify(status.visible)
        compare(status.text, "The take could not be saved: no space left on device")
        verify(again.visible)
        compare(again.text, "Save again")

        // Still failing: the message stays and nothing is announced as saved.
        mouseClick(again)
        compare(c.audio.callsOf("saveWavFile").length, 2)
        compare(c.finished.signalArguments[1][0], "")
        verify(again.visible)

        // Space is back: the keyboard reaches the button and the retry works.
        c.audio.fakeSavePath = root.savedTake
        for (let i = 0; i < 4 && !again.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(again.activeFocus, "Save again takes the keyboard focus")
        keyClick(Qt.Key_Space)
        compare(c.audio.callsOf("saveWavFile").length, 3)
        compare(c.finished.count, 3)
        compare(c.finished.signalArguments[2][0], root.savedTake)
        compare(c.control.filePath, root.savedTake)
        verify(!status.visible && !again.visible)
        c.control.saveAgain()
        compare(c.audio.callsOf("saveWavFile").length, 3, "nothing to save again after a success")

        // A failure, then the next take: the message goes with the kept audio.
        c.audio.fakeSavePath = ""
        mouseClick(c.clickArea)
        mouseClick(c.clickArea)
        verify(again.visible)
        // "Save again" has just been shown: until the column is laid out
        // again, the places of its items are stale and the click meant for
        // the round button went to "Save again" on a busy machine (a person
        // cannot click before the next frame).
        waitForItemPolished(c.control)
        mouseClick(c.clickArea)
        verify(!status.visible && !again.visible)
        compare(c.audio.callsOf("startRecording").length, 3)
    }

    // The microphone goes away mid-take: the take ends, what was captured is
    // saved and announced once, and the user is told.
    function test_microphoneLostMidTake() {
        const c = makeControl()
        const status = findChild(c.control, "status")
        mouseClick(c.clickArea)
        c.audio.fakeLoseMicrophone()
        verify(!c.control.isRecording)
        compare(c.audio.callsOf("saveWavFile"), [[""]])
        compare(c.finished.count, 1)
        compare(c.finished.signalArguments[0][0], root.savedTake)
        verify(c.control.microphoneLost)
        verify(status.visible)
        compare(status.text, "The microphone was lost. What was recorded until then has been saved.")
        verify(testLog.lastLineWith("Microphone lost: Recording finished with what was captured: ").indexOf(root.savedTake) > 0)
        mouseClick(c.clickArea)
        verify(!status.visible, "the next take clears it")
    }

    function test_destroyingMidTakeKeepsNothing() {
        const c = makeControl()
        const seen = []
        const audio = c.audio
        audio.callsChanged.connect(() => {
            const calls = audio.calls
            seen.push(calls[calls.length - 1].method)
        })
        let announced = 0
        c.control.recordingFinished.connect(() => ++announced)
        mouseClick(c.clickArea)
        c.control.destroy()
        tryVerify(() => fakes.audio.indexOf(audio) < 0, 1000, "the control and its audio object are gone")
        verify(seen.indexOf("discardRecording") >= 0, "the capture was stopped: " + seen)
        compare(seen.indexOf("saveWavFile"), -1, "nothing saved")
        compare(announced, 0)
    }

    function test_keys_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }, { tag: "enter", key: Qt.Key_Enter } ]
    }

    function test_keys(data) {
        const c = makeControl()
        verify(c.area.activeFocusOnTab)
        c.area.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        verify(c.control.isRecording)
        keyClick(data.key)
        compare(c.finished.count, 1)
    }

    function test_levelAndStateAreOffered() {
        const c = makeControl()
        mouseClick(c.clickArea)
        c.audio.fakeSetAudioLevel(0.4)
        compare(c.control.audioLevel, 0.4)
    }
}
