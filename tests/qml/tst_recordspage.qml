import QtQuick
import QtQuick.Controls
import QtTest
import tarvik

// The recordings page over takes and a history in the temporary data
// directory. Runs with the audio fake.
TestCase {
    id: root

    name: "RecordsPage"
    when: windowShown

    LibraryFixture {
        id: fixture
    }

    Component {
        id: hostComponent

        PageHost {}
    }

    function history(take, lesson, result) {
        return { userRecordPath: "data/records/" + take, patternPath: "data/patterns/" + lesson, result: result,
                 date: "2026-01-01T10:00:00" }
    }

    // Three takes at the top, one in a sub-folder; two of them scored, one
    // twice; a history entry whose take is gone.
    function layTakes() {
        fixture.lay([
            "data/records/2026-01-02_10-00-00.wav", "data/records/2026-01-01_10-00-00.wav",
            "data/records/2026-01-03_10-00-00.wav", "data/records/old/2025-12-31_09-00-00.wav",
            "data/records/loud.WAV", "data/records/notes.txt"
        ], {}, [
            history("2026-01-01_10-00-00.wav", "Scales/Major/Do re mi.wav", 55),
            history("2026-01-01_10-00-00.wav", "Scales/Major/Do re mi 2.wav", 91),
            history("2026-01-03_10-00-00.wav", "Songs/Root/Lullaby.wav", 72),
            history("gone.wav", "Songs/Root/Lullaby.wav", 10)
        ])
    }

    function openPage() {
        const host = createTemporaryObject(hostComponent, root)
        host.settingsApi.language = "en"
        const page = host.stack.push("qrc:/qt/qml/tarvik/ui/pages/RecordsPage.qml")
        verify(page)
        waitForRendering(host.contentItem)
        return { host: host, page: page }
    }

    function rows(page) {
        const list = findChild(page, "listView")
        const found = []
        for (const child of Array.from(list.contentItem.children))
            if (child.recordName !== undefined)
                found.push(child)
        return found.sort((a, b) => a.y - b.y)
    }

    function rowNamed(page, name) {
        return rows(page).find(row => row.recordName === name)
    }

    function search(page, text) {
        findChild(page, "searchBar").searchText = text
        return page.modelWrapper.items.map(entry => entry.fileName)
    }

    function historyPaths() {
        return fixture.store.getAllHistory().map(entry => entry.userRecordPath + "=" + entry.result)
    }

    function init() {
        fixture.reset()
    }

    // Writes of the statistics file logged after the first `lines` lines.
    function savedSince(lines) {
        return testLog.lines().slice(lines).filter(line => line.indexOf("Saved statistics to:") >= 0).length
    }

    function test_takesMergedWithHistory() {
        layTakes()
        const page = openPage().page
        compare(page.title, "My recordings")
        compare(page.navId, "records")
        compare(page.allFiles.map(entry => entry.fileName),
                ["2026-01-01_10-00-00.wav", "2026-01-02_10-00-00.wav", "2026-01-03_10-00-00.wav", "2025-12-31_09-00-00.wav"])
        const first = page.allFiles[0]
        compare(first.fullFilePath, "data/records/2026-01-01_10-00-00.wav")
        verify(first.isHistory)
        compare(first.result, 91, "the last entry wins")
        compare(first.patternName, "Scales/Major/Do re mi 2")
        compare(first.refFilePath, "data/patterns/Scales/Major/Do re mi 2.wav")
        verify(!page.allFiles[1].isHistory)
        compare(page.allFiles[1].refFilePath, "")
        compare(page.allFiles[3].directory, "old")
        const row = rowNamed(page, "2026-01-01_10-00-00.wav")
        compare(row.filePath, testData.path("data/records/2026-01-01_10-00-00.wav"))
        compare(row.result, 91)
        compare(row.patternName, "Scales/Major/Do re mi 2")
        verify(!rowNamed(page, "2026-01-02_10-00-00.wav").isHistory)
        verify(findChild(page, "actionButton").visible)
        verify(!findChild(page, "emptyState").visible)
    }

    function test_search_data() {
        return [
            { tag: "file name", text: "01-02", shown: ["2026-01-02_10-00-00.wav"] },
            { tag: "extension matches every take", text: "wav", shown: 4 },
            { tag: "lesson name in capitals", text: "LULLABY", shown: ["2026-01-03_10-00-00.wav"] },
            { tag: "category of the lesson", text: "scales/", shown: ["2026-01-01_10-00-00.wav"] },
            { tag: "not trimmed", text: " lullaby", shown: [] },
            { tag: "nothing", text: "zzz", shown: [] }
        ]
    }

    function test_search(data) {
        layTakes()
        const page = openPage().page
        const shown = search(page, data.text)
        if (typeof data.shown === "number")
            compare(shown.length, data.shown)
        else
            compare(shown, data.shown)
        compare(findChild(page, "actionButton").visible, shown.length > 0)
        verify(!findChild(page, "emptyState").visible, "no message while a search is typed")
    }

    function test_openPushesTheAnalysisView_data() {
        return [
            { tag: "with its lesson", take: "2026-01-03_10-00-00.wav", reference: "data/patterns/Songs/Root/Lullaby.wav" },
            { tag: "take alone", take: "2026-01-02_10-00-00.wav", reference: "" }
        ]
    }

    function test_openPushesTheAnalysisView(data) {
        layTakes()
        const opened = openPage()
        mouseClick(findChild(rowNamed(opened.page, data.take), "card"), 150, 40)
        const analysis = opened.host.stack.currentItem
        verify(analysis !== opened.page)
        tryVerify(() => !opened.page.visible, 2000, "covered once the push has run")
        compare(analysis.userFilePath, testData.path("data/records/" + data.take))
        compare(analysis.referenceFilePath, data.reference !== "" ? testData.path(data.reference) : "")
        // Coming back reloads: a take recorded meanwhile is listed.
        testData.writeFile("data/records/2026-01-04_10-00-00.wav", "RIFF")
        opened.host.stack.pop(null, StackView.Immediate)
        tryVerify(() => opened.page.allFiles.length === 5)
    }

    function test_singleDelete_data() {
        return [
            { tag: "with history", take: "2026-01-03_10-00-00.wav", history: ["data/records/2026-01-01_10-00-00.wav=55", "data/records/2026-01-01_10-00-00.wav=91", "data/records/gone.wav=10"] },
            { tag: "without history", take: "2026-01-02_10-00-00.wav", history: null }
        ]
    }

    function test_singleDelete(data) {
        layTakes()
        const page = openPage().page
        const before = historyPaths()
        mouseClick(findChild(rowNamed(page, data.take), "deleteButton"))
        verify(!testData.exists("data/records/" + data.take))
        tryVerify(() => page.allFiles.length === 3)
        compare(historyPaths(), data.history || before)
        verify(!rowNamed(page, data.take))
    }

    // A take whose file vanished behind the page's back, or a take that is
    // a link, loses its row and its history at a click; the link's target
    // stays. No message: nothing is left of the take.
    function test_goneOrLinkedTakeIsRemoved_data() {
        return [
            { tag: "vanished", take: "2026-01-03_10-00-00.wav", vanish: true },
            { tag: "linked", take: "2026-01-03_10-00-00.wav", link: "data/patterns/Songs/Root/Lullaby.wav" }
        ]
    }

    function test_goneOrLinkedTakeIsRemoved(data) {
        layTakes()
        if (data.link) {
            verify(testData.writeFile(data.link, "RIFF"))
            verify(testData.removeAll("data/records/" + data.take))
            verify(testData.link(data.link, "data/records/" + data.take))
        }
        const page = openPage().page
        verify(rowNamed(page, data.take))
        if (data.vanish)
            verify(testData.removeAll("data/records/" + data.take))
        mouseClick(findChild(rowNamed(page, data.take), "deleteButton"))
        tryVerify(() => page.allFiles.length === 3)
        verify(!rowNamed(page, data.take))
        verify(!testData.isLink("data/records/" + data.take))
        if (data.link)
            verify(testData.exists(data.link), "the lesson the link led to stays")
        compare(historyPaths(), ["data/records/2026-01-01_10-00-00.wav=55", "data/records/2026-01-01_10-00-00.wav=91",
                                 "data/records/gone.wav=10"])
        verify(!findChild(page, "deleteMessage").visible)
    }

    // A take still there after its delete button was clicked (the removal
    // failed) keeps its row and its score, and the page says so until the
    // message is dismissed.
    function test_takeThatStaysIsExplained() {
        layTakes()
        const page = openPage().page
        const before = historyPaths()
        const row = rowNamed(page, "2026-01-03_10-00-00.wav")
        row.deleted(row.filePath)
        wait(50)
        compare(page.allFiles.length, 4)
        compare(historyPaths(), before)
        verify(rowNamed(page, "2026-01-03_10-00-00.wav").isHistory)
        const message = findChild(page, "deleteMessage")
        verify(message.visible)
        verify(findChild(message, "deleteMessageText").text.indexOf("The recording 2026-01-03_10-00-00.wav could not be deleted") === 0)
        mouseClick(findChild(message, "dismissMessage"))
        verify(!message.visible)
    }

    function test_deleteAll_data() {
        return [
            { tag: "yes", answer: "confirmButton", deleted: true },
            { tag: "no", answer: "cancelButton", deleted: false }
        ]
    }

    function test_deleteAll(data) {
        layTakes()
        const page = openPage().page
        search(page, "lullaby")
        const saved = testLog.lines().length
        mouseClick(findChild(page, "actionButton"))
        const dialog = findChild(page, "confirmDialog")
        tryCompare(dialog, "opened", true)
        compare(dialog.header.text, "Delete All Records")
        compare(dialog.contentItem.text, "Are you sure you want to delete all records?")
        mouseClick(findChild(dialog.footer, data.answer))
        tryCompare(dialog, "visible", false)
        if (data.deleted) {
            compare(page.allFiles.length, 0, "every take of the last load, also the hidden ones")
            compare(savedSince(saved), 1, "the history of all takes goes in one write")
            compare(testData.entries("data/records"), ["loud.WAV", "notes.txt", "old"], "folders stay")
            compare(historyPaths(), ["data/records/gone.wav=10"])
            compare(findChild(page, "searchBar").searchText, "lullaby")
            verify(!findChild(page, "emptyState").visible, "hidden while the search is typed")
            search(page, "")
            verify(findChild(page, "emptyState").visible)
            compare(findChild(findChild(page, "emptyState"), "message").text, "No records found")
            verify(!findChild(page, "actionButton").visible)
        } else {
            compare(page.allFiles.length, 4)
            compare(historyPaths().length, 4)
        }
    }

    function test_deletingWhileTheListRebuilds() {
        failOnWarning(/.*/)
        layTakes()
        const page = openPage().page
        const first = findChild(rowNamed(page, "2026-01-01_10-00-00.wav"), "deleteButton")
        const second = findChild(rowNamed(page, "2026-01-02_10-00-00.wav"), "deleteButton")
        mouseClick(first)
        mouseClick(second)
        page.loadRecords()
        tryVerify(() => page.allFiles.length === 2)
        wait(50)
        compare(page.allFiles.map(entry => entry.fileName), ["2026-01-03_10-00-00.wav", "2025-12-31_09-00-00.wav"])
    }

    // Scores of a hand-edited or damaged statistics file: negative, text or
    // null is an unscored take (no word, a dash, an empty ring), never its
    // raw figure; above 100 reads as 100. No warning while the rows draw.
    function test_damagedScores() {
        fixture.lay(["data/records/a.wav", "data/records/b.wav", "data/records/c.wav", "data/records/d.wav"], {}, [
            history("a.wav", "L.wav", -5), history("b.wav", "L.wav", "NaN"),
            history("c.wav", "L.wav", 150), history("d.wav", "L.wav", null)
        ])
        // The store reads the file once, and says once what it mended.
        fixture.store.getAllHistory()
        failOnWarning(/.*/)
        const page = openPage().page
        for (const [name, percent, word, progress] of [["a.wav", "\u2013", "", 0], ["b.wav", "\u2013", "", 0],
                                                       ["c.wav", "100%", "Excellent", 1], ["d.wav", "\u2013", "", 0]]) {
            const row = rowNamed(page, name)
            verify(row.isHistory, name)
            compare(findChild(row, "percent").text, percent, name)
            compare(findChild(row, "grade").text, word, name)
            compare(findChild(row, "ring").progress, progress, name)
        }
    }

    function test_noTakes() {
        const page = openPage().page
        verify(findChild(page, "emptyState").visible)
        verify(!findChild(page, "actionButton").visible)
    }
}
