pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "Card"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: holderComponent

        // A plain backdrop, so that the shadow shows against a known colour.
        Rectangle {
            property alias card: card
            width: 400
            height: 300
            color: "#ffffff"
            Material.theme: Material.Light

            Card {
                id: card
                x: 100
                y: 80
                title.text: "Lessons"
                icon.text: Icons.faBook
                icon.font.family: Icons.familySolid
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function makeCard() {
        const holder = createTemporaryObject(holderComponent, root)
        const card = holder.card
        return {
            holder: holder,
            card: card,
            layer: findChild(card, "stateLayer"),
            shadow: findChild(card, "shadow"),
            clicks: createTemporaryObject(spyComponent, root, { target: card, signalName: "clicked" })
        }
    }

    function init() {
        AppScale.fontScale = 1.0
        mouseMove(root, 1, 1)
    }

    function test_defaults() {
        const c = makeCard()
        compare(c.card.width, 150)
        compare(c.card.height, 100)
        compare(c.card.radius, 12)
        compare(c.card.border.width, 1)
        verify(Qt.colorEqual(c.card.border.color, Theme.outline(Material.Light)))
        verify(Qt.colorEqual(c.card.color, Theme.surface(Material.Light)))
        compare(c.card.title.font.pixelSize, 16)
        compare(c.card.icon.font.pixelSize, 16)
        verify(Qt.colorEqual(c.card.title.color, Theme.onSurface(Material.Light)))
        verify(Qt.colorEqual(c.card.icon.color, Theme.onSurface(Material.Light)))
        compare(c.layer.opacity, 0)
        verify(!c.shadow.visible)
    }

    function test_hoverLiftsTheCard() {
        const c = makeCard()
        mouseMove(c.card)
        verify(c.shadow.visible, "the shadow shows at once")
        verify(Qt.colorEqual(c.card.icon.color, Theme.secondary(Material.Light)), "the icon turns at once")
        verify(!Qt.colorEqual(c.card.color, Theme.surfaceContainerLow(Material.Light)), "the fill animates")
        tryVerify(() => Qt.colorEqual(c.card.color, Theme.surfaceContainerLow(Material.Light)), 1000)
        tryCompare(c.layer, "opacity", 0.08, 1000)
        mouseMove(root, 1, 1)
        verify(!c.shadow.visible, "the shadow goes at once")
        verify(Qt.colorEqual(c.card.icon.color, Theme.onSurface(Material.Light)))
        tryVerify(() => Qt.colorEqual(c.card.color, Theme.surface(Material.Light)), 1000)
        tryCompare(c.layer, "opacity", 0, 1000)
    }

    function test_shadowFallsBelowTheCard() {
        const c = makeCard()
        const card = c.card
        // Just below the card's bottom edge, and as far above its top edge.
        const below = { x: card.x + card.width / 2, y: card.y + card.height + 3 }
        const above = { x: below.x, y: card.y - 3 }
        let image = grabImage(c.holder)
        compare(image.pixel(below.x, below.y).r, 1, "no shadow at rest")
        mouseMove(card)
        tryVerify(() => {
            image = grabImage(c.holder)
            return image.pixel(below.x, below.y).r < 0.97
        }, 2000, "a shadow below the hovered card")
        const shade = image.pixel(below.x, below.y)
        verify(shade.r > 0.7, "a faint shadow, not a dark one: " + shade.r)
        verify(image.pixel(above.x, above.y).r > shade.r, "the shadow falls downwards")
        verify(image.pixel(card.x + card.width / 2, card.y + card.height / 2 + 30).r > 0.9, "the card's own fill stays light")
        mouseMove(root, 1, 1)
        tryVerify(() => grabImage(c.holder).pixel(below.x, below.y).r === 1, 2000, "the shadow is gone")
    }

    function test_clicks() {
        const c = makeCard()
        mouseClick(c.card)
        compare(c.clicks.count, 1)
        mouseClick(c.card, 10, 10, Qt.RightButton)
        compare(c.clicks.count, 1, "the left button only")
    }

    function test_tapWithoutHover() {
        const c = makeCard()
        const touch = touchEvent(c.card)
        touch.press(0, c.card, 75, 50).commit()
        touch.release(0, c.card, 75, 50).commit()
        compare(c.clicks.count, 1)
    }

    function test_keys_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }, { tag: "enter", key: Qt.Key_Enter } ]
    }

    function test_keys(data) {
        const c = makeCard()
        verify(c.card.activeFocusOnTab)
        c.card.forceActiveFocus(Qt.TabFocusReason)
        verify(findChild(c.card, "focusRing").visible, "focus shows as a ring")
        keyClick(data.key)
        compare(c.clicks.count, 1)
    }

    function test_iconSitsLeftOfTheTitle() {
        const c = makeCard()
        const title = c.card.title
        const icon = c.card.icon
        compare(icon.x + icon.width, title.x - 10)
        compare(icon.y + icon.height / 2, c.card.height / 2)
        c.card.title.text = ""
        compare(title.width, 0)
        compare(icon.x + icon.width, c.card.width / 2 - 10, "an empty title leaves the icon 10 pixels left of the centre")
    }

    function test_wideTitleStaysCentredOnOneLine() {
        const c = makeCard()
        c.card.title.text = "A title far too wide for a card of this size"
        verify(c.card.title.width > c.card.width)
        compare(c.card.title.lineCount, 1)
        verify(!c.card.title.truncated)
        fuzzyCompare(c.card.title.x + c.card.title.width / 2, c.card.width / 2, 0.5)
    }

    function test_themeFollowsTheMode() {
        const c = makeCard()
        c.holder.Material.theme = Material.Dark
        verify(Qt.colorEqual(c.card.border.color, Theme.outline(Material.Dark)))
        tryVerify(() => Qt.colorEqual(c.card.color, Theme.surface(Material.Dark)), 1000)
        verify(Qt.colorEqual(c.card.title.color, Theme.onSurface(Material.Dark)))
        mouseMove(c.card)
        verify(Qt.colorEqual(c.card.icon.color, Theme.secondary(Material.Dark)))
        tryVerify(() => Qt.colorEqual(c.card.color, Theme.surfaceContainerLow(Material.Dark)), 1000)
        verify(Qt.colorEqual(c.layer.color, Theme.onSurface(Material.Dark)))
    }
}
