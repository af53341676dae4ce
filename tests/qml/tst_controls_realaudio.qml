pragma ComponentBehavior: Bound

import QtQuick
import QtTest
import tarvik

// The audio controls on the real by.tarvik.audio: they load, react to a
// click and go away mid-take without trouble, with a sound server (as the
// full test script runs them) or without one (a microphone that cannot open).
TestCase {
    id: root

    name: "ControlsRealAudio"
    width: 500
    height: 300
    visible: true
    when: windowShown

    Component {
        id: controlsComponent

        Row {
            property alias play: play
            property alias roundPlay: roundPlay
            property alias record: record

            spacing: 20

            PlayButton {
                id: play
                file: "data/patterns/smoke/lesson.wav"
            }

            PlayRoundButton {
                id: roundPlay
                width: 100
                filePath: "data/patterns/smoke/lesson.wav"
                text: "Lesson"
            }

            RecordRoundButton {
                id: record
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    // The real object, not the fake: no fake* members.
    function audioOf(control) {
        for (let i = 0; i < control.data.length; ++i) {
            const child = control.data[i]
            if (child.isPlaying !== undefined && child.saveWavFile !== undefined)
                return child
        }
        return null
    }

    function test_controlsOnTheRealAudioObject() {
        verify(testData.writeLesson("data/patterns/smoke/lesson.wav"))
        const row = createTemporaryObject(controlsComponent, root)
        const audio = audioOf(row.record)
        verify(audio !== null)
        compare(audio.fakeSetRecording, undefined, "the real AudioApi")
        verify(!row.play.playing)
        verify(!row.roundPlay.isPlaying)
        verify(!row.record.isRecording)

        const finished = createTemporaryObject(spyComponent, root, { target: row.record, signalName: "recordingFinished" })
        const clicks = createTemporaryObject(spyComponent, root, { target: row.record, signalName: "clicked" })
        mouseClick(findChild(row.record, "clickArea"))
        compare(clicks.count, 1)
        if (row.record.isRecording) {
            wait(300)
            mouseClick(findChild(row.record, "clickArea"))
            verify(!row.record.isRecording)
            compare(finished.count, 1)
            const path = finished.signalArguments[0][0]
            verify(path.endsWith(".wav") && path.indexOf("/data/records/") > 0, "saved among the takes: " + path)
            compare(row.record.filePath, path)
        } else {
            verify(testLog.lastLineWith("Failed to open microphone for recording") !== "")
            compare(finished.count, 0, "nothing to announce without a microphone")
            compare(row.record.filePath, "")
        }

        // Playback through the real player; whether a sink plays it depends
        // on the machine, so only that nothing breaks.
        mouseClick(row.play)
        row.roundPlay.trigger()
        wait(200)
        mouseClick(findChild(row.record, "clickArea"))
        const announced = finished.count
        row.destroy()
        wait(100)
        compare(finished.count, announced, "a take cut short by destruction is not announced")
    }
}
