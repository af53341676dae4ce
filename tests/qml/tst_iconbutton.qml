pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "IconButton"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: buttonComponent

        IconButton {
            x: 100
            y: 100
            iconText: Icons.faGear
        }
    }

    function stateLayer(button) {
        return findChild(button.background, "stateLayer")
    }

    function init() {
        AppScale.fontScale = 1.0
        mouseMove(root, 1, 1)
    }

    function test_defaults() {
        const button = createTemporaryObject(buttonComponent, root)
        compare(button.text, Icons.faGear)
        compare(button.font.family, Icons.familySolid)
        compare(button.font.weight, Font.Black)
        compare(button.font.pixelSize, 18)
        compare(button.width, 44)
        compare(button.height, 44)
        verify(Qt.colorEqual(button.background.color, "transparent"))
        compare(stateLayer(button).opacity, 0)
        verify(Qt.colorEqual(button.contentItem.color, Theme.onSurfaceVariant(button.Material.theme)))
    }

    function test_stateLayerOpacity() {
        const button = createTemporaryObject(buttonComponent, root)
        const layer = stateLayer(button)
        mouseMove(button)
        compare(button.stateLayerOpacity, 0.08)
        tryCompare(layer, "opacity", 0.08, 1000)
        mousePress(button)
        compare(button.stateLayerOpacity, 0.12, "press wins over hover")
        tryCompare(layer, "opacity", 0.12, 1000)
        mouseRelease(button)
        compare(button.stateLayerOpacity, 0.08)
        mouseMove(root, 1, 1)
        compare(button.stateLayerOpacity, 0)
        tryCompare(layer, "opacity", 0, 1000)
    }

    function test_opacityChangesAreAnimated() {
        const button = createTemporaryObject(buttonComponent, root)
        const layer = stateLayer(button)
        mouseMove(button)
        wait(40)
        verify(layer.opacity > 0 && layer.opacity < 0.08, "fading in over 150 ms: " + layer.opacity)
        tryCompare(layer, "opacity", 0.08, 1000)
    }

    function test_keyboardFocusShowsTheLayer() {
        const button = createTemporaryObject(buttonComponent, root)
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.visualFocus)
        compare(button.stateLayerOpacity, 0.08)
    }

    function test_keysClick_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }, { tag: "enter", key: Qt.Key_Enter } ]
    }

    function test_keysClick(data) {
        const button = createTemporaryObject(buttonComponent, root)
        const spy = createTemporaryObject(clickSpy, root, { target: button })
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(spy.count, 1)
    }

    Component {
        id: clickSpy

        SignalSpy {
            signalName: "clicked"
        }
    }

    function test_toolTip_data() {
        return [
            { tag: "with text", text: "Settings", shown: true },
            { tag: "empty text", text: "", shown: false }
        ]
    }

    function test_toolTip(data) {
        const button = createTemporaryObject(buttonComponent, root, { toolTipText: data.text })
        compare(button.Accessible.name, data.text)
        compare(button.ToolTip.delay, 600)
        mouseMove(button)
        wait(300)
        verify(!button.ToolTip.visible, "shown before 600 ms")
        if (!data.shown) {
            wait(700)
            verify(!button.ToolTip.visible)
            return
        }
        tryVerify(() => button.ToolTip.visible, 2000)
        compare(button.ToolTip.toolTip.text, data.text)
        mouseMove(root, 1, 1)
        tryVerify(() => !button.ToolTip.visible, 2000)
    }

    function test_largerTextGrowsTheGlyphNotTheButton() {
        AppScale.fontScale = 1.3
        const button = createTemporaryObject(buttonComponent, root)
        compare(button.font.pixelSize, 23)
        compare(button.width, 44)
        compare(button.height, 44)
    }

    function test_disabledKeepsTheGlyphColour() {
        const button = createTemporaryObject(buttonComponent, root)
        const enabledColour = button.contentItem.color
        button.enabled = false
        verify(Qt.colorEqual(button.contentItem.color, enabledColour))
    }

    function test_stretchedButtonBecomesAPill() {
        const button = createTemporaryObject(buttonComponent, root, { width: 120 })
        compare(button.background.width, 120)
        compare(button.background.radius, 60)
    }
}
