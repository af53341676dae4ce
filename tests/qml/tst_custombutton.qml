import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "CustomButton"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: buttonComponent

        CustomButton {
            x: 100
            y: 100
            iconText: Icons.faWaveSquare
            Material.theme: Material.Light
        }
    }

    function makeButton(properties) {
        const button = createTemporaryObject(buttonComponent, root, properties || {})
        waitForRendering(button)
        return button
    }

    function init() {
        mouseMove(root, 390, 290)
    }

    function cleanup() {
        AppScale.fontScale = 1.0
    }

    function test_looks_data() {
        return [
            { tag: "outlined light", primary: false, theme: Material.Light },
            { tag: "primary light", primary: true, theme: Material.Light },
            { tag: "outlined dark", primary: false, theme: Material.Dark },
            { tag: "primary dark", primary: true, theme: Material.Dark }
        ]
    }

    function test_looks(data) {
        const button = makeButton({ primary: data.primary })
        button.Material.theme = data.theme
        const fill = findChild(button, "fill")
        tryVerify(() => Qt.colorEqual(fill.color, data.primary ? Theme.primary(data.theme) : Theme.surfaceContainerLow(data.theme)))
        compare(fill.border.width, data.primary ? 0 : 1)
        verify(Qt.colorEqual(findChild(button, "glyph").color, data.primary ? Theme.onPrimary(data.theme) : Theme.onSurface(data.theme)))
        compare(findChild(button, "shadow").visible, data.primary)
        compare(button.width, 56)
        compare(fill.radius, 28)
    }

    function test_hoverAndPress() {
        const button = makeButton()
        const glyph = findChild(button, "glyph")
        const hover = findChild(button, "hoverLayer")
        const press = findChild(button, "pressLayer")
        compare(glyph.font.pixelSize, 24)
        mouseMove(button)
        compare(button.state, "hovered")
        tryCompare(glyph.font, "pixelSize", 28, 1000)
        tryCompare(hover, "opacity", 0.08, 1000)
        mousePress(button)
        tryCompare(press, "opacity", 0.16, 1000)
        tryCompare(hover, "opacity", 0, 1000)
        mouseRelease(button)
        tryCompare(press, "opacity", 0, 1000)
        tryCompare(hover, "opacity", 0.08, 1000)
        mouseMove(root, 390, 290)
        tryCompare(glyph.font, "pixelSize", 24, 1000)
    }

    function test_sizes() {
        AppScale.fontScale = 1.6
        const button = makeButton({ width: 50, height: 50, iconText: "" })
        compare(findChild(button, "glyph").font.pixelSize, AppScale.fs(24))
        compare(findChild(button, "fill").width, 50)
        compare(findChild(button, "fill").radius, 25)
        compare(findChild(button, "hoverLayer").radius, 25)
        compare(makeButton().implicitWidth, 56, "the glyph grows, the button stays")
    }

    // The glyph with a caption: a pill around both, rounded at the ends.
    function test_label() {
        const button = makeButton({ height: 50, showLabel: true, label: "Open" })
        const caption = findChild(button, "caption")
        verify(caption.visible)
        compare(caption.text, "Open")
        verify(caption.font.family !== Icons.familySolid)
        verify(button.width > findChild(button, "glyph").width + caption.width, "both inside the pill")
        compare(findChild(button, "fill").radius, 25)
        compare(button.Accessible.name, "Open")
        verify(!findChild(makeButton(), "caption").visible)
    }

    function test_keyboard() {
        const button = makeButton()
        let clicks = 0
        button.clicked.connect(() => ++clicks)
        for (let i = 0; i < 3 && !button.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(button.activeFocus)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(clicks, 2)
    }
}
