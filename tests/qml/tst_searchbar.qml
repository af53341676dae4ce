import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtTest
import tarvik

TestCase {
    id: root

    name: "SearchBar"
    width: 640
    height: 300
    visible: true
    when: windowShown

    Component {
        id: barComponent

        ColumnLayout {
            property alias bar: bar
            width: 500

            SearchBar {
                id: bar
            }
        }
    }

    Component {
        id: actionComponent

        ColumnLayout {
            property alias bar: bar
            width: 500

            SearchActionBar {
                id: bar
                Layout.fillWidth: true
                actionButtonText: "Delete All"
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName })
    }

    function cleanup() {
        AppScale.viewWidth = AppScale.designWidth
        AppScale.fontScale = 1.0
    }

    function test_clearButtonComesWithText() {
        const bar = createTemporaryObject(barComponent, root).bar
        const clear = findChild(bar, "clearButton")
        const field = findChild(bar, "searchField")
        compare(bar.placeholderText, "Search")
        verify(!clear.visible)
        compare(bar.border.width, 0, "no border without focus")
        const fieldWidth = field.width
        mouseClick(field)
        verify(field.activeFocus)
        compare(bar.border.width, 2)
        keyClick(Qt.Key_V)
        compare(bar.text, "v", "the holder sees the text at once")
        verify(clear.visible)
        // The row is laid out again before the next frame, not at once.
        tryVerify(() => field.width < fieldWidth, 1000, "the clear button takes room")
        mouseClick(clear)
        compare(bar.text, "")
        verify(!clear.visible)
        tryCompare(field, "width", fieldWidth)
    }

    function test_compactAndWide_data() {
        return [
            { tag: "399", viewWidth: 399, height: 48, radius: 24, textShown: false, buttonWidth: 44, buttonHeight: 40 },
            { tag: "400", viewWidth: 400, height: 56, radius: 28, textShown: true, buttonWidth: 120, buttonHeight: 48 }
        ]
    }

    function test_compactAndWide(data) {
        AppScale.viewWidth = data.viewWidth
        AppScale.fontScale = 1.6
        const bar = createTemporaryObject(actionComponent, root).bar
        const search = findChild(bar, "searchBar")
        const button = findChild(bar, "actionButton")
        waitForRendering(bar)
        compare(search.height, data.height, "the pill keeps its height at any font scale")
        compare(search.radius, data.radius)
        compare(findChild(bar, "actionText").visible, data.textShown)
        compare(button.background.implicitWidth, data.buttonWidth)
        compare(button.background.implicitHeight, data.buttonHeight)
    }

    function test_actionBar() {
        const bar = createTemporaryObject(actionComponent, root).bar
        const search = findChild(bar, "searchBar")
        const button = findChild(bar, "actionButton")
        const changes = spy(bar, "searchChanged")
        const clicks = spy(bar, "actionButtonClicked")
        waitForRendering(bar)
        verify(Qt.colorEqual(button.background.color, Theme.error(bar.Material.theme)))
        verify(Qt.colorEqual(findChild(bar, "actionGlyph").color, Theme.onError(bar.Material.theme)))
        mouseClick(button)
        compare(clicks.count, 1)
        const hover = findChild(bar, "hoverLayer")
        mouseMove(button)
        tryCompare(hover, "opacity", 0.08, 1000)
        mouseMove(root, 630, 290)
        tryCompare(hover, "opacity", 0, 1000)
        bar.searchText = "take"
        compare(changes.count, 1)
        compare(changes.signalArguments[0][0], "take")
        mouseClick(findChild(bar, "clearButton"))
        compare(changes.count, 2)
        compare(changes.signalArguments[1][0], "")
        compare(bar.searchText, "")
        const narrow = search.width
        bar.actionButtonVisible = false
        tryVerify(() => search.width > narrow, 1000, "the field spans the row")
        compare(search.width, bar.width)
    }
}
