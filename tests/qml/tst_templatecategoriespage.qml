import QtQuick
import QtQuick.Controls
import QtTest
import tarvik

// The library page over category folders in the temporary data directory.
TestCase {
    id: root

    name: "TemplateCategoriesPage"
    when: windowShown

    LibraryFixture {
        id: fixture
    }

    Component {
        id: hostComponent

        PageHost {}
    }

    function layFolders(names) {
        const files = []
        for (const name of names)
            files.push("data/patterns/" + name + "/lesson 1.wav", "data/patterns/" + name + "/lesson 2.wav")
        fixture.lay(files, { ["data/patterns/" + names[0] + "/lesson 1.wav"]: [80] })
    }

    function openPage(width) {
        const host = createTemporaryObject(hostComponent, root, { width: width })
        host.settingsApi.language = "en"
        const page = host.stack.push("qrc:/qt/qml/tarvik/ui/pages/TemplateCategoriesPage.qml")
        verify(page)
        waitForRendering(host.contentItem)
        return { host: host, page: page }
    }

    function rows(page) {
        const list = findChild(page, "listView")
        const found = []
        for (const child of Array.from(list.contentItem.children))
            if (child.itemData !== undefined)
                found.push(child)
        return found.sort((a, b) => a.y - b.y)
    }

    function init() {
        fixture.reset()
    }

    function cleanup() {
        AppScale.viewWidth = AppScale.designWidth
    }

    function test_rowsAndSearch() {
        layFolders(["Vocal basics", "arias", "Advanced vocalises", "Breathing", "Songs"])
        const opened = openPage(640)
        const page = opened.page
        compare(page.title, "Lesson library")
        compare(page.navId, "library")
        compare(page.allFolders, ["Advanced vocalises", "arias", "Breathing", "Songs", "Vocal basics"])
        const icons = [Icons.faMusic, Icons.faMicrophoneLines, Icons.faGuitar, Icons.faMusic, Icons.faMicrophoneLines]
        compare(rows(page).map(row => row.icon), icons)
        const first = rows(page)[0]
        compare(first.filePath, testData.path("data/patterns/Advanced vocalises"))
        compare(rows(page)[4].statusText, "1 of 2 lessons practiced")
        compare(rows(page)[0].statusText, "0 of 2 lessons practiced", "a category the statistics do not name yet")
        // With the navigation menu off (the default) the bar is always on,
        // and the rows leave it its whole width.
        const list = findChild(page, "listView")
        const bar = list.ScrollBar.vertical
        compare(bar.policy, ScrollBar.AlwaysOn)
        verify(bar.width >= 12)
        compare(first.width, list.width - bar.width)
        verify(first.mapToItem(list, first.width, 0).x <= bar.x, "no row runs under the bar")
        findChild(page, "searchField").text = "voc"
        compare(rows(page).map(row => row.itemData), ["Advanced vocalises", "Vocal basics"])
        compare(rows(page).map(row => row.icon), [Icons.faMusic, Icons.faMicrophoneLines])
        findChild(page, "searchField").text = "zz"
        verify(findChild(page, "emptyState").visible)
        compare(findChild(findChild(page, "emptyState"), "message").text, "No categories match your search")
        findChild(page, "searchField").text = ""
        compare(rows(page).length, 5)
    }

    function test_noCategories() {
        const page = openPage(1280).page
        compare(page.allFolders, [])
        compare(page.selectedCategory, "")
        compare(findChild(findChild(page, "emptyState"), "message").text, "No categories found")
        verify(findChild(page, "paneEmptyState").visible)
        compare(findChild(findChild(page, "paneEmptyState"), "message").text, "Choose a category to see its lessons")
    }

    function test_panesByWidth_data() {
        return [
            { tag: "899", width: 899, twoPane: false, column: 760 },
            { tag: "900", width: 900, twoPane: true, column: 360 },
            { tag: "1050", width: 1050, twoPane: true, column: 420 },
            { tag: "1280", width: 1280, twoPane: true, column: 420 }
        ]
    }

    function test_panesByWidth(data) {
        layFolders(["a", "b"])
        const page = openPage(data.width).page
        compare(page.twoPane, data.twoPane)
        compare(findChild(page, "sidePane").visible, data.twoPane)
        const column = findChild(page, "categoryColumn")
        compare(column.width, data.twoPane ? data.column : Math.min(760, data.width - 2 * AppScale.pagePadding))
        if (!data.twoPane)
            fuzzyCompare(column.x + column.width / 2, data.width / 2, 1, "centred")
        compare(rows(page)[0].selected, data.twoPane, "the first category is selected in two panes")
    }

    function test_singlePanePushesTheLessonList() {
        layFolders(["a", "b"])
        const opened = openPage(640)
        mouseClick(findChild(rows(opened.page)[1], "card"))
        const files = opened.host.stack.currentItem
        compare(files.categoryPath, "b")
        compare(files.categoryName, "b")
        verify(!files.embedded)
    }

    function test_twoPaneKeepsTheEmbeddedListAlive() {
        layFolders(["a", "b", "c"])
        const opened = openPage(1280)
        const page = opened.page
        const loader = findChild(page, "filesLoader")
        const embedded = loader.item
        verify(embedded.embedded)
        verify(embedded.stackView === opened.host.stack, "it pushes on the window's stack")
        compare(embedded.categoryPath, "a")
        compare(embedded.lessons.lessonCount, 2)
        mouseClick(findChild(rows(page)[2], "card"))
        compare(page.selectedCategory, "c")
        compare(opened.host.stack.depth, 1, "nothing pushed")
        compare(loader.item, embedded, "the same page, rebound")
        compare(embedded.categoryPath, "c")
        compare(embedded.categoryName, "c")
        compare(embedded.lessons.entries()[0].filePath, "data/patterns/c/lesson 1.wav")
        verify(rows(page)[2].selected && !rows(page)[0].selected)
        // A search that hides the selection leaves the pane on it.
        findChild(page, "searchField").text = "a"
        compare(page.selectedCategory, "c")
        compare(loader.item, embedded)
        // A lesson of the pane opens above the library page.
        const list = findChild(embedded, "listView")
        wait(0)
        const row = Array.from(list.contentItem.children).find(child => child.objectName === "lessonRow"
                                                               && child.title === "lesson 1")
        mouseClick(findChild(row.item.row, "card"))
        tryCompare(opened.host.stack, "depth", 2)
        compare(opened.host.stack.currentItem.referenceFilePath, testData.path("data/patterns/c/lesson 1.wav"))
    }

    function test_leavingTwoPaneUnloads() {
        layFolders(["a", "b"])
        const opened = openPage(1280)
        const page = opened.page
        verify(findChild(page, "filesLoader").item)
        opened.host.width = 800
        tryVerify(() => !page.twoPane)
        tryVerify(() => !findChild(page, "filesLoader").item)
        verify(!rows(page)[0].selected)
        opened.host.width = 1280
        tryVerify(() => findChild(page, "filesLoader").item !== null)
        compare(findChild(page, "filesLoader").item.categoryPath, "a", "the remembered category")
    }

    function test_returningShowsNewProgress() {
        layFolders(["a", "b"])
        const opened = openPage(640)
        compare(rows(opened.page)[0].statusText, "1 of 2 lessons practiced")
        opened.host.stack.push(coverComponent, {}, StackView.Immediate)
        fixture.store.registerResult("data/patterns/a/lesson 2.wav", 50)
        opened.host.stack.pop(null, StackView.Immediate)
        tryCompare(rows(opened.page)[0], "statusText", "2 of 2 lessons practiced")
    }

    function test_keyboardReachesALesson() {
        layFolders(["a", "b"])
        const opened = openPage(640)
        const card = findChild(rows(opened.page)[0], "card")
        for (let i = 0; i < 10 && !card.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(card.activeFocus)
        keyClick(Qt.Key_Space)
        const files = opened.host.stack.currentItem
        compare(files.categoryPath, "a")
        tryVerify(() => files.visible)
        const lesson = findChild(findChild(files, "lessonRow").item.row, "card")
        for (let i = 0; i < 20 && !lesson.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(lesson.activeFocus)
        keyClick(Qt.Key_Enter)
        compare(opened.host.stack.currentItem.referenceFilePath, testData.path("data/patterns/a/lesson 1.wav"))
    }

    Component {
        id: coverComponent

        Page {}
    }
}
