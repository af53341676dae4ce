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

    // The lesson row of a file name, and the header of a group.
    function holderOf(page, fileName) {
        const list = findChild(page, "listView")
        for (const child of Array.from(list.contentItem.children))
            if (child.objectName === "lessonHolder" && child.modelData.fileName === fileName)
                return child
        return null
    }

    function headerOf(page, group) {
        const list = findChild(page, "listView")
        for (const child of Array.from(list.contentItem.children))
            if (child.objectName === "groupHeader" && child.groupName === group)
                return child
        return null
    }

    function init() {
        fixture.reset()
    }

    function test_groupsInNaturalOrder() {
        layCategory()
        const page = openPage().page
        compare(names(page.allFiles), ["y.wav", "x.wav", "Lesson 1.wav", "Lesson 2.wav", "Lesson 10.wav", "a.wav", "B.WAV"])
        compare(page.allFiles.map(entry => entry.directory), ["a", "a/b", "Root", "Root", "Root", "Warm-ups", "Warm-ups"])
        const second = page.allFiles[3]
        compare(second.filePath, "data/patterns/songs/Lesson 2.wav")
        compare(second.fullPath, testData.path("data/patterns/songs/Lesson 2.wav"))
        compare(second.score, 89.9)
        verify(second.hasScore)
        compare(page.unfoldedCategory, "a", "the first group opens")
        compare(page.groupStats("Root"), { total: 3, done: 2 })
        compare(findChild(headerOf(page, "Root"), "groupProgress").text, "2 / 3")
        verify(!findChild(holderOf(page, "B.WAV"), "title"), "a closed group's rows are not made")
        mouseClick(findChild(headerOf(page, "Warm-ups"), "band"))
        compare(findChild(holderOf(page, "B.WAV"), "title").text, "B", "one final extension goes, in any case")
    }

    function test_filters_data() {
        return [
            { tag: "all", filter: "all", shown: ["y.wav", "x.wav", "Lesson 1.wav", "Lesson 2.wav", "Lesson 10.wav", "a.wav", "B.WAV"] },
            { tag: "new", filter: "noScore", shown: ["y.wav", "x.wav", "Lesson 1.wav", "a.wav"] },
            { tag: "improve", filter: "below90", shown: ["Lesson 2.wav"] },
            { tag: "mastered", filter: "above90", shown: ["Lesson 10.wav", "B.WAV"] }
        ]
    }

    function test_filters(data) {
        layCategory()
        const page = openPage().page
        mouseClick(findChild(page, "chip_" + data.filter))
        compare(page.currentFilter, data.filter)
        compare(names(page.visibleFiles), data.shown)
        for (const id of ["all", "noScore", "below90", "above90"])
            compare(findChild(page, "chip_" + id).selected, id === data.filter)
        compare(findChild(headerOf(page, "Root"), "groupProgress").text, "2 / 3", "progress counts every lesson")
    }

    function test_searchAndMessages_data() {
        return [
            { tag: "extension matches all", lay: true, filter: "all", search: "wav", count: 7, message: "" },
            { tag: "case-insensitive", lay: true, filter: "all", search: "LESSON 1", count: 2, message: "" },
            { tag: "group names are not searched", lay: true, filter: "all", search: "warm", count: 0, message: "No files match your search" },
            { tag: "search wins over filter", lay: true, filter: "below90", search: "zzz", count: 0, message: "No files match your search" },
            { tag: "filter alone", lay: false, filter: "above90", search: "", count: 0, message: "No files match the current filter" },
            { tag: "no lessons", lay: null, filter: "above90", search: "x", count: 0, message: "No files found" }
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
        compare(page.visibleFiles.length, data.count)
        const empty = findChild(page, "emptyState")
        compare(empty.visible, data.message !== "")
        if (data.message !== "")
            compare(findChild(empty, "message").text, data.message)
    }

    function test_oneOpenGroup() {
        layCategory()
        const page = openPage().page
        const shown = fileName => holderOf(page, fileName).shown
        verify(shown("y.wav") && !shown("Lesson 1.wav"))
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        compare(page.unfoldedCategory, "Root")
        verify(!shown("y.wav") && shown("Lesson 1.wav"))
        tryVerify(() => holderOf(page, "Lesson 1.wav").height > AppScale.listItemHeight, 1000, "opens over 200 ms")
        tryCompare(holderOf(page, "y.wav"), "height", 0)
        compare(findChild(headerOf(page, "Root"), "folderGlyph").text, Icons.faFolderOpen)
        compare(findChild(headerOf(page, "a"), "folderGlyph").text, Icons.faFolder)
        // The open group's header closes every group.
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        compare(page.unfoldedCategory, "")
        verify(!shown("Lesson 1.wav"))
        verify(!findChild(page, "emptyState").visible, "headers remain, no message")
        // While searching every group is open and headers ignore clicks.
        mouseClick(findChild(headerOf(page, "a"), "band"))
        findChild(page, "searchField").text = "wav"
        verify(shown("x.wav") && shown("Lesson 1.wav"))
        tryCompare(findChild(headerOf(page, "Root"), "chevron"), "rotation", 180)
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        compare(page.unfoldedCategory, "a")
        findChild(page, "searchField").text = ""
        verify(shown("y.wav") && !shown("Lesson 1.wav"), "the group open before is open again")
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
        verify(Qt.colorEqual(embedded.background.color, "transparent"))
    }

    function test_clickPushesPracticeAndScoresRefresh() {
        layCategory()
        const opened = openPage()
        const page = opened.page
        mouseClick(findChild(headerOf(page, "Root"), "band"))
        const holder = holderOf(page, "Lesson 1.wav")
        tryVerify(() => holder.height > AppScale.listItemHeight, 1000, "the group opens over 200 ms")
        compare(findChild(holder, "status").text, "Not practiced yet")
        mouseClick(findChild(holder, "card"))
        const practice = opened.host.stack.currentItem
        verify(practice !== page)
        tryVerify(() => !page.visible, 2000, "covered once the push has run")
        compare(practice.referenceFilePath, testData.path("data/patterns/songs/Lesson 1.wav"))
        fixture.store.registerResult(practice.referenceFilePath, 92)
        opened.host.stack.pop(null, StackView.Immediate)
        tryVerify(() => page.visible)
        compare(page.unfoldedCategory, "Root", "the open group stays open")
        compare(page.allFiles[2].score, 92)
        compare(page.groupStats("Root").done, 3)
        compare(findChild(holderOf(page, "Lesson 1.wav"), "status").text, "Excellent")
    }

    function test_keyboardOpensALesson() {
        layCategory()
        const opened = openPage()
        const page = opened.page
        const target = findChild(holderOf(page, "y.wav"), "card")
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
        compare(names(page.allFiles), ["y.wav", "z.wav"])
        compare(page.currentFilter, "noScore", "the filter stays")
        compare(findChild(page, "searchField").text, "y", "and the search")
        page.categoryPath = ""
        compare(names(page.allFiles), ["y.wav", "z.wav"], "an empty category changes nothing")
    }
}
