pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

// The home screen's pieces on their own: the statistic tile, the start
// button and the staff ornament.
TestCase {
    id: root

    name: "HomeComponents"
    width: 700
    height: 500
    visible: true
    when: windowShown

    Component {
        id: statBoxComponent

        StatBox {
            width: 200
        }
    }

    Component {
        id: buttonComponent

        StartTrainingButton {
            x: 40
            y: 40
            width: 280
            text: "Start singing"
        }
    }

    Component {
        id: staffComponent

        MusicStaff {
            width: 500
            height: 96
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    Component {
        id: darkComponent

        Item {
            property alias button: darkButton

            Material.theme: Material.Dark

            StartTrainingButton {
                id: darkButton

                text: "Start singing"
            }
        }
    }

    function cleanup() {
        AppScale.fontScale = 1.0
        AppScale.viewWidth = AppScale.designWidth
        mouseMove(root, 1, 1)
    }

    // --- StatBox ---

    function test_statBoxDefaults() {
        const box = createTemporaryObject(statBoxComponent, root)
        const layout = findChild(box, "iconTile").parent
        compare(box.implicitWidth, 120)
        compare(box.implicitHeight, layout.implicitHeight + 32)
        verify(!box.interactive)
        verify(Qt.colorEqual(findChild(box, "iconTile").color, Theme.primaryContainer(box.Material.theme)))
        compare(findChild(box, "valueLabel").text, "")
        compare(findChild(box, "titleLabel").text, "")
        const clicks = createTemporaryObject(spyComponent, root, { target: box, signalName: "clicked" })
        mouseClick(box)
        compare(clicks.count, 0, "a tile takes no input")
    }

    function test_statBoxTallerKeepsIconTopAndTextBottom() {
        const box = createTemporaryObject(statBoxComponent, root, { title: "Lessons mastered", value: "3", icon: Icons.faTrophy })
        const natural = box.implicitHeight
        box.height = natural + 80
        waitForRendering(box)
        const tile = findChild(box, "iconTile")
        const title = findChild(box, "titleLabel")
        compare(tile.mapToItem(box, 0, 0).y, 16)
        compare(title.mapToItem(box, 0, 0).y + title.height, box.height - 16)
        compare(findChild(box, "spacer").height, 80)
    }

    function test_statBoxSizesFollowFontScale_data() {
        return [
            { tag: "1.0", scale: 1.0, compact: false, glyph: 16, value: 24, caption: 12 },
            { tag: "1.3", scale: 1.3, compact: false, glyph: 21, value: 31, caption: 16 },
            { tag: "1.6", scale: 1.6, compact: false, glyph: 26, value: 38, caption: 19 },
            { tag: "compact 1.0", scale: 1.0, compact: true, glyph: 16, value: 20, caption: 12 },
            { tag: "compact 1.3", scale: 1.3, compact: true, glyph: 21, value: 26, caption: 16 },
            { tag: "compact 1.6", scale: 1.6, compact: true, glyph: 26, value: 32, caption: 19 }
        ]
    }

    function test_statBoxSizesFollowFontScale(data) {
        AppScale.fontScale = data.scale
        AppScale.viewWidth = data.compact ? 399 : 400
        const box = createTemporaryObject(statBoxComponent, root, { value: "1", title: "t" })
        const tile = findChild(box, "iconTile")
        compare(tile.width, 36, "the icon tile does not follow the font size")
        compare(tile.height, 36)
        compare(findChild(box, "iconGlyph").font.pixelSize, data.glyph)
        compare(findChild(box, "valueLabel").font.pixelSize, data.value)
        compare(findChild(box, "titleLabel").font.pixelSize, data.caption)
    }

    function test_statBoxValueShrinksThenElides() {
        const box = createTemporaryObject(statBoxComponent, root, { value: "12 / 50", title: "Lessons explored" })
        const value = findChild(box, "valueLabel")
        waitForRendering(box)
        verify(!value.truncated)
        verify(value.contentWidth <= value.width)

        // Too wide at 24 pixels, fits when shrunk.
        box.width = 32 + value.implicitWidth * 0.7
        waitForRendering(box)
        verify(value.contentWidth <= value.width + 0.5, value.contentWidth + " > " + value.width)
        verify(!value.truncated, "shrinks before cutting")
        verify(value.fontInfo.pixelSize < 24 && value.fontInfo.pixelSize >= 12, value.fontInfo.pixelSize)

        // Too wide even at 12 pixels: cut with an ellipsis.
        box.value = "123456789 / 123456789"
        box.width = 80
        waitForRendering(box)
        compare(value.fontInfo.pixelSize, 12)
        verify(value.truncated)
        verify(value.contentWidth <= value.width + 0.5)
    }

    function test_statBoxCaptionThreeLinesAtMost() {
        const box = createTemporaryObject(statBoxComponent, root, {
            value: "3", title: "A caption long enough to run over two lines of a narrow tile, and then some more words"
        })
        box.width = 120
        waitForRendering(box)
        const title = findChild(box, "titleLabel")
        compare(title.lineCount, 3)
        verify(title.truncated)
    }

    // --- StartTrainingButton ---

    function test_buttonSizesAndContent() {
        const button = createTemporaryObject(buttonComponent, root)
        compare(button.background.height, 60)
        compare(button.height, 60 + button.topInset + button.bottomInset)
        compare(button.leftPadding, 12)
        compare(button.rightPadding, 28)
        const disc = findChild(button, "microphoneDisc")
        compare(disc.width, 40)
        compare(disc.height, 40)
        compare(disc.radius, 20)
        compare(button.Accessible.name, "Start singing")
        verify(Qt.colorEqual(button.background.color, Theme.surfaceContainerLowest(Material.Light)))
        verify(Qt.colorEqual(disc.color, Theme.primary(Material.Light)))
    }

    function test_buttonLongCaptionElides() {
        const button = createTemporaryObject(buttonComponent, root, {
            width: 200, text: "Start singing a very long caption that cannot fit"
        })
        waitForRendering(button)
        const caption = findChild(button, "caption")
        verify(caption.truncated)
        verify(caption.x + caption.width <= button.availableWidth + 0.5)
        const disc = findChild(button, "microphoneDisc")
        compare(disc.width, 40)
        compare(disc.height, 40)
    }

    function test_buttonStates() {
        const button = createTemporaryObject(buttonComponent, root)
        const pill = findChild(button, "pill")
        const layer = findChild(button, "stateLayer")
        compare(pill.scale, 1)
        compare(layer.opacity, 0)

        mouseMove(button, button.width / 2, button.height / 2)
        tryCompare(pill, "scale", 1.02, 1000)
        compare(layer.opacity, 0.06)

        mousePress(button, button.width / 2, button.height / 2)
        compare(layer.opacity, 0.12, "the layer jumps")
        tryCompare(pill, "scale", 0.97, 1000)
        mouseRelease(button, button.width / 2, button.height / 2)
        tryCompare(pill, "scale", 1.02, 1000)

        mouseMove(root, 1, 1)
        tryCompare(pill, "scale", 1, 1000)
        compare(layer.opacity, 0)
    }

    function test_buttonFocusBorderOnlyFromKeyboard() {
        const button = createTemporaryObject(buttonComponent, root)
        const ring = findChild(findChild(button, "pill"), "focusRing")
        mouseClick(button)
        verify(!ring.visible, "a mouse click shows no ring")
        root.forceActiveFocus()
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        // On the hero, the ring takes the hero's ink.
        verify(Qt.colorEqual(ring.border.color, Theme.onHero(Material.Light)))
    }

    function test_buttonKeys_data() {
        return [
            { tag: "space", key: Qt.Key_Space },
            { tag: "return", key: Qt.Key_Return },
            { tag: "enter", key: Qt.Key_Enter }
        ]
    }

    function test_buttonKeys(data) {
        const button = createTemporaryObject(buttonComponent, root)
        const clicks = createTemporaryObject(spyComponent, root, { target: button, signalName: "clicked" })
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(clicks.count, 1)
    }

    function test_buttonDarkDefaults() {
        const holder = createTemporaryObject(darkComponent, root)
        verify(Qt.colorEqual(holder.button.background.color, Theme.surfaceContainerLowest(Material.Dark)))
        verify(Qt.colorEqual(findChild(holder.button, "microphoneDisc").color, Theme.primary(Material.Dark)))
        verify(!Qt.colorEqual(Theme.primary(Material.Dark), Theme.primary(Material.Light)))
    }

    // --- MusicStaff ---

    function lineTops(staff) {
        const tops = []
        for (let k = 0; k < 5; ++k)
            tops.push(findChild(staff, "staffLine" + k).y)
        return tops
    }

    function test_staffGeometryAt96() {
        const staff = createTemporaryObject(staffComponent, root, { notes: [1, 3, 2, 4, 3] })
        compare(staff.staffSpacing, 12)
        compare(lineTops(staff), [24, 36, 48, 60, 72])
        compare(findChild(staff, "staffLine0").width, 500)
        compare(findChild(staff, "staffLine0").height, 1)

        const xs = [50, 150, 250, 350, 450]
        const ys = [54, 42, 48, 36, 42]
        for (let i = 0; i < 5; ++i) {
            const note = findChild(staff, "note" + i)
            fuzzyCompare(note.x, xs[i], 1e-9)
            fuzzyCompare(note.y, ys[i], 1e-9)
            const head = findChild(note, "head")
            fuzzyCompare(head.width, 11.4, 1e-9)
            fuzzyCompare(head.height, 7.8, 1e-9)
            fuzzyCompare(head.radius, 3.9, 1e-9)
            compare(head.rotation, -25)
            fuzzyCompare(head.x + head.width / 2, 0, 1e-9)
            fuzzyCompare(head.y + head.height / 2, 0, 1e-9)
            const stem = findChild(note, "stem")
            compare(stem.width, 2)
            fuzzyCompare(stem.height, 30, 1e-9)
            fuzzyCompare(stem.x, 4.8, 1e-9)
            fuzzyCompare(stem.y + stem.height, 0, 1e-9)
        }
        compare(findChild(staff, "note0").opacity, 0.45)
    }

    function test_staffSpacing_data() {
        return [
            { tag: "72", height: 72, spacing: 9, tops: [18, 27, 36, 45, 54] },
            { tag: "128", height: 128, spacing: 16, tops: [32, 48, 64, 80, 96] },
            { tag: "200", height: 200, spacing: 16, tops: [68, 84, 100, 116, 132] },
            { tag: "0", height: 0, spacing: 0, tops: [0, 0, 0, 0, 0] }
        ]
    }

    function test_staffSpacing(data) {
        const staff = createTemporaryObject(staffComponent, root, { height: data.height })
        compare(staff.staffSpacing, data.spacing)
        compare(lineTops(staff), data.tops)
    }

    function test_staffNotes() {
        const staff = createTemporaryObject(staffComponent, root, { notes: [] })
        verify(findChild(staff, "staffLine4") !== null)
        compare(findChild(staff, "note0"), null, "an empty list draws the lines only")

        staff.notes = [2]
        compare(findChild(staff, "note0").x, 250, "a single note sits at the centre")
        compare(findChild(staff, "note1"), null)

        // Whole steps only; a step-5 stem ends on the top edge when s = H / 8.
        staff.notes = [4.6, 5]
        compare(findChild(staff, "note0").y, findChild(staff, "note1").y)
        const top = findChild(staff, "note1")
        const stem = findChild(top, "stem")
        fuzzyCompare(top.y + stem.y, 0, 1e-9)
        verify(staff.Accessible.ignored)
    }
}
