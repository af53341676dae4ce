pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

// Deletes real files in the test data directory through the real FileApi.
TestCase {
    id: root

    name: "DeleteButton"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: buttonComponent

        // Hover follows the platform's default, which is off offscreen.
        DeleteButton {
            x: 100
            y: 100
            hoverEnabled: true
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function makeButton(properties) {
        const button = createTemporaryObject(buttonComponent, root, properties || {})
        return {
            button: button,
            glyph: findChild(button, "glyph"),
            deleted: createTemporaryObject(spyComponent, root, { target: button, signalName: "fileDeleted" })
        }
    }

    function init() {
        testData.removeAll("data")
        mouseMove(root, 1, 1)
    }

    function test_deletesATakeAndAnnouncesIt_data() {
        return [
            { tag: "absolute", relative: "data/records/take.wav", absolute: true },
            { tag: "relative to the data directory", relative: "data/records/lesson/take.wav", absolute: false }
        ]
    }

    function test_deletesATakeAndAnnouncesIt(data) {
        verify(testData.writeFile(data.relative, "RIFF"))
        const path = data.absolute ? testData.path(data.relative) : data.relative
        const b = makeButton({ file: path })
        mouseClick(b.button)
        verify(!testData.exists(data.relative), "the take is gone")
        compare(b.deleted.count, 1)
        compare(b.deleted.signalArguments[0][0], path)
    }

    // Every click is reported, whatever the deletion did: the holder looks
    // at the file. A link among the takes goes itself, never its target.
    function test_everyClickAnnounced_data() {
        return [
            { tag: "missing", relative: "data/records/gone.wav", stays: false, warned: true },
            { tag: "outside the records", relative: "data/patterns/lesson.wav", write: true, stays: true, warned: true },
            { tag: "a folder", relative: "data/records/folder", folder: true, stays: true, warned: true },
            { tag: "a link to a lesson", relative: "data/records/linked.wav", link: "data/patterns/lesson.wav",
              stays: false, warned: false }
        ]
    }

    function test_everyClickAnnounced(data) {
        if (data.write)
            verify(testData.writeFile(data.relative, "RIFF"))
        if (data.folder)
            verify(testData.writeFile(data.relative + "/inner.wav", "RIFF"))
        if (data.link) {
            verify(testData.writeFile(data.link, "RIFF"))
            verify(testData.link(data.link, data.relative))
        }
        const path = testData.path(data.relative)
        const b = makeButton({ file: path })
        const warningsBefore = testLog.lines().filter(line => line.indexOf("File not deleted") >= 0).length
        mouseClick(b.button)
        compare(b.deleted.count, 1, "the holder hears of every click")
        compare(b.deleted.signalArguments[0][0], path)
        compare(testData.exists(data.relative) || testData.isLink(data.relative), data.stays)
        if (data.link)
            verify(testData.exists(data.link), "what the link points to stays")
        const warningsAfter = testLog.lines().filter(line => line.indexOf("File not deleted") >= 0).length
        compare(warningsAfter > warningsBefore, data.warned, "a warning names a file that was not deleted")
    }

    function test_emptyFileHidesTheButton() {
        const b = makeButton()
        verify(!b.button.visible)
        mouseClick(root, 125, 125)
        compare(b.deleted.count, 0)
        b.button.file = testData.path("data/records/take.wav")
        verify(b.button.visible)
    }

    function test_hoverGrowsTheGlyph_data() {
        return [
            { tag: "40", size: 40, idle: 20, hovered: 24 },
            { tag: "45", size: 45, idle: 22, hovered: 26 },
            { tag: "50", size: 50, idle: 25, hovered: 29 }
        ]
    }

    function test_hoverGrowsTheGlyph(data) {
        const b = makeButton({ file: "data/records/take.wav", width: data.size })
        compare(b.button.height, data.size)
        compare(b.button.background.radius, data.size / 2)
        compare(b.button.background.width, data.size, "the background fills the button")
        compare(b.glyph.text, Icons.faTrash)
        compare(b.glyph.font.pixelSize, data.idle)
        verify(Qt.colorEqual(b.button.background.color, "transparent"))
        mouseMove(b.button)
        verify(Qt.colorEqual(b.button.background.color, Theme.surfaceContainerLow(b.button.Material.theme)), "at once")
        verify(b.glyph.font.pixelSize < data.hovered, "grows over 100 ms")
        tryCompare(b.glyph.font, "pixelSize", data.hovered, 1000)
        mouseMove(root, 1, 1)
        verify(Qt.colorEqual(b.button.background.color, "transparent"))
        tryCompare(b.glyph.font, "pixelSize", data.idle, 1000)
    }

    function test_keys_data() {
        return [ { tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return } ]
    }

    function test_keys(data) {
        verify(testData.writeFile("data/records/take.wav", "RIFF"))
        const b = makeButton({ file: testData.path("data/records/take.wav") })
        b.button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        compare(b.deleted.count, 1)
        verify(!testData.exists("data/records/take.wav"))
    }

    Component {
        id: themedComponent

        Item {
            property alias button: button
            width: 200
            height: 200
            Material.theme: Material.Light

            DeleteButton {
                id: button
                x: 50
                y: 50
                file: "data/records/take.wav"
                hoverEnabled: true
            }
        }
    }

    function test_themeSwitchWhileHovered() {
        const holder = createTemporaryObject(themedComponent, root)
        const button = holder.button
        const glyph = findChild(button, "glyph")
        mouseMove(button)
        verify(Qt.colorEqual(button.background.color, Theme.surfaceContainerLow(Material.Light)))
        verify(Qt.colorEqual(glyph.color, Theme.onSurface(Material.Light)))
        holder.Material.theme = Material.Dark
        verify(Qt.colorEqual(button.background.color, Theme.surfaceContainerLow(Material.Dark)))
        verify(Qt.colorEqual(glyph.color, Theme.onSurface(Material.Dark)))
    }
}
