pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

// Runs with the audio fake: each control's own AudioApi is a FakeAudioApi.
TestCase {
    id: root

    name: "PlayRoundButton"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property string lesson: "/tmp/lessons/lesson.wav"

    Component {
        id: controlComponent

        PlayRoundButton {
            x: 100
            y: 50
            width: 120
            filePath: root.lesson
            text: "Lesson"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function makeControl(properties) {
        const control = createTemporaryObject(controlComponent, root, properties || {})
        const audio = fakes.lastAudio
        return {
            control: control,
            audio: audio,
            button: findChild(control, "button"),
            caption: findChild(control, "caption"),
            pulse: findChild(control, "pulse"),
            layer: findChild(control, "stateLayer"),
            clicks: createTemporaryObject(spyComponent, root, { target: control, signalName: "clicked" })
        }
    }

    function init() {
        AppScale.fontScale = 1.0
        mouseMove(root, 1, 1)
    }

    function test_lookFollowsTheHeldState() {
        const c = makeControl({ icon: Icons.faMicrophone })
        const theme = c.button.Material.theme
        compare(c.button.text, Icons.faMicrophone)
        verify(Qt.colorEqual(c.button.background.color, Theme.primaryContainer(theme)))
        verify(Qt.colorEqual(c.button.Material.foreground, Theme.onPrimaryContainer(theme)))
        c.audio.fakeSetPlaying(true)
        verify(c.control.isPlaying, "true at once")
        compare(c.button.text, Icons.faStop)
        verify(Qt.colorEqual(c.button.background.color, Theme.errorContainer(theme)))
        verify(Qt.colorEqual(c.button.Material.foreground, Theme.onErrorContainer(theme)))
    }

    function test_stopIsHeldFor100ms() {
        const c = makeControl()
        c.audio.fakeSetPlaying(true)
        const started = Date.now()
        c.audio.fakeSetPlaying(false)
        verify(c.control.isPlaying, "still playing right after the stop")
        compare(c.button.text, Icons.faStop)
        tryCompare(c.control, "isPlaying", false, 5000)
        verify(Date.now() - started >= 95, "held for " + (Date.now() - started) + " ms")
        compare(c.button.text, Icons.faPlay)
    }

    // The restart must come within the 100 ms hold: a loaded machine may
    // sleep longer than asked, so a try whose restart came too late proves
    // nothing and is made again.
    function test_restartWithinTheHoldNeverShowsStopped() {
        let tried = 0
        for (; tried < 10; ++tried) {
            const c = makeControl()
            const changes = createTemporaryObject(spyComponent, root, { target: c.control, signalName: "isPlayingChanged" })
            c.audio.fakeSetPlaying(true)
            tryVerify(() => c.pulse.scale > 1.0, 2000, "pulsing")
            const stopped = Date.now()
            c.audio.fakeSetPlaying(false)
            wait(20)
            const restartedAfter = Date.now() - stopped
            c.audio.fakeSetPlaying(true)
            if (restartedAfter >= 90)
                continue
            compare(changes.count, 1, "no false in between")
            verify(c.control.isPlaying)
            const scale = c.pulse.scale
            verify(scale > 1.0, "the pulse was not reset")
            tryVerify(() => c.pulse.scale !== scale, 2000, "the pulse ran on")
            compare(changes.count, 1, "still no false")
            return
        }
        fail("no restart came within the hold in " + tried + " tries")
    }

    function test_clickInTheHoldStartsAgain() {
        const c = makeControl()
        mouseClick(c.button)
        compare(c.audio.callsOf("play"), [[root.lesson]])
        c.audio.fakeSetPlaying(false)
        compare(c.button.text, Icons.faStop, "the end of the file is still held")
        mouseClick(c.button)
        compare(c.audio.callsOf("play").length, 2, "the player had stopped, so the click plays")
        compare(c.audio.callsOf("stopPlayback").length, 0)
        compare(c.clicks.count, 2)
    }

    function test_triggerIgnoresVisibilityAndEnabled_data() {
        return [
            { tag: "hidden", properties: { visible: false } },
            { tag: "disabled", properties: { enabled: false } },
            { tag: "hidden and disabled", properties: { visible: false, enabled: false } }
        ]
    }

    function test_triggerIgnoresVisibilityAndEnabled(data) {
        const c = makeControl(data.properties)
        c.control.trigger()
        compare(c.audio.callsOf("play"), [[root.lesson]])
        compare(c.clicks.count, 1)
        c.control.trigger()
        compare(c.audio.callsOf("stopPlayback").length, 1)
        compare(c.clicks.count, 2)
    }

    function test_disabledButtonIgnoresClicks() {
        const c = makeControl({ enabled: false })
        verify(!c.button.enabled)
        verify(c.caption.enabled, "the caption is not disabled with the button")
        mouseClick(c.button)
        compare(c.clicks.count, 0)
        compare(c.audio.calls, [])
    }

    function test_withoutAFile() {
        const c = makeControl({ filePath: "" })
        verify(!c.button.enabled, "nothing to play, nothing to click")
        verify(c.caption.visible)
        compare(c.caption.text, "Lesson")
        c.control.trigger()
        compare(c.clicks.count, 1, "trigger still announces itself")
        compare(c.audio.calls, [])
        c.control.filePath = root.lesson
        verify(c.button.enabled)
    }

    function test_pulseSnapsBackWhenStopped() {
        const c = makeControl()
        compare(c.pulse.scale, 1.0)
        compare(c.pulse.opacity, 0)
        c.audio.fakeSetPlaying(true)
        tryVerify(() => c.pulse.scale > 1.0 && c.pulse.scale < 1.6 && c.pulse.opacity > 0 && c.pulse.opacity < 0.6,
                  2000, "mid-pulse")
        c.audio.fakeSetPlaying(false)
        tryCompare(c.control, "isPlaying", false, 5000)
        compare(c.pulse.scale, 1.0)
        compare(c.pulse.opacity, 0)
        compare(c.pulse.width, c.button.width)
    }

    function test_compactSizes_data() {
        return [
            { tag: "normal", compact: false, side: 52, glyph: 16, caption: 14 },
            { tag: "compact", compact: true, side: 44, glyph: 14, caption: 12 }
        ]
    }

    function test_compactSizes(data) {
        const c = makeControl({ compact: !data.compact })
        c.control.compact = data.compact
        tryCompare(c.button, "width", data.side, 5000)
        compare(c.button.height, data.side)
        tryCompare(c.button.background, "width", data.side, 5000)
        compare(c.button.font.pixelSize, data.glyph)
        compare(c.caption.font.pixelSize, data.caption)
    }

    // A caption with its own line break takes one line where the whole of
    // it fits, and breaks where it says where it does not.
    function test_captionOnOneLineWhereItFits_data() {
        return [
            { tag: "wide", width: 200, text: "Listen to\nYours", shown: "Listen to Yours", lines: 1 },
            { tag: "narrow", width: 70, text: "Listen to\nYours", shown: "Listen to\nYours", lines: 2 },
            { tag: "no break of its own", width: 200, text: "Lesson", shown: "Lesson", lines: 1 }
        ]
    }

    function test_captionOnOneLineWhereItFits(data) {
        const c = makeControl({ width: data.width, text: data.text })
        compare(c.caption.text, data.shown)
        compare(c.caption.lineCount, data.lines)
        verify(!c.caption.truncated)
        compare(c.button.Accessible.name, data.text, "the name is the caption as given")
    }

    function test_longCaptionShowsTwoLines() {
        const c = makeControl({ width: 80, text: "A caption of many words that cannot fit on two short lines at all" })
        compare(c.caption.lineCount, 2)
        verify(c.caption.truncated, "the second line is elided")
        verify(c.caption.height < 3 * c.caption.font.pixelSize * 1.5)
    }

    function test_hoverLayerOnlyWhileIdle() {
        const c = makeControl()
        mouseMove(c.button)
        // Fading: not on at once, on after a while.
        verify(c.layer.opacity < 0.08, "not snapped on: " + c.layer.opacity)
        tryCompare(c.layer, "opacity", 0.08, 5000)
        c.audio.fakeSetPlaying(true)
        tryCompare(c.layer, "opacity", 0, 5000)
        c.audio.fakeSetPlaying(false)
        tryCompare(c.layer, "opacity", 0.08, 5000)
    }

    function test_keys_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return } ]
    }

    function test_keys(data) {
        const c = makeControl()
        c.button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(c.audio.callsOf("play"), [[root.lesson]])
        compare(c.clicks.count, 1)
    }
}
