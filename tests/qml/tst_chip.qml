import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "Chip"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: chipComponent

        Chip {
            x: 20
            y: 20
            text: "Mastered"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function makeChip(properties) {
        const chip = createTemporaryObject(chipComponent, root, properties || {})
        waitForRendering(chip)
        return chip
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
    }

    function init() {
        mouseMove(root, 390, 290)
    }

    function test_widthFollowsWhatIsShown_data() {
        return [
            { tag: "label only", icon: "", selected: false, deletable: false, glyph: "", cross: false },
            { tag: "selected adds the check", icon: "", selected: true, deletable: false, glyph: Icons.faCheck, cross: false },
            { tag: "glyph", icon: Icons.faTrophy, selected: false, deletable: false, glyph: Icons.faTrophy, cross: false },
            { tag: "check replaces the glyph", icon: Icons.faTrophy, selected: true, deletable: false, glyph: Icons.faCheck, cross: false },
            { tag: "cross", icon: "", selected: false, deletable: true, glyph: "", cross: true }
        ]
    }

    function test_widthFollowsWhatIsShown(data) {
        const chip = makeChip({ icon: data.icon, selected: data.selected, deletable: data.deletable })
        const label = findChild(chip, "label")
        const glyph = findChild(chip, "glyph")
        const cross = findChild(chip, "cross")
        compare(glyph.visible, data.glyph !== "")
        if (data.glyph !== "")
            compare(glyph.text, data.glyph)
        compare(cross.visible, data.cross)
        let expected = label.implicitWidth + 24
        if (data.glyph !== "")
            expected += glyph.implicitWidth + 8
        if (data.cross)
            expected += cross.implicitWidth + 8
        // The layout rounds each item's width up to a whole pixel.
        fuzzyCompare(chip.implicitWidth, expected, 3)
        compare(chip.height, 34)
    }

    function test_selectionLook_data() {
        return [
            { tag: "light", theme: Material.Light },
            { tag: "dark", theme: Material.Dark }
        ]
    }

    function test_selectionLook(data) {
        const chip = makeChip()
        chip.Material.theme = data.theme
        const label = findChild(chip, "label")
        verify(Qt.colorEqual(chip.color, "transparent"))
        compare(chip.border.width, 1)
        verify(Qt.colorEqual(chip.border.color, Theme.outlineVariant(data.theme)))
        verify(Qt.colorEqual(label.color, Theme.onSurface(data.theme)))
        chip.selected = true
        verify(Qt.colorEqual(chip.color, Theme.secondaryContainer(data.theme)))
        compare(chip.border.width, 0)
        verify(Qt.colorEqual(label.color, Theme.onSecondaryContainer(data.theme)))
    }

    function test_fontScaleKeepsTheHeight() {
        AppScale.fontScale = 1.6
        const chip = makeChip({ icon: Icons.faList })
        compare(chip.height, 34)
        compare(findChild(chip, "label").font.pixelSize, AppScale.fs(13))
        compare(findChild(chip, "glyph").font.pixelSize, AppScale.fs(14))
        AppScale.fontScale = 1.0
    }

    function test_crossAndBodyClicksAreApart() {
        const chip = makeChip({ deletable: true })
        const clicks = spy(chip, "clicked")
        const deletions = spy(chip, "deleted")
        const cross = findChild(chip, "cross")
        mouseClick(cross)
        compare(deletions.count, 1)
        compare(clicks.count, 0)
        mouseClick(chip, 14, 17)
        compare(clicks.count, 1)
        compare(deletions.count, 1)
        // A click on the selected chip is reported again; the holder decides.
        chip.selected = true
        mouseClick(chip, 14, 17)
        compare(clicks.count, 2)
        verify(chip.selected)
    }

    function test_stateLayer() {
        const chip = makeChip()
        const layer = findChild(chip, "stateLayer")
        mouseMove(chip)
        tryCompare(layer, "opacity", 0.08, 1000)
        mousePress(chip)
        tryCompare(layer, "opacity", 0.12, 1000)
        mouseRelease(chip)
        mouseMove(root, 390, 290)
        tryCompare(layer, "opacity", 0, 1000)
    }

    function test_disabledLooksTheSameAndIgnoresTheBody() {
        const chip = makeChip({ deletable: true, selected: true, enabled: false })
        const clicks = spy(chip, "clicked")
        const deletions = spy(chip, "deleted")
        verify(Qt.colorEqual(chip.color, Theme.secondaryContainer(chip.Material.theme)))
        compare(chip.opacity, 1)
        mouseMove(chip, 14, 17)
        mouseClick(chip, 14, 17)
        compare(clicks.count, 0)
        compare(findChild(chip, "stateLayer").opacity, 0)
        mouseClick(findChild(chip, "cross"))
        compare(deletions.count, 1, "the cross still works")
    }

    function test_keyboard() {
        const first = makeChip()
        const second = makeChip({ x: 200 })
        const clicks = spy(second, "clicked")
        for (let i = 0; i < 4 && !first.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(first.activeFocus, "Tab reaches a chip")
        keyClick(Qt.Key_Tab)
        verify(second.activeFocus, "Tab moves to the next chip")
        verify(findChild(second, "focusRing").visible)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(clicks.count, 2)
    }
}
