import QtQuick
import QtQuick.Controls.Material
import QtTest
import tarvik

// Runs with the audio fake: the row's play button has a FakeAudioApi.
TestCase {
    id: root

    name: "RecordItem"
    width: 640
    height: 300
    visible: true
    when: windowShown

    Component {
        id: rowComponent

        Item {
            property alias row: row
            width: 600
            height: 200
            Material.theme: Material.Light

            RecordItem {
                id: row
                width: 600
                recordName: "2026-01-01_10-00-00.wav"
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

    function makeRow(properties) {
        const holder = createTemporaryObject(rowComponent, root)
        for (const key in properties)
            holder.row[key] = properties[key]
        waitForRendering(holder)
        return holder.row
    }

    function init() {
        mouseMove(root, 630, 290)
    }

    function cleanup() {
        AppScale.viewWidth = AppScale.designWidth
        AppScale.fontScale = 1.0
    }

    function test_grades_data() {
        return [
            { tag: "90", result: 90, word: "Excellent", band: 95, percent: "90%" },
            { tag: "89.99", result: 89.99, word: "Good", band: 75, percent: "90%" },
            { tag: "70", result: 70, word: "Good", band: 75, percent: "70%" },
            { tag: "69.99", result: 69.99, word: "Medium", band: 10, percent: "70%" },
            { tag: "40", result: 40, word: "Medium", band: 10, percent: "40%" },
            { tag: "39.99", result: 39.99, word: "Bad", band: 10, percent: "40%" },
            { tag: "20", result: 20, word: "Bad", band: 10, percent: "20%" },
            { tag: "19.99", result: 19.99, word: "Failure", band: 10, percent: "20%" },
            { tag: "84.5 rounds up", result: 84.5, word: "Good", band: 75, percent: "85%" },
            { tag: "0.01", result: 0.01, word: "Failure", band: 10, percent: "0%" },
            { tag: "150 reads as 100", result: 150, word: "Excellent", band: 95, percent: "100%" },
            // A scored 0 is the lowest band like any low score; only a
            // result that is no score has no word.
            { tag: "0", result: 0, word: "Failure", band: 10, percent: "0%" },
            // No figure either: a dash, as for a lesson never sung.
            { tag: "negative", result: -1, word: "", band: NaN, percent: "\u2013" },
            { tag: "NaN", result: NaN, word: "", band: NaN, percent: "\u2013" }
        ]
    }

    function test_grades(data) {
        for (const mode of [Material.Light, Material.Dark]) {
            const row = makeRow({ isHistory: true, result: data.result, patternName: "songs/Root/Lesson 1" })
            row.parent.Material.theme = mode
            const grade = findChild(row, "grade")
            const ring = findChild(row, "ring")
            verify(grade.visible)
            compare(grade.text, data.word)
            compare(findChild(row, "percent").text, data.percent)
            fuzzyCompare(ring.progress, isNaN(data.band) ? 0 : Math.min(data.result / 100, 1), 1e-9)
            if (!isNaN(data.band)) {
                verify(Qt.colorEqual(grade.color, Theme.gradeColor(data.band, mode)), "the band's colour")
                verify(Qt.colorEqual(ring.color, grade.color))
            } else {
                verify(Qt.colorEqual(grade.color, Theme.onSurfaceVariant(mode)))
                verify(Qt.colorEqual(ring.color, Theme.primary(mode)))
            }
        }
    }

    function test_linesShown_data() {
        return [
            { tag: "no history", isHistory: false, pattern: "songs/a", lesson: false, grade: false, ring: false },
            { tag: "history without lesson", isHistory: true, pattern: "", lesson: false, grade: true, ring: true },
            { tag: "history with lesson", isHistory: true, pattern: "songs/a", lesson: true, grade: true, ring: true }
        ]
    }

    function test_linesShown(data) {
        const row = makeRow({ isHistory: data.isHistory, patternName: data.pattern, result: 75 })
        compare(findChild(row, "lessonLine").visible, data.lesson)
        compare(findChild(row, "grade").visible, data.grade)
        compare(findChild(row, "ring").visible, data.ring)
        const name = findChild(row, "name")
        const ringBox = findChild(row, "ringBox")
        compare(name.mapToItem(row, name.width, 0).x, ringBox.mapToItem(row, 0, 0).x - 16, "names end at the same point")
    }

    // Narrow, the name runs across the card above the ring and the buttons
    // (no icon); wide, the icon leads and everything shares one row.
    function test_compactSizes_data() {
        return [
            { tag: "compact", viewWidth: 399, icon: false, nameLeft: 12, ring: 48, right: 8 },
            { tag: "wide", viewWidth: 400, icon: true, nameLeft: 88, ring: 64, right: 16 }
        ]
    }

    function test_compactSizes(data) {
        AppScale.viewWidth = data.viewWidth
        const row = makeRow({ isHistory: true, result: 50, filePath: "/tmp/takes/take.wav" })
        const card = findChild(row, "card")
        compare(findChild(row, "iconCircle").visible, data.icon)
        if (data.icon)
            compare(findChild(row, "iconCircle").x, 24)
        const name = findChild(row, "name")
        compare(name.mapToItem(card, 0, 0).x, data.nameLeft)
        const ringBox = findChild(row, "ringBox")
        compare(ringBox.width, data.ring)
        const play = findChild(row, "playButton")
        const del = findChild(row, "deleteButton")
        compare(card.width - del.mapToItem(card, del.width, 0).x, data.right)
        compare(play.width, 40)
        compare(del.width, 40)
        if (data.icon) {
            compare(row.height, 110)
        } else {
            compare(name.mapToItem(card, name.width, 0).x, card.width - 12)
            verify(ringBox.mapToItem(card, 0, 0).y >= name.mapToItem(card, 0, name.height).y, "the ring is below the name")
            verify(card.height >= del.mapToItem(card, 0, del.height).y + 8, "the buttons stay on the card")
        }
    }

    // At 400 design pixels and less (compact) and wider, at every font
    // size, a date-and-time name stays whole on one line, shrinking rather
    // than breaking at its hyphens; the row holds everything and the
    // percentage stays inside its ring.
    function test_largeFontKeepsTheNameWhole_data() {
        // Rows as wide as the recordings page gives them.
        const rows = []
        for (const scale of [1.0, 1.3, 1.6])
            rows.push({ tag: "compact 360, " + scale, viewWidth: 360, width: 336, scale: scale },
                      { tag: "compact 400, " + scale, viewWidth: 399, width: 376, scale: scale },
                      { tag: "wide, " + scale, viewWidth: 640, width: 592, scale: scale })
        return rows
    }

    function test_largeFontKeepsTheNameWhole(data) {
        AppScale.viewWidth = data.viewWidth
        AppScale.fontScale = data.scale
        const row = makeRow({ width: data.width, isHistory: true, result: 100, recordName: "2026-12-17_20-45-11.wav",
                              patternName: "Scales/Major/(2 Up and down)  Do, Re, Mi", filePath: "/tmp/takes/take.wav" })
        const name = findChild(row, "name")
        const card = findChild(row, "card")
        verify(!name.truncated)
        compare(name.lineCount, 1)
        verify(name.contentWidth <= name.width, name.contentWidth + " > " + name.width)
        verify(name.fontInfo.pixelSize >= Math.round(AppScale.fs(16) * 0.7))
        verify(!findChild(row, "lessonName").truncated)
        const lowest = Math.max(...["name", "lessonLine", "grade", "ringBox", "deleteButton"].map(
            objectName => { const item = findChild(row, objectName); return item.mapToItem(card, 0, item.height).y }))
        verify(lowest <= card.height, lowest + " > " + card.height)
        const percent = findChild(row, "percent")
        verify(percent.contentWidth <= findChild(row, "ring").width - 10, "the figure stays inside the track")
    }

    function test_iconColours() {
        const roles = [Theme.primaryContainer, Theme.secondaryContainer, Theme.tertiaryContainer, Theme.primaryContainer]
        for (let i = 0; i < roles.length; ++i) {
            const row = makeRow({ itemIndex: i })
            verify(Qt.colorEqual(findChild(row, "iconCircle").color, roles[i](Material.Light)))
            verify(Qt.colorEqual(findChild(row, "iconGlyph").color, Theme.onPrimaryContainer(Material.Light)))
        }
    }

    function test_elision() {
        const row = makeRow({ isHistory: true, recordName: "x".repeat(200) + ".wav",
                              patternName: "songs/" + "y".repeat(200) + "/" + "z".repeat(200) })
        compare(findChild(row, "name").elide, Text.ElideRight)
        verify(findChild(row, "name").truncated)
        for (const line of ["lessonName", "lessonFolder"]) {
            compare(findChild(row, line).elide, Text.ElideRight, line + " keeps its start")
            verify(findChild(row, line).truncated, line)
        }
    }

    // The lesson's name leads its line and its folder sits beneath it, both
    // starting after the glyph; a lesson outside any folder has no second line.
    function test_lessonCaption_data() {
        return [
            { tag: "category and group", pattern: "1 Useful singing examples/Scales/(2 Up and down)  Do, Re, Mi",
              title: "(2 Up and down)  Do, Re, Mi", folder: "1 Useful singing examples/Scales" },
            { tag: "category", pattern: "3 Song examples/(3 Ode to Joy, alto)  Mi, Mi, Fa, Sol",
              title: "(3 Ode to Joy, alto)  Mi, Mi, Fa, Sol", folder: "3 Song examples" },
            { tag: "no folder", pattern: "Lesson 1", title: "Lesson 1", folder: "" }
        ]
    }

    function test_lessonCaption(data) {
        for (const viewWidth of [360, 640]) {
            AppScale.viewWidth = viewWidth
            const row = makeRow({ isHistory: true, result: 55, patternName: data.pattern })
            const title = findChild(row, "lessonName")
            const folder = findChild(row, "lessonFolder")
            compare(title.text, data.title)
            verify(!title.truncated)
            compare(folder.visible, data.folder !== "")
            if (data.folder === "")
                continue
            compare(folder.text, data.folder)
            compare(folder.mapToItem(row, 0, 0).x, title.mapToItem(row, 0, 0).x, "aligned under the name")
            verify(folder.mapToItem(row, 0, 0).y >= title.mapToItem(row, 0, title.height).y, "beneath the name")
            const grade = findChild(row, "grade")
            verify(grade.mapToItem(row, 0, 0).y >= folder.mapToItem(row, 0, folder.height).y, "the grade follows")
            verify(grade.mapToItem(row, 0, grade.height).y <= findChild(row, "card").height + 4, "all on the card")
        }
    }

    function test_hoverAndClicks() {
        testData.writeFile("data/records/take.wav", "RIFF")
        const row = makeRow({ filePath: testData.path("data/records/take.wav") })
        const card = findChild(row, "card")
        const clicks = spy(row, "clicked")
        const deletions = spy(row, "deleted")
        mouseMove(card, 200, 40)
        verify(Qt.colorEqual(card.color, Theme.surfaceContainerLow(Material.Light)), "the fill changes at once")
        tryCompare(findChild(row, "hoverLayer"), "opacity", 0.08, 1000)
        mouseClick(findChild(row, "playButton"))
        compare(clicks.count, 0, "the buttons take their own clicks")
        compare(fakes.lastAudio.callsOf("play"), [[testData.path("data/records/take.wav")]])
        mouseClick(card, 200, 40)
        compare(clicks.count, 1)
        mouseClick(findChild(row, "deleteButton"))
        compare(clicks.count, 1)
        compare(deletions.count, 1)
        compare(deletions.signalArguments[0][0], testData.path("data/records/take.wav"))
        verify(!testData.exists("data/records/take.wav"))
        mouseMove(root, 630, 290)
        verify(Qt.colorEqual(card.color, Theme.surface(Material.Light)))
    }

    // The page decides what a click did: a take already gone is reported
    // like any other.
    function test_clickOnAGoneTakeIsAnnounced() {
        const row = makeRow({ filePath: testData.path("data/records/missing.wav") })
        const deletions = spy(row, "deleted")
        mouseClick(findChild(row, "deleteButton"))
        compare(deletions.count, 1)
        compare(deletions.signalArguments[0][0], testData.path("data/records/missing.wav"))
    }

    function test_noFileNoButtons() {
        const row = makeRow({ filePath: "" })
        verify(!findChild(row, "playButton").visible)
        verify(!findChild(row, "deleteButton").visible)
    }
}
