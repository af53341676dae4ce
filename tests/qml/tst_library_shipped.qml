import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import by.tarvik.file
import tarvik

// The library over the lessons the build ships (copied into the temporary
// data directory) and statistics files written for each test. The expected
// groups and counts are those of the shipped set: three categories, the
// second with 30 lessons in six numbered groups.
TestCase {
    id: root

    name: "LibraryShipped"
    when: windowShown

    readonly property string exercises: "2 Singing exercises"
    readonly property var exerciseGroups: ["1 Scales", "2 Arpeggios", "3 Intervals", "4 Staccato and legato",
                                           "5 Sustained notes", "6 Glides"]

    LibraryFixture {
        id: fixture
    }

    FileApi {
        id: fileApi
    }

    Component {
        id: hostComponent

        PageHost {}
    }

    // The data-relative path of the lesson numbered `number` in a group of
    // the exercises: shipped names begin with "(<number> ".
    function lessonPath(group, number) {
        const folder = "data/patterns/" + exercises + "/" + group
        const found = fileApi.getFilesList(folder, ["*.wav"]).find(entry => entry.fileName.startsWith("(" + number + " "))
        verify(found, "lesson " + number + " of " + group)
        return folder + "/" + found.fileName
    }

    // Scores at the band edges on the six scales, and one mastered glide.
    readonly property var bands: [
        { number: 1, score: 90, word: "Excellent", label: "90%", light: "#2E7D32", dark: "#81C784" },
        { number: 2, score: 89.9, word: "Good", label: "90%", light: "#E65100", dark: "#FFB74D" },
        { number: 3, score: 70, word: "Good", label: "70%", light: "#E65100", dark: "#FFB74D" },
        { number: 4, score: 69.9, word: "Medium", label: "70%", light: "#C62828", dark: "#E57373" },
        { number: 5, score: 20, word: "Bad", label: "20%", light: "#C62828", dark: "#E57373" },
        { number: 6, score: 19.9, word: "Failure", label: "20%", light: "#C62828", dark: "#E57373" }
    ]

    function layScores() {
        const results = {}
        for (const band of bands)
            results[lessonPath("1 Scales", band.number)] = [band.score]
        results[lessonPath("6 Glides", 2)] = [40, 95]
        fixture.lay([], results)
    }

    function init() {
        fixture.reset()
        verify(testData.copyFrom(shippedLessons, "data/patterns"), "the build's lessons at " + shippedLessons)
        fixture.lay([], {})
    }

    function openHost(width, height) {
        const host = createTemporaryObject(hostComponent, root, { width: width, height: height || 900 })
        host.settingsApi.language = "en"
        return host
    }

    function openLessons(properties, height) {
        const host = openHost(640, height)
        const page = host.stack.push("qrc:/qt/qml/tarvik/ui/pages/TemplateFilesPage.qml",
                                     Object.assign({ categoryPath: exercises, categoryName: exercises }, properties || {}))
        verify(page)
        waitForRendering(host.contentItem)
        return { host: host, page: page }
    }

    function openLibrary(width) {
        const host = openHost(width)
        const page = host.stack.push("qrc:/qt/qml/tarvik/ui/pages/TemplateCategoriesPage.qml")
        verify(page)
        waitForRendering(host.contentItem)
        return { host: host, page: page }
    }

    function listRows(page, kind) {
        wait(0)
        const list = findChild(page, "listView")
        return Array.from(list.contentItem.children).filter(child => child.objectName === kind).sort((a, b) => a.y - b.y)
    }

    function headerOf(page, group) {
        const row = listRows(page, "groupRow").find(row => row.group === group)
        return row ? row.item : null
    }

    function groupsOf(page) {
        const groups = []
        for (const entry of page.lessons.entries())
            if (groups.indexOf(entry.directory) < 0)
                groups.push(entry.directory)
        return groups
    }

    function categoryRows(page) {
        const list = findChild(page, "listView")
        return Array.from(list.contentItem.children).filter(child => child.itemData !== undefined).sort((a, b) => a.y - b.y)
    }

    function test_bandWordsAndColours() {
        layScores()
        const page = openLessons({}, 1400).page
        compare(page.unfoldedCategory, "1 Scales")
        const scales = listRows(page, "lessonRow")
        compare(scales.length, bands.length)
        for (const mode of [Material.Light, Material.Dark]) {
            page.Material.theme = mode
            const dark = mode === Material.Dark
            for (let i = 0; i < bands.length; ++i) {
                const band = bands[i]
                const row = scales[i].item.row
                const tag = band.score + (dark ? " dark" : " light")
                compare(findChild(row, "status").text, band.word, tag)
                const ring = findChild(row, "scoreRing")
                compare(findChild(ring, "label").text, band.label, tag)
                verify(Qt.colorEqual(ring.color, dark ? band.dark : band.light), tag + " ring")
                verify(Qt.colorEqual(findChild(row, "status").color, dark ? band.dark : band.light), tag + " status")
            }
        }
        page.Material.theme = Material.Light
        mouseClick(findChild(headerOf(page, "2 Arpeggios"), "band"))
        const unscored = listRows(page, "lessonRow")[0].item.row
        compare(findChild(unscored, "status").text, "Not practiced yet")
        compare(findChild(findChild(unscored, "scoreRing"), "label").text, "\u2013")
        verify(Qt.colorEqual(findChild(unscored, "scoreRing").color, Theme.outlineVariant(Material.Light)))
    }

    function test_groupsInNaturalOrder_data() {
        return [
            { tag: "voices", category: "1 Useful singing examples",
              groups: ["Musical singing/Alt", "Musical singing/Bass", "Musical singing/Soprano", "Musical singing/Tenor"] },
            { tag: "exercises", category: exercises, groups: exerciseGroups },
            { tag: "songs", category: "3 Song examples", groups: ["Root"] }
        ]
    }

    // Every shipped name begins with its number in the group; one more lesson
    // numbered 10 must follow 6, not 1.
    function test_groupsInNaturalOrder(data) {
        const first = fileApi.getFilesList("data/patterns/" + data.category, ["*.wav"])[0]
        const tenth = "data/patterns/" + data.category + "/" + (first.directory ? first.directory + "/" : "")
                      + "(10 Encore)  Do.wav"
        verify(testData.writeFile(tenth, "RIFF"))
        const page = openLessons({ categoryPath: data.category, categoryName: data.category }).page
        compare(groupsOf(page), data.groups)
        for (const group of data.groups) {
            const numbers = page.lessons.entries().filter(entry => entry.directory === group)
                                .map(entry => Number(/^\((\d+) /.exec(entry.fileName)[1]))
            const expected = numbers.slice().sort((a, b) => a - b)
            compare(numbers, expected, group)
        }
        const ofFirst = page.lessons.entries().filter(entry => entry.directory === data.groups[0])
        compare(ofFirst[ofFirst.length - 1].fileName, "(10 Encore)  Do.wav")
    }

    // rows: the list's rows, the headers and the rows of open groups (the
    // first group, "1 Scales", or every group while searching).
    function test_filtersAndSearch_data() {
        return [
            { tag: "all", filter: "all", search: "", count: 30, groups: exerciseGroups, rows: 12, message: "" },
            { tag: "new", filter: "noScore", search: "", count: 23, groups: exerciseGroups.slice(1), rows: 5, message: "" },
            { tag: "improve", filter: "below90", search: "", count: 5, groups: ["1 Scales"], rows: 6, message: "" },
            { tag: "mastered", filter: "above90", search: "", count: 2, groups: ["1 Scales", "6 Glides"], rows: 3, message: "" },
            // Group names are not searched: "legato" names a group too.
            { tag: "search", filter: "all", search: "legato", count: 2, groups: ["4 Staccato and legato"], rows: 3, message: "" },
            { tag: "search in capitals", filter: "all", search: "TENOR", count: 7, groups: exerciseGroups, rows: 13, message: "" },
            { tag: "search and filter", filter: "above90", search: "siren", count: 1, groups: ["6 Glides"], rows: 2, message: "" },
            { tag: "search matches nothing", filter: "all", search: "zzz", count: 0, groups: [], rows: 0,
              message: "No files match your search" },
            { tag: "filter keeps nothing", filter: "above90", search: "", count: 0, groups: [], rows: 0,
              message: "No files match the current filter", unscored: true }
        ]
    }

    function test_filtersAndSearch(data) {
        if (!data.unscored)
            layScores()
        const page = openLessons({}, 2400).page
        mouseClick(findChild(page, "chip_" + data.filter))
        compare(page.currentFilter, data.filter)
        // Typed into the field: the list follows every keystroke.
        mouseClick(findChild(page, "searchField"))
        let typed = ""
        for (const character of data.search) {
            keyClick(character)
            typed += character
            compare(page.lessons.searchText, typed)
        }
        compare(page.lessons.shownCount, data.count)
        compare(findChild(page, "listView").count, data.rows)
        compare(listRows(page, "groupRow").map(row => row.group), data.groups)
        compare(listRows(page, "lessonRow").length, data.rows - data.groups.length)
        const empty = findChild(page, "emptyState")
        compare(empty.visible, data.message !== "")
        if (data.message !== "")
            compare(findChild(empty, "message").text, data.message)
        compare(page.lessons.lessonCount, 30, "the heading's count stays")
    }

    function test_oneOpenGroupAndTheCount() {
        layScores()
        const page = openLessons({ embedded: true }).page
        compare(findChild(page, "lessonCount").text, "30 lessons")
        compare(findChild(page, "paneHeading").text, exercises)
        compare(findChild(headerOf(page, "1 Scales"), "groupProgress").text, "6 / 6")
        compare(findChild(headerOf(page, "6 Glides"), "groupProgress").text, "1 / 4")
        compare(page.unfoldedCategory, "1 Scales")
        mouseClick(findChild(headerOf(page, "3 Intervals"), "band"))
        compare(page.unfoldedCategory, "3 Intervals")
        const open = listRows(page, "lessonRow")
        compare(open.length, 6)
        verify(open.every(row => row.fullPath.indexOf("/3 Intervals/") > 0), "only the group opened shows")
        compare(findChild(headerOf(page, "3 Intervals"), "folderGlyph").text, Icons.faFolderOpen)
        compare(findChild(headerOf(page, "1 Scales"), "folderGlyph").text, Icons.faFolder)
        mouseClick(findChild(headerOf(page, "3 Intervals"), "band"))
        compare(page.unfoldedCategory, "")
        // Rows still fading in go once their fade is over.
        tryVerify(() => listRows(page, "lessonRow").length === 0, 1000, "closing the open group leaves all closed")
        compare(listRows(page, "groupRow").length, 6)
    }

    // From the library, single pane: the category, its first lesson, the
    // practice page with the lesson's absolute path; back, the new score.
    function test_clickPushesPracticeAndScoresRefresh() {
        const host = openLibrary(640).host
        const library = host.stack.currentItem
        compare(library.allFolders, ["1 Useful singing examples", exercises, "3 Song examples"])
        compare(categoryRows(library)[1].statusText, "0 of 30 lessons practiced")
        mouseClick(findChild(categoryRows(library)[1], "card"))
        const lessons = host.stack.currentItem
        compare(lessons.categoryPath, exercises)
        tryVerify(() => !host.stack.busy, 2000, "the push has run")
        const first = listRows(lessons, "lessonRow")[0]
        compare(findChild(first.item.row, "status").text, "Not practiced yet")
        mouseClick(findChild(first.item.row, "card"))
        const practice = host.stack.currentItem
        compare(practice.referenceFilePath, testData.path(lessonPath("1 Scales", 1)))
        tryVerify(() => !lessons.visible, 10000, "covered once the practice page has opened the lesson")
        fixture.store.registerResult(practice.referenceFilePath, 75)
        host.stack.pop(lessons, StackView.Immediate)
        tryVerify(() => lessons.visible)
        compare(findChild(listRows(lessons, "lessonRow")[0].item.row, "status").text, "Good")
        compare(findChild(headerOf(lessons, "1 Scales"), "groupProgress").text, "1 / 6")
        lessons.currentFilter = "below90"
        compare(lessons.lessons.shownCount, 1, "the new score counts in the filters")
        host.stack.pop(library, StackView.Immediate)
        tryCompare(categoryRows(library)[1], "statusText", "1 of 30 lessons practiced")
    }

    function test_twoPaneKeepsTheEmbeddedListAlive() {
        const opened = openLibrary(1280)
        const page = opened.page
        const loader = findChild(page, "filesLoader")
        const embedded = loader.item
        verify(embedded.embedded)
        compare(embedded.categoryPath, "1 Useful singing examples")
        const counts = [17, 30, 3]
        for (const i of [1, 2, 0]) {
            mouseClick(findChild(categoryRows(page)[i], "card"))
            compare(loader.item, embedded, "the same page, rebound")
            compare(embedded.categoryPath, page.allFolders[i])
            compare(embedded.lessons.lessonCount, counts[i])
            compare(findChild(embedded, "lessonCount").text, counts[i] + " lessons")
            verify(categoryRows(page)[i].selected)
        }
        compare(opened.host.stack.depth, 1, "nothing pushed")
    }

    function test_keyboardReachesAndOpensALesson() {
        const host = openLibrary(640).host
        const card = findChild(categoryRows(host.stack.currentItem)[0], "card")
        for (let i = 0; i < 10 && !card.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(card.activeFocus, "Tab reaches the first category")
        keyClick(Qt.Key_Space)
        const lessons = host.stack.currentItem
        compare(lessons.categoryPath, "1 Useful singing examples")
        tryVerify(() => lessons.visible)
        const lesson = findChild(listRows(lessons, "lessonRow")[0].item.row, "card")
        for (let i = 0; i < 20 && !lesson.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(lesson.activeFocus, "Tab reaches the first lesson of the open group")
        keyClick(Qt.Key_Enter)
        const path = host.stack.currentItem.referenceFilePath
        verify(path.startsWith(testData.path("data/patterns/1 Useful singing examples/Musical singing/Alt/(1 ")), path)
    }
}
