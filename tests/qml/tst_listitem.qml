import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

TestCase {
    id: root

    name: "ListItem"
    width: 640
    height: 400
    visible: true
    when: windowShown

    LibraryFixture {
        id: fixture
    }

    Component {
        id: rowComponent

        Item {
            property alias row: row
            width: 500
            height: 300
            Material.theme: Material.Light

            ListItem {
                id: row
                width: 500
            }
        }
    }

    function makeRow(properties) {
        const holder = createTemporaryObject(rowComponent, root)
        // Properties first, then a fresh query, as a row made by a list.
        for (const key in properties)
            holder.row[key] = properties[key]
        holder.row.updateStatistics()
        waitForRendering(holder)
        return holder.row
    }

    function init() {
        fixture.reset()
    }

    function cleanup() {
        AppScale.fontScale = 1.0
        AppScale.viewWidth = AppScale.designWidth
    }

    // The words, and the status colour: Theme.scoreColor's bands are coarser.
    function test_lessonBands_data() {
        return [
            { tag: "90", score: 90, word: "Excellent", colour: "#2E7D32" },
            { tag: "89.9", score: 89.9, word: "Good", colour: "#E65100" },
            { tag: "70", score: 70, word: "Good", colour: "#E65100" },
            { tag: "69.9", score: 69.9, word: "Medium", colour: "#C62828" },
            { tag: "40", score: 40, word: "Medium", colour: "#C62828" },
            { tag: "20", score: 20, word: "Bad", colour: "#C62828" },
            { tag: "19.9", score: 19.9, word: "Failure", colour: "#C62828" },
            { tag: "0.1", score: 0.1, word: "Failure", colour: "#C62828" },
            { tag: "0", score: 0, word: "Not practiced yet", colour: "" },
            { tag: "unknown lesson", score: -1, word: "Not practiced yet", colour: "" }
        ]
    }

    function test_lessonBands(data) {
        const lesson = "data/patterns/scales/lesson.wav"
        fixture.lay([lesson], data.score >= 0 ? { [lesson]: [data.score] } : {})
        const row = makeRow({ filePath: testData.path(lesson), itemData: "lesson" })
        const status = findChild(row, "status")
        compare(status.text, data.word)
        compare(row.avgScore, Math.max(0, data.score))
        if (data.colour !== "") {
            verify(Qt.colorEqual(status.color, data.colour))
            compare(status.font.weight, Font.DemiBold)
        } else {
            verify(Qt.colorEqual(status.color, Theme.onSurfaceVariant(Material.Light)))
            compare(status.font.weight, Font.Normal)
            compare(findChild(row, "scoreRing").label, "\u2013")
        }
        verify(!findChild(row, "progressTrack").visible, "lessons have no bar")
    }

    function test_folderRow_data() {
        return [
            { tag: "3 of 10", practised: 3, total: 10, fill: 0.3, ring: "82%" },
            { tag: "more practised than on disk", practised: 3, total: 2, fill: 1, ring: "82%" },
            { tag: "unknown folder", practised: 0, total: 0, fill: 0, ring: "\u2013" }
        ]
    }

    function test_folderRow(data) {
        const files = []
        const results = {}
        for (let i = 0; i < data.total; ++i)
            files.push("data/patterns/songs/lesson" + i + ".wav")
        // Practised lessons average 82.4 of their bests.
        const bests = [80, 82.2, 85]
        for (let i = 0; i < data.practised; ++i)
            results["data/patterns/songs/lesson" + i + ".wav"] = [50, bests[i]]
        if (data.total > 0)
            fixture.lay(files, results)
        const row = makeRow({ isFolder: true, filePath: testData.path("data/patterns/songs"), itemData: "songs" })
        compare(findChild(row, "status").text, data.practised + " of " + data.total + " lessons practiced")
        verify(Qt.colorEqual(findChild(row, "status").color, Theme.onSurfaceVariant(Material.Light)),
               "a folder's status stays secondary whatever its score")
        compare(findChild(row, "scoreRing").label, data.ring)
        const track = findChild(row, "progressTrack")
        verify(track.visible)
        compare(track.width, 240)
        tryCompare(findChild(row, "progressFill"), "width", 240 * data.fill, 2000)
    }

    function test_upperCaseExtensionCounts() {
        fixture.lay(["data/patterns/songs/a.wav", "data/patterns/songs/B.WAV"], { "data/patterns/songs/B.WAV": [95] })
        const row = makeRow({ isFolder: true, filePath: "data/patterns/songs" })
        compare(findChild(row, "status").text, "1 of 2 lessons practiced")
    }

    function test_tileColours() {
        const roles = [[Theme.primaryContainer, Theme.onPrimaryContainer], [Theme.tertiaryContainer, Theme.onTertiaryContainer],
                       [Theme.secondaryContainer, Theme.onSecondaryContainer], [Theme.primaryContainer, Theme.onPrimaryContainer]]
        for (let i = 0; i < roles.length; ++i) {
            const row = makeRow({ itemIndex: i })
            verify(Qt.colorEqual(findChild(row, "tile").color, roles[i][0](Material.Light)), "fill " + i)
            verify(Qt.colorEqual(findChild(row, "tileGlyph").color, roles[i][1](Material.Light)), "ink " + i)
        }
    }

    function test_selectedLook() {
        const row = makeRow({ selected: true, itemData: "songs" })
        tryVerify(() => Qt.colorEqual(row.card.color, Theme.secondaryContainer(Material.Light)), 1000, "fades in 150 ms")
        compare(row.card.border.width, 0)
        verify(Qt.colorEqual(findChild(row, "title").color, Theme.onSecondaryContainer(Material.Light)))
    }

    function test_heights_data() {
        return [
            { tag: "1.0", scale: 1.0, wide: 84, compact: 76 },
            { tag: "1.3", scale: 1.3, wide: 109, compact: 99 },
            { tag: "1.6", scale: 1.6, wide: 126, compact: 114 }
        ]
    }

    function test_heights(data) {
        AppScale.fontScale = data.scale
        const row = makeRow({ itemData: "Short" })
        verify(row.height >= data.wide)
        AppScale.viewWidth = 399
        verify(row.height >= data.compact)
        tryCompare(findChild(row, "tile"), "width", 44)
        tryCompare(findChild(row, "scoreRing"), "width", 46)
    }

    function test_longTitleKeepsTwoLines() {
        const words = []
        for (let i = 0; i < 60; ++i)
            words.push("word" + i)
        const row = makeRow({ itemData: words.join(" ") })
        const title = findChild(row, "title")
        compare(title.lineCount, 2)
        verify(title.truncated)
        compare(row.height, Math.max(AppScale.listItemHeight, findChild(row, "contentRow").implicitHeight + 30))
    }

    function test_markupStaysText() {
        const row = makeRow({ itemData: "<b>bold</b> &amp;" })
        compare(findChild(row, "title").textFormat, Text.PlainText)
        compare(findChild(row, "title").text, "<b>bold</b> &amp;")
    }

    function test_refreshesWhenShownAgain() {
        const lesson = "data/patterns/scales/lesson.wav"
        fixture.lay([lesson], {})
        const row = makeRow({ filePath: lesson })
        compare(row.statusText, "Not practiced yet")
        row.visible = false
        fixture.store.registerResult(lesson, 91)
        compare(row.statusText, "Not practiced yet", "nothing refreshes a hidden row")
        row.visible = true
        compare(row.statusText, "Excellent")
        compare(row.avgScore, 91)
    }
}
