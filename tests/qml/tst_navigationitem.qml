pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "NavigationItem"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: itemComponent

        NavigationItem {
            x: 100
            y: 100
            text: "Library"
            iconText: Icons.faMusic
        }
    }

    function part(item, name) {
        return findChild(item.contentItem, name)
    }

    function hoverColor(theme) {
        const ink = Theme.onSurface(theme)
        return Qt.rgba(ink.r, ink.g, ink.b, 0.08)
    }

    function init() {
        AppScale.fontScale = 1.0
        mouseMove(root, 1, 1)
    }

    function test_sizes_data() {
        return [
            { tag: "regular", compact: false, height: 68, pill: 64 },
            { tag: "compact", compact: true, height: 60, pill: 56 }
        ]
    }

    function test_sizes(data) {
        const item = createTemporaryObject(itemComponent, root, { compact: data.compact })
        compare(item.implicitWidth, 80)
        compare(item.implicitHeight, data.height)
        compare(part(item, "pill").width, data.pill)
        compare(part(item, "pill").height, 32)
        compare(part(item, "pill").radius, 16)
        compare(part(item, "label").width, 76)
        compare(part(item, "label").font.pixelSize, 12)
        compare(part(item, "glyph").font.pixelSize, 18)
        compare(item.background, null)
        compare(item.Accessible.name, "Library")
    }

    // Fill: selected, then hovered or keyboard focus, then transparent.
    function test_colours_data() {
        return [
            { tag: "idle", selected: false, hover: false, focus: false, fill: "none", ring: false },
            { tag: "hovered", selected: false, hover: true, focus: false, fill: "hover", ring: false },
            { tag: "keyboard focus", selected: false, hover: false, focus: true, fill: "hover", ring: true },
            { tag: "selected", selected: true, hover: false, focus: false, fill: "container", ring: false },
            { tag: "selected, hovered", selected: true, hover: true, focus: false, fill: "container", ring: false },
            { tag: "selected, keyboard focus", selected: true, hover: false, focus: true, fill: "container", ring: true }
        ]
    }

    function test_colours(data) {
        const item = createTemporaryObject(itemComponent, root, { selected: data.selected })
        if (data.hover)
            mouseMove(item)
        if (data.focus)
            item.forceActiveFocus(Qt.TabFocusReason)
        const theme = item.Material.theme
        const expected = data.fill === "container" ? Theme.primaryContainer(theme)
                       : data.fill === "hover" ? hoverColor(theme) : Qt.rgba(0, 0, 0, 0)
        verify(Qt.colorEqual(item.pillColor, expected), String(item.pillColor))
        tryVerify(() => Qt.colorEqual(part(item, "pill").color, expected), 1000)
        compare(findChild(part(item, "pill"), "focusRing").visible, data.ring)
        verify(Qt.colorEqual(part(item, "glyph").color, data.selected ? Theme.onPrimaryContainer(theme)
                                                                      : Theme.onSurfaceVariant(theme)))
        verify(Qt.colorEqual(part(item, "label").color, data.selected ? Theme.onSurface(theme)
                                                                      : Theme.onSurfaceVariant(theme)))
        compare(part(item, "label").font.weight, data.selected ? Font.Bold : Font.Medium)
    }

    function test_focusAndActivation_data() {
        return [
            { tag: "space", key: Qt.Key_Space },
            { tag: "return", key: Qt.Key_Return },
            { tag: "enter", key: Qt.Key_Enter }
        ]
    }

    function test_focusAndActivation(data) {
        const item = createTemporaryObject(itemComponent, root)
        compare(item.focusPolicy, Qt.TabFocus)
        const clicked = createTemporaryObject(spyComponent, root, { target: item })
        mouseClick(item)
        compare(clicked.count, 1)
        verify(!item.activeFocus, "a click takes no focus")
        item.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(clicked.count, 2)
        verify(!item.selected, "the owner decides the selection")
    }

    Component {
        id: spyComponent

        SignalSpy {
            signalName: "clicked"
        }
    }
}
