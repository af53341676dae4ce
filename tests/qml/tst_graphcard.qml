pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "GraphCard"
    width: 500
    height: 500
    visible: true
    when: windowShown

    Component {
        id: cardComponent

        GraphCard {
            Rectangle {
                objectName: "child"
                anchors.fill: parent
                color: "red"
            }
            QtObject {
                objectName: "resource"
            }
        }
    }

    Component {
        id: emptyCardComponent

        GraphCard {}
    }

    function parts(card) {
        return { heading: findChild(card, "heading"), area: findChild(card, "contentArea") }
    }

    function test_implicitSizeWithoutTitle() {
        const card = createTemporaryObject(emptyCardComponent, root)
        compare(card.implicitHeight, 16 + 300 + 16, "an empty card still reserves its content height")
        compare(card.implicitWidth, 32)
        compare(parts(card).area.y, 0, "the content begins right at the top padding")
        verify(!parts(card).heading.visible)
    }

    function test_titleFollowsAtOnce() {
        const card = createTemporaryObject(cardComponent, root, { width: 200, title: "A rather long heading for a card" })
        const p = parts(card)
        verify(p.heading.visible)
        verify(p.heading.height > 0)
        compare(card.implicitHeight, 16 + p.heading.height + 12 + 300 + 16)
        fuzzyCompare(card.implicitWidth, 32 + p.heading.implicitWidth, 1)
        verify(card.implicitWidth > card.width, "a long title widens the implicit width")
        compare(p.area.y, p.heading.height + 12)
        compare(p.heading.elide, Text.ElideNone)
        compare(p.heading.wrapMode, Text.NoWrap)
        compare(p.heading.font.pixelSize, AppScale.fs(18))
        verify(Qt.colorEqual(p.heading.color, Theme.primary(card.Material.theme)))

        card.title = ""
        compare(card.implicitHeight, 332, "clearing the title removes heading and spacing")
        compare(card.implicitWidth, 32)
        compare(p.area.y, 0)
    }

    function test_contentAreaFollowsTheCard() {
        const card = createTemporaryObject(cardComponent, root, { width: 400, height: 200 })
        const area = parts(card).area
        compare(area.children.length, 1)
        compare(area.children[0].objectName, "child")
        compare(area.resources.length, 1, "a non-visual child becomes a resource")
        compare(area.width, 400 - 32)
        compare(area.height, 200 - 32)
        compare(area.children[0].height, 200 - 32)
        card.height = 100
        compare(area.height, 100 - 32)
        card.height = 20
        compare(area.height, 0, "shrinks down to nothing")
        card.title = "Title"
        const heading = parts(card).heading
        verify(heading.height > 0, "the heading keeps its own height")
        compare(area.height, 0)
        card.height = 300
        compare(area.height, 300 - 32 - heading.height - 12)
    }

    function test_colours_data() {
        return [{ tag: "light", theme: Material.Light }, { tag: "dark", theme: Material.Dark }]
    }

    function test_colours(data) {
        const card = createTemporaryObject(cardComponent, root, { title: "T" })
        card.Material.theme = data.theme
        verify(Qt.colorEqual(card.background.color, Theme.surfaceContainerLow(data.theme)))
        verify(Qt.colorEqual(card.background.border.color, Theme.outlineVariant(data.theme)))
        verify(Qt.colorEqual(parts(card).heading.color, Theme.primary(data.theme)))
        compare(card.background.radius, 16)
    }
}
