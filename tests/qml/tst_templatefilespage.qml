import QtQuick
import QtQuick.Controls
import QtTest
import tarvik

// The lesson list of one category over files and a statistics file in the
// temporary data directory, in a window with a page stack.
TestCase {
    id: root

    name: "TemplateFilesPage"
    when: windowShown

    readonly property string category: "data/patterns/songs/"

    LibraryFixture {
        id: fixture
    }

    Component {
        id: hostComponent

        PageHost {}
    }

    function layCategory() {
        fixture.lay([
            category + "Lesson 10.wav", category + "Lesson 2.wav", category + "Lesson 1.wav",
            category + "Warm-ups/a.wav", category + "Warm-ups/B.WAV", category + "Warm-ups/notes.txt",
            category + "a/y.wav", category + "a/b/x.wav"
        ], {
            [category + "Lesson 2.wav"]: [40, 89.9],
            [category + "Lesson 10.wav"]: [90],
            [category + "Warm-ups/B.WAV"]: [95]
        })
    }

    function openPage(properties, width) {
        const host = createTemporaryObject(hostComponent, root, { width: width || 640 })
        host.settingsApi.language = "en"
        const page = host.stack.push("qrc:/qt/qml/tarvik/ui/pages/TemplateFilesPage.qml",
                                     Object.assign({ categoryPath: "songs", categoryName: "songs" }, properties || {}))
        verify(page)
        waitForRendering(host.contentItem)
        return { host: host, page: page }
    }

    function names(list) {
        return list.map(entry => entry.fileName)
    }

    // The rows made for the model as it stands, top to bottom.
    function rows(page, kind) {
        wait(0)
        const list = findChild(page, "listView")
        return Array.from(list.contentItem.children).filter(child => child.objectName === kind).sort((a, b) => a.y - b.y)
    }

    // The row of a lesson by its title, and the header of a group.
    function lessonRow(page, title) {
        return rows(page, "lessonRow").find(row => row.title === title) || null
    }

    function headerOf(page, group) {
        const row = rows(page, "groupRow").find(row => row.group === group)
        return row ? row.item : null
    }

    function shownTitles(page) {
        return rows(page, "lessonRow").map(row => row.title)
    }

    function init() {
        fixture.reset()
    }

    function cleanup() {
        AppScale.fontScale = 1.0
    }

    function test_groupsInNaturalOrder() {
        layCategory()
        const page = openPage().page
        const all = page.lessons.entries()
        compare(names(all), ["y.wav", "x.wav", "Lesson 1.wav", "Lesson 2.wav", "Lesson 10.wav", "a.wav", "B.WAV"])
        compare(all.map(entry => entry.directory), ["a", "a/b", "Root", "Root", "Root", "Warm-ups", "Warm-ups"])
        const second = all[3]
        compare(second.filePath, "data/patterns/songs/Lesson 2.wav")
        compare(second.fullPath, testData.path("data/patterns/songs/Lesson 2.wav"))
        compare(second.score, 89.9)
        verify(second.hasScore)
        compare(page.unfoldedCategory, "a", "the first group opens")
        compare(page.groupStats("Root"), { total: 3, done: 2 })
        compare(findChild(headerOf(page, "Root"), "groupProgress").text, "2 / 3")
        compare(rows(page, "groupRow").map(row => row.group), ["a", "a/b", "Root", "Warm-ups"])
        compare(shownTitles(page), ["y"], "a closed group has no rows")
        const list = findChild(page, "listView")
        for (const row of rows(page, "groupRow").concat(rows(page, "lessonRow")))
            compare(row.width, list.width - list.ScrollBar.vertical.width, "the scroll bar covers no row")
        mouseClick(findChild(headerOf(page, "Warm-ups"), "band"))
        compare(shownTitles(page), ["a", "B"], "one final extension goes, in any case")
        compare(findChild(lessonRow(page, "B").item.row, "title").text, "B")
    }

    function test_filters_data() {
        return [
            { tag: "all", filter: "all", shown: ["y.wav", "x.wav", "Lesson 1.wav", "Lesson 2.wav", "Lesson 10.wav", "a.wav", "B.WAV"],
              groups: ["a", "a/b", "Root", "Warm-ups"] },
            { tag: "new", filter: "noScore", shown: ["y.wav", "x.wav", "Lesson 1.wav", "a.wav"], groups: ["a", "a/b", "Root", "Warm-ups"] },
            { tag: "improve", filter: "below90", shown: ["Lesson 2.wav"], groups: ["Root"] },
            { tag: "mastered", filter: "above90", shown: ["Lesson 10.wav", "B.WAV"], groups: ["Root", "Warm-ups"] }
        ]
    }

    function test_filters(data) {
        layCategory()
        const page = openPage().page
        mouseClick(findChild(page, "chip_" + data.filter))
        compare(page.currentFilter, data.filter)
        compare(names(page.lessons.shownEntries()), data.shown)
        compare(rows(page, "groupRow").map(row => row.group), data.groups, "a group that keeps no lesson has no header")
        for (const id of ["all", "noScore", "below90", "above90"])
            compare(findChild(page, "chip_" + id).selected, id === data.filter)
        compare(findChild(headerOf(page, "Root"), "groupProgress").text, "2 / 3", "progress counts every lesson")
    }

    function test_searchAndMessages_data() {
        return [
            { tag: "extension matches all", lay: true, filter: "all", search: "wav", count: 7, groups: 4, message: "" },
            { tag: "case-insensitive", lay: true, filter: "all", search: "LESSON 1", count: 2, groups: 1, message: "" },
            { tag: "not trimmed", lay: true, filter: "all", search: " 1", count: 2, groups: 1, message: "" },
            { groups: 0, tag: "group names are not searched", lay: true, filter: "all", search: "warm", count: 0, message: "No files match your search" },
            { groups: 0, tag: "search wins over filter", lay: true, filter: "below90", search: "zzz", count: 0, message: "No files match your search" },
            { groups: 0, tag: "filter alone", lay: false, filter: "above90", search: "", count: 0, message: "No files match the current filter" },
            { groups: 0, tag: "no lessons", lay: null, filter: "above90", search: "x", count: 0, message: "No files found" }
        ]
    }

    function test_searchAndMessages(data) {
        if (data.lay)
            layCategory()
        else if (data.lay === false)
            fixture.lay([category + "only.wav"], {})
        const page = openPage().page
        page.currentFilter = data.filter
        findChild(page, "searchField").text = data.search
        compare(page.lessons.shownCount, data.count)
        compare(findChild(page, "listView").count, data.count + data.groups, "every group shows open while searching")
        const empty = findChild(page, "emptyState")
        compare(empty.visible, data.message !== "")
        if (data.message !== "")
            compare(findChild(empty, "message").text, data.message)
    }

    function test_oneOpenGroup() {
        layCategory()
        const page = openPage().page
        compare(shownTitles(page), ["y"])
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        compare(page.unfoldedCategory, "Root")
        compare(shownTitles(page), ["Lesson 1", "Lesson 2", "Lesson 10"])
        tryCompare(lessonRow(page, "Lesson 1"), "opacity", 1, 1000, "fades in over 200 ms")
        compare(findChild(headerOf(page, "Root"), "folderGlyph").text, Icons.faFolderOpen)
        compare(findChild(headerOf(page, "a"), "folderGlyph").text, Icons.faFolder)
        // The open group's header closes every group.
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        compare(page.unfoldedCategory, "")
        compare(shownTitles(page), [])
        compare(rows(page, "groupRow").length, 4, "headers remain")
        verify(!findChild(page, "emptyState").visible, "no message")
        // While searching every group is open and headers ignore clicks.
        mouseClick(findChild(headerOf(page, "a"), "band"))
        findChild(page, "searchField").text = "wav"
        compare(findChild(page, "listView").count, 11, "four headers and every lesson")
        tryCompare(findChild(headerOf(page, "Root"), "chevron"), "rotation", 180)
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        compare(page.unfoldedCategory, "a")
        findChild(page, "searchField").text = ""
        compare(shownTitles(page), ["y"], "the group open before is open again")
    }

    // Opening a group below a long open one keeps its header in sight.
    function test_openingKeepsTheHeaderInSight() {
        const files = []
        for (let i = 1; i <= 40; ++i)
            files.push(category + "A/Lesson " + i + ".wav")
        files.push(category + "B/last.wav")
        fixture.lay(files, {})
        const page = openPage().page
        const list = findChild(page, "listView")
        list.positionViewAtEnd()
        mouseClick(findChild(headerOf(page, "B"), "band"))
        compare(page.unfoldedCategory, "B")
        const header = rows(page, "groupRow").find(row => row.group === "B")
        tryVerify(() => header.y >= list.contentY && header.y + header.height <= list.contentY + list.height, 1000)
        compare(shownTitles(page), ["last"])
    }

    // Rows beyond the view are made only as they come into it; Tab still
    // walks on through them, scrolling each focused row into sight.
    function test_tabRevealsRowsBeyondTheView() {
        const files = []
        for (let i = 1; i <= 40; ++i)
            files.push(category + "A/Lesson " + i + ".wav")
        fixture.lay(files, {})
        const page = openPage().page
        const list = findChild(page, "listView")
        const focusedRow = () => rows(page, "lessonRow").find(row => findChild(row.item.row, "card").activeFocus)
        for (let i = 0; i < 60 && !(focusedRow() && focusedRow().title === "Lesson 12"); ++i)
            keyClick(Qt.Key_Tab)
        const row = focusedRow()
        compare(row.title, "Lesson 12")
        verify(list.contentY > 0, "scrolled")
        verify(row.y >= list.contentY && row.y + row.height <= list.contentY + list.height, "in sight")
    }

    // Narrow, in Russian at a large font, the filter chips run past the
    // strip's edge; Tab brings each one it reaches wholly into sight, and
    // Shift+Tab the first one back.
    function test_tabRevealsChipsBeyondTheStrip() {
        layCategory()
        const opened = openPage({}, 360)
        opened.host.settingsApi.language = "ru"
        opened.host.settingsApi.fontSizeMultiplier = 1.6
        const page = opened.page
        const strip = findChild(page, "filterStrip")
        tryVerify(() => strip.contentWidth > strip.width + 50, 2000, "the chips overflow the strip")
        const chips = page.filters.map(filter => findChild(page, "chip_" + filter.id))
        const inSight = chip => chip.x >= strip.contentX && chip.x + chip.width <= strip.contentX + strip.width
        const reached = []
        for (let i = 0; i < 20 && reached.length < chips.length; ++i) {
            keyClick(Qt.Key_Tab)
            const focused = chips.find(chip => chip.activeFocus)
            if (!focused)
                continue
            if (reached.indexOf(focused) < 0)
                reached.push(focused)
            verify(inSight(focused), `${focused.objectName} in sight at ${strip.contentX}`)
        }
        compare(reached.length, chips.length, "Tab reaches every chip")
        verify(strip.contentX > 0, "scrolled")
        for (let i = 0; i < chips.length - 1; ++i)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(chips[0].activeFocus)
        compare(strip.contentX, 0)
    }

    // Chips beyond an edge of the strip show as a fade on that side, so a
    // narrow window shows that the strip scrolls; a strip that holds every
    // chip fades nowhere.
    function test_stripShowsItScrolls_data() {
        return [
            { tag: "400, ru, 1.3", width: 400, language: "ru", scale: 1.3, overflows: true },
            { tag: "400, en, 1.6", width: 400, language: "en", scale: 1.6, overflows: true },
            { tag: "1280, en, 1.0", width: 1280, language: "en", scale: 1.0, overflows: false }
        ]
    }

    function test_stripShowsItScrolls(data) {
        layCategory()
        const opened = openPage({}, data.width)
        opened.host.settingsApi.language = data.language
        opened.host.settingsApi.fontSizeMultiplier = data.scale
        const page = opened.page
        const strip = findChild(page, "filterStrip")
        const before = findChild(page, "moreChipsBefore")
        const after = findChild(page, "moreChipsAfter")
        waitForRendering(opened.host.contentItem)
        compare(strip.contentWidth > strip.width, data.overflows)
        verify(!before.visible)
        compare(after.visible, data.overflows)
        if (data.overflows) {
            compare(after.x + after.width, strip.width, "at the strip's right edge")
            strip.contentX = strip.contentWidth - strip.width
            verify(before.visible)
            verify(!after.visible)
            compare(before.x, 0)
        }
        opened.host.settingsApi.fontSizeMultiplier = 1.0
    }

    function test_countHeading_data() {
        return [
            { tag: "one", files: 1, text: "1 lesson" },
            { tag: "many", files: 7, text: "7 lessons" }
        ]
    }

    function test_countHeading(data) {
        if (data.files === 1)
            fixture.lay([category + "only.wav"], {})
        else
            layCategory()
        const pushed = openPage().page
        verify(!findChild(pushed, "paneHeading").visible, "a pushed page has the top bar")
        compare(pushed.title, "songs")
        const embedded = openPage({ embedded: true }).page
        verify(findChild(embedded, "paneHeading").visible)
        compare(findChild(embedded, "lessonCount").text, data.text)
        embedded.currentFilter = "above90"
        findChild(embedded, "searchField").text = "zzz"
        compare(findChild(embedded, "lessonCount").text, data.text, "filter and search leave the count")
        verify(Qt.colorEqual(embedded.background.color, "transparent"))
    }

    function test_clickPushesPracticeAndScoresRefresh() {
        layCategory()
        const opened = openPage()
        const page = opened.page
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        const row = lessonRow(page, "Lesson 1").item.row
        compare(findChild(row, "status").text, "Not practiced yet")
        mouseClick(findChild(row, "card"))
        const practice = opened.host.stack.currentItem
        verify(practice !== page)
        tryVerify(() => !page.visible, 2000, "covered once the push has run")
        compare(practice.referenceFilePath, testData.path("data/patterns/songs/Lesson 1.wav"))
        fixture.store.registerResult(practice.referenceFilePath, 92)
        opened.host.stack.pop(null, StackView.Immediate)
        tryVerify(() => page.visible)
        compare(page.unfoldedCategory, "Root", "the open group stays open")
        compare(page.lessons.entries()[2].score, 92)
        compare(page.groupStats("Root").done, 3)
        compare(findChild(headerOf(page, "Root"), "groupProgress").text, "3 / 3")
        compare(findChild(lessonRow(page, "Lesson 1").item.row, "status").text, "Excellent")
    }

    function test_keyboardOpensALesson() {
        layCategory()
        const opened = openPage()
        const page = opened.page
        const target = findChild(lessonRow(page, "y").item.row, "card")
        for (let i = 0; i < 20 && !target.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(target.activeFocus, "Tab reaches the first lesson of the open group")
        keyClick(Qt.Key_Return)
        compare(opened.host.stack.currentItem.referenceFilePath, testData.path("data/patterns/songs/a/y.wav"))
    }

    function test_newCategoryOpensItsFirstGroup() {
        layCategory()
        fixture.lay(["data/patterns/other/Z/z.wav", "data/patterns/other/Y/y.wav"], {})
        const page = openPage({ embedded: true }).page
        page.currentFilter = "noScore"
        findChild(page, "searchField").text = "y"
        page.categoryPath = "other"
        compare(page.unfoldedCategory, "Y")
        compare(names(page.lessons.entries()), ["y.wav", "z.wav"])
        compare(page.currentFilter, "noScore", "the filter stays")
        compare(findChild(page, "searchField").text, "y", "and the search")
        page.categoryPath = ""
        compare(names(page.lessons.entries()), ["y.wav", "z.wav"], "an empty category changes nothing")
    }
}
