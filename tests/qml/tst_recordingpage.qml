import QtQuick
import QtQuick.Controls
import QtTest
import tarvik

// The free recording page with the audio fake.
TestCase {
    id: root

    name: "RecordingPage"
    when: windowShown

    readonly property string savedTake: testData.path("data/records/2026-01-01_10-00-00.wav")

    Component {
        id: hostComponent

        PageHost {}
    }

    function openPage(width) {
        const host = createTemporaryObject(hostComponent, root, { width: width || 640 })
        host.settingsApi.language = "en"
        const page = host.stack.push("qrc:/qt/qml/tarvik/ui/pages/RecordingPage.qml")
        verify(page)
        page.audioApi.fakeSavePath = root.savedTake
        waitForRendering(host.contentItem)
        return { host: host, page: page, audio: page.audioApi }
    }

    function shown(page, name) {
        return findChild(page, name).visible
    }

    function cleanup() {
        AppScale.viewWidth = AppScale.designWidth
    }

    function autoStopLines() {
        return testLog.lines().filter(line => line.indexOf("Auto-stop") >= 0).length
    }

    function test_manualStopSavesOnce() {
        const autoStops = autoStopLines()
        const opened = openPage()
        const page = opened.page
        verify(shown(page, "recordButton"))
        verify(!shown(page, "volumeIndicator") && !shown(page, "playButton") && !shown(page, "openButton"))
        mouseClick(findChild(page, "recordButton"))
        compare(opened.audio.callsOf("startRecording"), [[-1, -1, -1]])
        compare(findChild(page, "recordGlyph").text, Icons.faMicrophoneLines)
        verify(Qt.colorEqual(findChild(page, "recordGlyph").color, Theme.error(page.Material.theme)))
        verify(shown(page, "volumeIndicator"))
        opened.audio.fakeSetAudioLevel(0.4)
        compare(findChild(page, "volumeIndicator").value, 0.4)
        mouseClick(findChild(page, "recordButton"))
        compare(opened.audio.callsOf("stopRecording"), [[false]])
        compare(opened.audio.callsOf("saveWavFile"), [[""]], "saved once, named by the time")
        compare(page.lastRecordedFile, root.savedTake)
        verify(shown(page, "playButton") && shown(page, "openButton"))
        verify(!shown(page, "volumeIndicator"))
        compare(autoStopLines(), autoStops, "a manual stop is no automatic one")
    }

    function test_automaticStopSavesOnce() {
        const opened = openPage()
        mouseClick(findChild(opened.page, "recordButton"))
        opened.audio.fakeSetRecording(false)
        compare(opened.audio.callsOf("saveWavFile").length, 1)
        compare(opened.page.lastRecordedFile, root.savedTake)
        verify(testLog.lastLineWith("Auto-stop: Recording finished automatically: " + root.savedTake) !== "")
        verify(shown(opened.page, "openButton"))
        // A new take forgets the last one at once.
        mouseClick(findChild(opened.page, "recordButton"))
        compare(opened.page.lastRecordedFile, "")
        verify(!shown(opened.page, "playButton") && !shown(opened.page, "openButton"))
        compare(opened.audio.callsOf("saveWavFile").length, 1)
    }

    function test_failures() {
        const opened = openPage()
        opened.audio.fakeSavePath = ""
        mouseClick(findChild(opened.page, "recordButton"))
        mouseClick(findChild(opened.page, "recordButton"))
        verify(!shown(opened.page, "playButton") && !shown(opened.page, "openButton"), "a failed save shows no take")
        opened.audio.fakeOpenFails = true
        mouseClick(findChild(opened.page, "recordButton"))
        verify(!opened.audio.isRecording)
        compare(findChild(opened.page, "recordGlyph").text, Icons.faMicrophone)
        verify(!shown(opened.page, "volumeIndicator"))
    }

    function test_permissionAnswers() {
        const opened = openPage()
        opened.audio.fakePermissionAtOnce = false
        mouseClick(findChild(opened.page, "recordButton"))
        compare(opened.audio.callsOf("startRecording").length, 0, "waits for the answer")
        opened.audio.permissionResultReceived(false)
        verify(testLog.lastLineWith("Microphone permission denied") !== "")
        compare(opened.audio.callsOf("startRecording").length, 0)
        opened.audio.permissionResultReceived(true)
        verify(opened.audio.isRecording)
    }

    function test_playsAndOpensTheTake() {
        const opened = openPage()
        mouseClick(findChild(opened.page, "recordButton"))
        mouseClick(findChild(opened.page, "recordButton"))
        const play = findChild(opened.page, "playButton")
        compare(play.file, root.savedTake)
        waitForRendering(opened.host.contentItem)
        // The glyph and its word, which runs on past the circle, stand
        // together under the microphone.
        const record = findChild(opened.page, "recordButton")
        const middle = record.mapToItem(opened.page, record.width / 2, 0).x
        const word = findChild(play, "word")
        const left = findChild(play, "glyph").mapToItem(opened.page, 0, 0).x
        const right = word.mapToItem(opened.page, word.width, 0).x
        verify(Math.abs((left + right) / 2 - middle) <= 1, `${left}..${right} about ${middle}`)
        mouseClick(play)
        compare(fakes.lastAudio.callsOf("play"), [[root.savedTake]])
        compare(findChild(play, "word").text, "Stop")
        mouseClick(findChild(opened.page, "openButton"))
        const analysis = opened.host.stack.currentItem
        verify(analysis !== opened.page)
        compare(analysis.userFilePath, root.savedTake)
        compare(analysis.referenceFilePath, "", "a free take has no lesson")
    }

    function test_sizes_data() {
        return [
            { tag: "compact", viewWidth: 399, side: 84, spacing: 8 },
            { tag: "wide", viewWidth: 640, side: 100, spacing: 12 }
        ]
    }

    function test_sizes(data) {
        const opened = openPage()
        AppScale.viewWidth = data.viewWidth
        const button = findChild(opened.page, "recordButton")
        compare(button.width, data.side)
        compare(findChild(opened.page, "volumeIndicator").width, data.side)
        compare(button.parent.spacing, data.spacing)
        verify(button.parent.width <= 280)
        compare(findChild(opened.page, "recordGlyph").font.pixelSize, data.side / 2)
        mouseMove(button)
        compare(findChild(opened.page, "recordGlyph").font.pixelSize, data.side / 2 + 5, "at once")
    }
}
