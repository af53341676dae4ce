import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

// ListSectionHeader and EmptyState.
TestCase {
    id: root

    name: "ListDecorations"
    width: 640
    height: 480
    visible: true
    when: windowShown

    Component {
        id: listComponent

        ListView {
            width: 300
            height: 400
            model: [{ group: "" }, { group: "Scales and a long caption that runs far past the edge of the list" }]
            section.property: "group"
            section.delegate: ListSectionHeader {
                required property string section
                sectionText: section
            }
            delegate: Item {
                width: 10
                height: 10
            }
        }
    }

    Component {
        id: headerComponent

        ListSectionHeader {}
    }

    Component {
        id: emptyComponent

        EmptyState {
            Material.theme: Material.Light
        }
    }

    function cleanup() {
        AppScale.fontScale = 1.0
    }

    function test_headersInAList() {
        const list = createTemporaryObject(listComponent, root)
        waitForRendering(list)
        const headers = []
        for (const child of Array.from(list.contentItem.children))
            if (child.sectionText !== undefined)
                headers.push(child)
        const named = headers.find(header => header.sectionText !== "")
        compare(named.width, 300, "as wide as its list")
        compare(named.height, 40)
        const caption = findChild(named, "caption")
        verify(caption.width > 300, "a long caption is neither wrapped nor shortened")
        compare(caption.lineCount, 1)
        compare(caption.x, 8)
        compare(caption.textFormat, Text.PlainText)
    }

    function test_emptyCaptionHides() {
        const header = createTemporaryObject(headerComponent, root, { sectionText: "" })
        verify(!header.visible)
        compare(header.height, 40, "and keeps its height")
    }

    function test_headerOutsideAList() {
        const header = createTemporaryObject(headerComponent, root, { sectionText: "a" })
        compare(header.width, 0)
        compare(findChild(header, "caption").x, 8)
        AppScale.fontScale = 1.5
        compare(findChild(header, "caption").font.pixelSize, 24)
    }

    function test_emptyStateColumn_data() {
        return [
            { tag: "400 wide", width: 400, column: 360 },
            { tag: "300 wide", width: 300, column: 268 }
        ]
    }

    function test_emptyStateColumn(data) {
        const state = createTemporaryObject(emptyComponent, root, { width: data.width, height: 300, icon: Icons.faMusic })
        compare(findChild(state, "column").width, data.column)
        compare(findChild(state, "message").text, "No items found")
        verify(findChild(state, "circle").visible)
    }

    function test_messageAloneIsCentred() {
        const state = createTemporaryObject(emptyComponent, root, { width: 400, height: 300, emptyMessage: "Nothing here" })
        const message = findChild(state, "message")
        const column = findChild(state, "column")
        verify(!findChild(state, "circle").visible)
        compare(column.height, message.height, "no gap above the message")
        fuzzyCompare(message.mapToItem(state, 0, message.height / 2).y, 150, 1)
        state.showEmpty = false
        verify(!state.visible)
    }

    function test_themeAndFontScale() {
        const state = createTemporaryObject(emptyComponent, root, { width: 400, height: 300, icon: Icons.faMusic })
        AppScale.fontScale = 1.5
        compare(findChild(state, "message").font.pixelSize, 24)
        compare(findChild(state, "glyph").font.pixelSize, 36)
        compare(findChild(state, "circle").width, 64)
        state.Material.theme = Material.Dark
        verify(Qt.colorEqual(findChild(state, "circle").color, Theme.surfaceContainerHigh(Material.Dark)))
        verify(Qt.colorEqual(findChild(state, "message").color, Theme.onSurfaceVariant(Material.Dark)))
    }
}
