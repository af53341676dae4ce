pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

// Runs with the audio fake: each button's own AudioApi is a FakeAudioApi.
TestCase {
    id: root

    name: "PlayButton"
    width: 400
    height: 300
    visible: true
    when: windowShown

    readonly property string take: "/tmp/takes/take.wav"

    Component {
        id: buttonComponent

        // Hover follows the platform's default, which is off offscreen.
        PlayButton {
            x: 100
            y: 100
            file: root.take
            hoverEnabled: true
        }
    }

    Component {
        id: themedComponent

        Item {
            property alias button: button
            width: 200
            height: 200
            Material.theme: Material.Light

            PlayButton {
                id: button
                x: 50
                y: 50
                file: root.take
                hoverEnabled: true
            }
        }
    }

    // A button and its fake player (made now, as a first press would).
    function makeButton(properties) {
        const button = createTemporaryObject(buttonComponent, root, properties || {})
        return { button: button, audio: button.player(), glyph: findChild(button, "glyph"), word: findChild(button, "word") }
    }

    function init() {
        mouseMove(root, 1, 1)
    }

    function test_lookFollowsThePlayer_data() {
        return [
            { tag: "glyph only", showLabel: false, idle: "", playing: "" },
            { tag: "with the word", showLabel: true, idle: "Play", playing: "Stop" }
        ]
    }

    function test_lookFollowsThePlayer(data) {
        const b = makeButton({ showLabel: data.showLabel })
        const theme = b.button.Material.theme
        compare(b.glyph.text, Icons.faPlay + " ", "the blank is always there")
        compare(b.word.text, data.idle)
        verify(Qt.colorEqual(b.glyph.color, Theme.primary(theme)))
        verify(Qt.colorEqual(b.word.color, Theme.primary(theme)))
        b.audio.fakeSetPlaying(true)
        compare(b.glyph.text, Icons.faStop + " ")
        compare(b.word.text, data.playing)
        verify(Qt.colorEqual(b.glyph.color, Theme.error(theme)))
        verify(Qt.colorEqual(b.word.color, Theme.error(theme)))
        // The file ends by itself: back to idle without a click.
        b.audio.fakeSetPlaying(false)
        compare(b.glyph.text, Icons.faPlay + " ")
        compare(b.word.text, data.idle)
        verify(Qt.colorEqual(b.glyph.color, Theme.primary(theme)))
    }

    function test_wordRunsPastTheCircle() {
        const b = makeButton({ showLabel: true })
        const wordEnd = b.word.mapToItem(b.button, b.word.width, 0).x
        verify(wordEnd > b.button.width, "the word extends to the right: " + wordEnd)
        fuzzyCompare(b.glyph.mapToItem(b.button, 0, 0).x, b.button.width / 3, 0.01, "a third of the width in")
        compare(b.word.font.pixelSize, b.glyph.font.pixelSize)
        verify(b.word.font.family !== Icons.familySolid, "the word in a text face")
    }

    function test_clickPlaysAndStops() {
        const b = makeButton()
        mouseClick(b.button)
        compare(b.audio.callsOf("play"), [[root.take]])
        verify(b.audio.isPlaying)
        mouseClick(b.button)
        compare(b.audio.callsOf("stopPlayback").length, 1)
        compare(b.audio.callsOf("play").length, 1, "a click while playing only stops")
    }

    // A playback that ends early (the file gone, the output lost) says why
    // beside the button at once; the next press clears it.
    function test_earlyEndIsSaid_data() {
        return [
            { tag: "file gone", fault: 2, message: "The file is no longer there." },
            { tag: "output lost", fault: 1, message: "The sound output was lost, so the playback ended." },
        ]
    }

    function test_earlyEndIsSaid(data) {
        const b = makeButton()
        mouseClick(b.button)
        verify(b.audio.isPlaying)
        b.audio.fakeEndPlayback(data.fault)
        verify(!b.button.playing)
        compare(b.glyph.text, Icons.faPlay + " ")
        compare(b.button.faultMessage, data.message)
        tryVerify(() => b.button.ToolTip.visible)
        mouseClick(b.button)
        verify(b.audio.isPlaying)
        compare(b.button.faultMessage, "")
    }

    function test_emptyFileHidesTheButton() {
        const b = makeButton({ file: "" })
        verify(!b.button.visible)
        mouseClick(root, 125, 125)
        compare(b.audio.calls, [], "nothing to click")
        b.button.file = root.take
        verify(b.button.visible)
    }

    function test_changingTheFileLetsThePlaybackRun() {
        const b = makeButton()
        mouseClick(b.button)
        b.button.file = "/tmp/takes/other.wav"
        verify(b.audio.isPlaying)
        compare(b.audio.callsOf("stopPlayback"), [])
        b.button.file = ""
        verify(!b.button.visible)
        verify(b.audio.isPlaying, "hidden, it still plays to the end")
    }

    function test_hoverGrowsTheGlyph_data() {
        return [
            { tag: "50", size: 50, idle: 25, hovered: 29 },
            { tag: "40", size: 40, idle: 20, hovered: 24 },
            { tag: "32", size: 32, idle: 16, hovered: 20 }
        ]
    }

    function test_hoverGrowsTheGlyph(data) {
        const b = makeButton({ width: data.size })
        compare(b.button.height, data.size)
        compare(b.button.background.width, data.size, "the background fills the button")
        compare(b.button.background.radius, data.size / 2)
        compare(b.glyph.font.pixelSize, data.idle)
        verify(Qt.colorEqual(b.button.background.color, "transparent"))
        mouseMove(b.button)
        verify(Qt.colorEqual(b.button.background.color, Theme.surfaceContainerLow(b.button.Material.theme)))
        verify(b.glyph.font.pixelSize < data.hovered, "grows over 100 ms, not at once")
        tryCompare(b.glyph.font, "pixelSize", data.hovered, 1000)
        mouseMove(root, 1, 1)
        tryCompare(b.glyph.font, "pixelSize", data.idle, 1000)
    }

    function test_twoButtonsPlayApart() {
        const first = makeButton()
        const second = makeButton({ x: 200 })
        mouseClick(first.button)
        mouseClick(second.button)
        verify(first.audio.isPlaying && second.audio.isPlaying)
        mouseClick(first.button)
        verify(!first.audio.isPlaying)
        verify(second.audio.isPlaying)
        compare(first.glyph.text, Icons.faPlay + " ")
        compare(second.glyph.text, Icons.faStop + " ")
    }

    function test_keys_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }, { tag: "enter", key: Qt.Key_Enter } ]
    }

    function test_keys(data) {
        const b = makeButton()
        b.button.forceActiveFocus(Qt.TabFocusReason)
        verify(b.button.activeFocusOnTab)
        keyClick(data.key)
        compare(b.audio.callsOf("play"), [[root.take]])
        verify(findChild(b.button.background, "focusRing").visible, "focus shows as a ring")
    }

    function test_themeSwitchRecolours() {
        const holder = createTemporaryObject(themedComponent, root)
        const button = holder.button
        const audio = button.player()
        const glyph = findChild(button, "glyph")
        mouseMove(button)
        holder.Material.theme = Material.Dark
        verify(Qt.colorEqual(button.background.color, Theme.surfaceContainerLow(Material.Dark)))
        verify(Qt.colorEqual(glyph.color, Theme.primary(Material.Dark)))
        audio.fakeSetPlaying(true)
        verify(Qt.colorEqual(glyph.color, Theme.error(Material.Dark)))
    }

    // A list of many rows must not hold a media player per row.
    function test_playerMadeOnTheFirstPress() {
        const before = fakes.audio.length
        const buttons = []
        for (let i = 0; i < 20; ++i)
            buttons.push(createTemporaryObject(buttonComponent, root, { y: 10 + i }))
        compare(fakes.audio.length, before, "no player before a press")
        verify(buttons.every(button => button.audio === null && !button.playing))
        const button = buttons[19]
        mouseClick(button)
        compare(fakes.audio.length, before + 1)
        verify(button.audio === fakes.lastAudio)
        compare(button.audio.callsOf("play"), [[root.take]])
        mouseClick(button)
        compare(fakes.audio.length, before + 1, "later presses use the same player")
        compare(button.audio.callsOf("stopPlayback").length, 1)
    }
}
