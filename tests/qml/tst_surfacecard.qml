pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "SurfaceCard"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: cardComponent

        SurfaceCard {
            id: card

            property alias innerButton: button

            x: 50
            y: 50
            width: 200
            height: 120

            Button {
                id: button
                anchors.centerIn: parent
                text: "Inner"
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function stateLayer(card) {
        return findChild(card, "stateLayer")
    }

    function init() {
        mouseMove(root, 1, 1)
    }

    function test_defaults() {
        const card = createTemporaryObject(cardComponent, root)
        compare(card.radius, 20)
        compare(card.border.width, 1)
        verify(Qt.colorEqual(card.color, Theme.surfaceContainerLow(card.Material.theme)))
        const border = card.border.color
        const outline = Qt.color(Theme.outlineVariant(card.Material.theme))
        fuzzyCompare(border.a, 0.6, 0.01)
        fuzzyCompare(border.r, outline.r, 0.01)
    }

    function test_nonInteractiveCardPassesClicksThrough() {
        const card = createTemporaryObject(cardComponent, root)
        const cardClicks = createTemporaryObject(spyComponent, root, { target: card, signalName: "clicked" })
        const buttonClicks = createTemporaryObject(spyComponent, root, { target: card.innerButton, signalName: "clicked" })
        mouseClick(card.innerButton)
        compare(buttonClicks.count, 1, "the content gets the click")
        compare(cardClicks.count, 0)
        mouseMove(card, 10, 10)
        verify(!card.hovered)
        compare(stateLayer(card).opacity, 0)
    }

    function test_interactiveCardIsOneClickTarget() {
        const card = createTemporaryObject(cardComponent, root, { interactive: true })
        const cardClicks = createTemporaryObject(spyComponent, root, { target: card, signalName: "clicked" })
        const buttonClicks = createTemporaryObject(spyComponent, root, { target: card.innerButton, signalName: "clicked" })
        mouseClick(card.innerButton)
        compare(cardClicks.count, 1)
        compare(buttonClicks.count, 0, "the card lies over its content")
    }

    function test_tint() {
        const card = createTemporaryObject(cardComponent, root, { interactive: true })
        const layer = stateLayer(card)
        mouseMove(card, 10, 10)
        verify(card.hovered)
        tryCompare(layer, "opacity", 0.05, 1000)
        mousePress(card, 10, 10)
        verify(card.pressed)
        tryCompare(layer, "opacity", 0.10, 1000)
        mouseRelease(card, 10, 10)
        tryCompare(layer, "opacity", 0.05, 1000)
        mouseMove(root, 1, 1)
        tryCompare(layer, "opacity", 0, 1000)
    }

    function test_turningInteractiveOffClearsTheTint() {
        const card = createTemporaryObject(cardComponent, root, { interactive: true })
        mouseMove(card, 10, 10)
        verify(card.hovered)
        card.interactive = false
        verify(!card.hovered)
        tryCompare(stateLayer(card), "opacity", 0, 1000)
    }

    function test_selected() {
        const card = createTemporaryObject(cardComponent, root)
        card.selected = true
        compare(card.border.width, 0, "the border goes at once")
        tryVerify(() => Qt.colorEqual(card.color, Theme.secondaryContainer(card.Material.theme)), 1000)
        card.selected = false
        compare(card.border.width, 1)
        tryVerify(() => Qt.colorEqual(card.color, card.baseColor), 1000)
    }

    function test_layerFollowsTheRadius() {
        const card = createTemporaryObject(cardComponent, root, { radius: 28 })
        compare(stateLayer(card).radius, 28)
    }

    function test_keyboard_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return } ]
    }

    function test_keyboard(data) {
        const card = createTemporaryObject(cardComponent, root, { interactive: true })
        const cardClicks = createTemporaryObject(spyComponent, root, { target: card, signalName: "clicked" })
        verify(card.activeFocusOnTab)
        card.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(cardClicks.count, 1)
    }
}
