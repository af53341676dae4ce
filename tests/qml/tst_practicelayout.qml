import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

// The practice page's sizes at its breakpoints and the middle of its control
// row in every state of the practice cycle: what the play slot holds, and
// the hint line's text and colour.
TestCase {
    id: root
    name: "PracticeLayout"
    when: windowShown

    readonly property string lessonPath: "data/patterns/songs/(Rising line) 4 - Do, Re, Mi, Fa.wav"

    Component {
        id: windowComponent

        AppWindow {
            property alias stack: stackView

            width: 700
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

    property var host: null

    function init() {
        makeHost(700, 900)
    }

    function makeHost(width, height) {
        if (host)
            host.destroy()
        testData.removeAll("settings.ini")
        verify(testData.writeLesson(lessonPath))
        host = createTemporaryObject(windowComponent, root, { "width": width, "height": height })
        verify(host)
        const s = host.settingsApi
        s.language = "en"
        s.guidedModeEnabled = false
        s.autoStopRecording = true
        s.playSignalBeforeRecording = false
        s.playSignalAfterRecording = false
    }

    function openPage() {
        const page = host.stack.push(pageComponent, { "referenceFilePath": testData.path(lessonPath) },
                                     StackView.Immediate)
        verify(page)
        return page
    }

    function buttonAudio(button) {
        for (let i = 0; i < button.data.length; ++i)
            if (button.data[i].fakeSetPlaying !== undefined)
                return button.data[i]
        return null
    }

    function colourIs(actual, expected) {
        return Qt.colorEqual(actual, expected)
    }

    // The hint line holds one line at its size with room for descenders, two
    // when compact or narrow; the control row is at least that under the
    // play slot.
    function test_breakpoints_data() {
        return [
            { tag: "700 x 900", width: 700, height: 900, slot: 76, caption: 24, footer: 102, floor: 280, bars: 20,
              dot: 56, left: 64, right: 58, graph: 280, padding: 24, compactButtons: false },
            { tag: "380 x 600, compact and short", width: 380, height: 600, slot: 56, caption: 34, footer: 92,
              floor: 120, bars: 10, dot: 36, left: 36, right: 32, graph: 120, padding: 12,
              compactButtons: true },
            { tag: "380 x 250, the chart at its least", width: 380, height: 250, slot: 56, caption: 34, footer: 92,
              floor: 120, bars: 10, dot: 36, left: 36, right: 32, graph: 100, padding: 12,
              compactButtons: true },
            { tag: "500 x 800, narrow", width: 500, height: 800, slot: 76, caption: 42, footer: 120, floor: 220,
              bars: 10, dot: 56, left: 64, right: 58, graph: 220, padding: 16,
              compactButtons: false },
        ]
    }

    function test_breakpoints(data) {
        makeHost(data.width, data.height)
        const page = openPage()
        compare([page.playSlotSize, page.playCaptionHeight, page.controlFooterMinHeight, page.graphFloor],
                [data.slot, data.caption, data.footer, data.floor])
        tryCompare(page, "graphMinHeight", data.graph)
        compare(page.pagePadding, data.padding)
        compare(findChild(page, "playReferenceBtn").compact, data.compactButtons)
        compare(findChild(page, "playUserBtn").compact, data.compactButtons)

        // The meter: its bars a side, its dot, and the tallest bars at level 1.
        const meter = findChild(page, "micLevelIndicator")
        compare(meter.barCount, data.bars)
        compare(findChild(page, "centerDot").width, data.dot)
        const ones = []
        for (let i = 0; i < data.bars; ++i)
            ones.push(1)
        // The meter reads a level every 50 ms while recording: the same one.
        findChild(page, "trainingAudioApi").fakeSetAudioLevel(1)
        meter.levelHistory = ones
        const left = findChild(page, "leftBars")
        const right = findChild(page, "rightBars")
        compare(left.children.length - 1, data.bars) // and its Repeater
        tryCompare(left.children[0], "height", data.left)
        tryCompare(right.children[0], "height", data.right)
        compare(left.children[0].width, 5)
        compare(right.children[0].width, 3)
        fuzzyCompare(left.children[0].opacity, 1, 1e-9)
    }

    // Level 0 leaves both bars at rest; a quarter rises faster on the right.
    function test_barsAtLowLevels_data() {
        return [
            { tag: "level 0", level: 0, left: 3, leftOpacity: 0.25, leftWidth: 2, right: 3, rightOpacity: 0.25 },
            { tag: "level 0.25", level: 0.25, left: 25.8, leftOpacity: 0.552, leftWidth: 2.245, right: 29.7,
              rightOpacity: 0.634 },
        ]
    }

    function test_barsAtLowLevels(data) {
        const page = openPage()
        const meter = findChild(page, "micLevelIndicator")
        const levels = []
        for (let i = 0; i < meter.barCount; ++i)
            levels.push(data.level)
        findChild(page, "trainingAudioApi").fakeSetAudioLevel(data.level)
        meter.levelHistory = levels
        const left = findChild(page, "leftBars").children[0]
        const right = findChild(page, "rightBars").children[0]
        tryVerify(() => Math.abs(left.height - data.left) < 0.1, 1000, String(left.height))
        tryVerify(() => Math.abs(right.height - data.right) < 0.1, 1000, String(right.height))
        fuzzyCompare(left.opacity, data.leftOpacity, 0.005)
        fuzzyCompare(right.opacity, data.rightOpacity, 0.005)
        fuzzyCompare(left.width, data.leftWidth, 0.005)
    }

    // A new reading does not jump: the bars glide to it within a few
    // frames, the left one in height, width and opacity, the right one in
    // height and opacity.
    function test_barsGlideToANewLevel() {
        const page = openPage()
        const meter = findChild(page, "micLevelIndicator")
        const left = findChild(page, "leftBars").children[0]
        const right = findChild(page, "rightBars").children[0]
        compare([left.height, left.width, left.opacity, right.height, right.opacity], [3, 2, 0.25, 3, 0.25])
        const ones = []
        for (let i = 0; i < meter.barCount; ++i)
            ones.push(1)
        findChild(page, "trainingAudioApi").fakeSetAudioLevel(1)
        meter.levelHistory = ones
        compare([left.height, left.width, left.opacity, right.height, right.opacity], [3, 2, 0.25, 3, 0.25])
        tryCompare(left, "height", 64, 1000)
        tryCompare(right, "height", 58, 1000)
        tryCompare(left, "width", 5, 1000)
        tryVerify(() => Math.abs(left.opacity - 1) < 1e-9 && Math.abs(right.opacity - 1) < 1e-9, 1000)
    }

    // Every row of the centre column's table: the play slot's content and
    // the hint's text and colour.
    function test_centreByState_data() {
        return [
            { tag: "guided, idle", guided: true, state: "idle", button: true, meter: false, glyph: Icons.faPlay,
              circle: "primary", hint: "Press to start", colour: "onSurface", opacity: 0.7 },
            { tag: "guided, idle after a time-out", guided: true, state: "timedOut", button: true, meter: false,
              glyph: Icons.faRedo, circle: "error", hint: "No speech detected \u2014 press to try again",
              colour: "error", opacity: 0.7 },
            { tag: "guided, lesson playing", guided: true, state: "playing", button: false, meter: true,
              dot: "primary", hint: "Listen carefully", colour: "primary", opacity: 1 },
            { tag: "guided, pending", guided: true, state: "pending", button: false, meter: false,
              hint: "Get ready...", colour: "primary", opacity: 1 },
            { tag: "guided, listening", guided: true, state: "listening", button: false, meter: true,
              dot: "success", hint: "Listening...", colour: "success", opacity: 1 },
            { tag: "guided, processing", guided: true, state: "processing", button: false, meter: false,
              hint: "Processing...", colour: "primary", opacity: 1 },
            { tag: "automatic, lesson playing", guided: false, state: "playing", button: false, meter: true,
              dot: "primary", hint: "Listen carefully", colour: "primary", opacity: 1 },
            { tag: "automatic, recording", guided: false, state: "recording", button: false, meter: true,
              dot: "success", hint: "Listening...", colour: "success", opacity: 1 },
            { tag: "automatic, paused", guided: false, state: "paused", button: false, meter: false,
              hint: "Paused", colour: "error", opacity: 1 },
            { tag: "automatic, paused and playing", guided: false, state: "pausedPlaying", button: false,
              meter: true, dot: "primary", hint: "Listen carefully", colour: "error", opacity: 1 },
            { tag: "automatic, neither recording nor paused", guided: false, state: "between", button: false,
              meter: false, hint: "Processing...", colour: "primary", opacity: 1 },
        ]
    }

    function test_centreByState(data) {
        host.settingsApi.guidedModeEnabled = data.guided
        // Between two automatic takes the page waits for the double beep,
        // which the fake sounds only when told.
        host.settingsApi.playSignalAfterRecording = data.state === "between"
        const page = openPage()
        const audio = findChild(page, "trainingAudioApi")
        // A take that ends is saved (a failed save would hold the page).
        verify(testData.writeTake("data/records/take.wav", 0, 1.0))
        audio.fakeSavePath = testData.path("data/records/take.wav")
        const lesson = buttonAudio(findChild(page, "playReferenceBtn"))
        const theme = page.Material.theme
        const roles = {
            primary: Theme.primary(theme), error: Theme.error(theme), success: Theme.success(theme),
            onSurface: Theme.onSurface(theme)
        }
        if (!data.guided) {
            verify(audio.isRecording)
            if (data.state === "paused" || data.state === "pausedPlaying")
                mouseClick(findChild(page, "pauseVadButton"))
            if (data.state === "between")
                audio.fakeSetRecording(false)
        }
        switch (data.state) {
        case "timedOut":
            page.guidedTimedOut = true
            break
        case "playing":
        case "pausedPlaying":
            lesson.fakeSetPlaying(true)
            tryVerify(() => page.isAnyPlaybackActive)
            break
        case "pending":
            page.guidedState = page.gsPending
            break
        case "listening":
            page.guidedState = page.gsListening
            audio.fakeSetRecording(true)
            break
        case "processing":
            page.guidedState = page.gsProcessing
            break
        }

        const centre = findChild(page, "centerControls")
        const hint = findChild(page, "hintLabel")
        compare(findChild(page, "guidedPlayBtn").visible, data.button)
        compare(centre.showPlayButton, data.button)
        tryCompare(findChild(page, "micLevelIndicator"), "opacity", data.meter ? 1 : 0)
        compare(hint.text, data.hint)
        verify(colourIs(hint.color, roles[data.colour]), hint.color + " is not " + data.colour)
        compare(hint.opacity, data.opacity)
        compare(hint.font.weight, data.button ? Font.Normal : Font.DemiBold)
        if (data.meter)
            verify(colourIs(findChild(page, "micLevelIndicator").activeColor, roles[data.dot]))
        if (data.button) {
            compare(findChild(page, "guidedGlyph").text, data.glyph)
            verify(colourIs(findChild(page, "guidedInnerCircle").color, roles[data.circle]))
        }
        if (lesson.isPlaying)
            lesson.fakeSetPlaying(false)
    }

    // Manual mode: no centre column; the record button stands in its place.
    function test_manualModeHasNoCentre() {
        host.settingsApi.autoStopRecording = false
        const page = openPage()
        verify(!findChild(page, "centerControls").visible)
        verify(findChild(page, "manualRecordBtn").visible)
        verify(!findChild(page, "pauseVadButton").visible)
        verify(!findChild(page, "trainingAudioApi").isRecording)
    }

    // The mode switched while the page is open: the pause row comes and goes
    // with the automatic mode, however the page started.
    function test_pauseRowFollowsTheMode() {
        host.settingsApi.guidedModeEnabled = true
        const page = openPage()
        const pause = findChild(page, "pauseVadButton")
        verify(!pause.visible)
        host.settingsApi.guidedModeEnabled = false
        tryVerify(() => pause.visible)
        host.settingsApi.guidedModeEnabled = true
        tryVerify(() => !pause.visible)
    }

    // The side buttons' captions in both languages at both sizes and font
    // scales: one line on a wide window, at most two when narrow, never cut,
    // and inside the window.
    function test_sideCaptions_data() {
        const rows = []
        for (const size of [[360, 640], [1280, 900]])
            for (const language of ["en", "ru"])
                for (const scale of [1.0, 1.6])
                    rows.push({ tag: `${size[0]}x${size[1]} ${language} ${scale}`, width: size[0], height: size[1],
                                language: language, scale: scale, maxLines: size[0] > 600 ? 1 : 2 })
        return rows
    }

    function test_sideCaptions(data) {
        makeHost(data.width, data.height)
        host.settingsApi.guidedModeEnabled = false
        host.settingsApi.language = data.language
        host.settingsApi.fontSizeMultiplier = data.scale
        const page = openPage()
        waitForRendering(host.contentItem)
        for (const name of ["playReferenceBtn", "playUserBtn"]) {
            const caption = findChild(findChild(page, name), "caption")
            verify(caption.lineCount >= 1 && caption.lineCount <= data.maxLines, `${name}: ${caption.lineCount} lines`)
            verify(!caption.truncated, `${name}: "${caption.text}" cut`)
            const box = caption.mapToItem(host.contentItem, (caption.width - caption.contentWidth) / 2, 0,
                                          caption.contentWidth, caption.contentHeight)
            verify(box.x >= 0 && box.x + box.width <= host.contentItem.width, `${name} within the window's width`)
            verify(box.y + box.height <= host.contentItem.height, `${name} within the window's height`)
        }
        host.settingsApi.fontSizeMultiplier = 1.0
    }

    // Paused, at every size and font scale in both languages: the footer's
    // controls can be reached inside the page (scrolled to its end where it
    // scrolls), keep below them at least the margin the first card has above,
    // and the pause button's label stays on its pill.
    function test_pausedFooterInView_data() {
        const rows = []
        for (const size of [[360, 640], [1280, 900], [1280, 600], [380, 250]])
            for (const language of ["en", "ru"])
                for (const scale of [1.0, 1.6])
                    rows.push({ tag: `${size[0]}x${size[1]} ${language} ${scale}`, width: size[0], height: size[1],
                                language: language, scale: scale })
        return rows
    }

    // Until the end holds over a turn of the event loop: a scroll bar that
    // comes with the first move narrows the page and can make it taller.
    function scrollToEnd(flick) {
        waitForRendering(host.contentItem)
        tryVerify(() => {
            const end = Math.max(0, flick.contentHeight - flick.height)
            const there = Math.abs(flick.contentY - end) < 0.5
            flick.contentY = end
            return there
        })
        waitForRendering(host.contentItem)
    }

    function test_pausedFooterInView(data) {
        makeHost(data.width, data.height)
        host.settingsApi.language = data.language
        host.settingsApi.fontSizeMultiplier = data.scale
        const page = openPage()
        verify(findChild(page, "trainingAudioApi").isRecording)
        // Scrolled to its end, as a user would to reach the button.
        const scroll = findChild(page, "pageScroll")
        const flick = scroll.contentItem
        scrollToEnd(flick)
        const pause = findChild(page, "pauseVadButton")
        mouseClick(pause)
        verify(page._isVadPaused)
        scrollToEnd(flick)

        const top = findChild(page, "pageLayout").y
        for (const name of ["playReferenceBtn", "playUserBtn", "pauseVadButton"]) {
            const control = findChild(page, name)
            const box = control.mapToItem(scroll, 0, 0, control.width, control.height)
            verify(box.x >= 0 && box.x + box.width <= scroll.width, `${name} within the page's width`)
            verify(box.y >= 0 && box.y + box.height <= scroll.height,
                   `${name} at ${box.y}..${box.y + box.height} outside 0..${scroll.height}`)
        }
        const bottom = pause.mapToItem(scroll, 0, pause.height).y
        verify(scroll.height - bottom >= top, `${scroll.height - bottom} under the footer, ${top} over the cards`)

        const label = pause.contentItem
        verify(!label.truncated, `"${label.text}" cut`)
        const ink = label.mapToItem(pause, (label.width - label.contentWidth) / 2, 0, label.contentWidth, label.height)
        const pill = pause.background
        verify(ink.x >= pill.x && ink.x + ink.width <= pill.x + pill.width,
               `label ${ink.x}..${ink.x + ink.width} beyond its pill ${pill.x}..${pill.x + pill.width}`)
        host.settingsApi.fontSizeMultiplier = 1.0
    }

    // A hint longer than the column keeps to its height (the height of two
    // lines when compact, which a smaller font may fill with three) and
    // ends in an ellipsis.
    function test_longHintElides() {
        makeHost(380, 900)
        host.settingsApi.fontSizeMultiplier = 1.6
        host.settingsApi.guidedModeEnabled = true
        const page = openPage()
        page.guidedTimedOut = true
        const hint = findChild(page, "hintLabel")
        compare(hint.maximumLineCount, 3)
        verify(hint.lineCount <= 3)
        verify(hint.contentHeight <= hint.height + 1, hint.contentHeight + " > " + hint.height)
        compare(hint.elide, Text.ElideRight)
        compare(hint.height, page.playCaptionHeight)
        verify(hint.truncated || hint.contentWidth <= hint.width)
    }
}
