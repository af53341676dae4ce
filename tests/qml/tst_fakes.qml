pragma ComponentBehavior: Bound

import QtQuick
import QtTest
import by.tarvik.audio

// Runs with the audio fake chosen: "AudioApi" is FakeAudioApi here.
TestCase {
    id: root

    name: "Fakes"

    Component {
        id: ownerComponent

        // Stands for a control that creates its own audio object.
        Item {
            property alias audio: audio
            AudioApi {
                id: audio
            }
        }
    }

    function test_audioApiIsTheFake() {
        const owner = createTemporaryObject(ownerComponent, root)
        const audio = owner.audio
        compare(fakes.lastAudio, audio, "the registry lists fakes created inside components")
        verify(fakes.audio.indexOf(audio) >= 0)
        verify(audio.requestAudioPermission())
        audio.startRecording()
        verify(audio.isRecording)
        audio.startRecording(5, 800)
        compare(audio.callsOf("startRecording"), [[-1, -1, -1], [5, 800, -1]], "defaults as the real slots have them")
    }

    function test_testDrivesWhatADeviceWould() {
        const audio = createTemporaryObject(ownerComponent, root).audio
        const stopped = createTemporaryObject(spyComponent, root, { target: audio, signalName: "isRecordingChanged" })
        audio.startRecording()
        audio.fakeSetVoiceDetected(true)
        verify(audio.isVoiceDetected)
        audio.fakeSetAudioLevel(0.4)
        compare(audio.audioLevel, 0.4)
        audio.fakeSetRecording(false)
        compare(stopped.count, 2)
        audio.fakeSavePath = "/tmp/take.wav"
        compare(audio.saveWavFile(), "/tmp/take.wav")
        audio.fakeSetVadSeries("A", [{ x: 0, y: 1.5 }, { x: 1, y: 2 }])
        const series = audio.getVadA()
        compare(series.length, 2)
        compare(series[1].y, 2)
        compare(audio.getVadCorrV(), [])
    }

    function test_playbackAndBeeps() {
        const audio = createTemporaryObject(ownerComponent, root).audio
        audio.play("data/records/take.wav")
        verify(audio.isPlaying)
        audio.stopPlayback()
        verify(!audio.isPlaying)
        audio.playBeep()
        audio.playDoubleBeep(660)
        compare(audio.callsOf("playBeep"), [[440, 100, 0.5]])
        compare(audio.callsOf("playDoubleBeep"), [[660, 60, 440, 120, 0.5]])
        const finished = createTemporaryObject(spyComponent, root, { target: audio, signalName: "beepFinished" })
        audio.beepFinished()
        compare(finished.count, 1, "a test emits the device's signals itself")
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }
}
