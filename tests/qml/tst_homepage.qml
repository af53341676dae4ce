pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import by.tarvik.statistics 1.0
import tarvik

// The home screen in an AppWindow of its own that records navigation, over
// real settings and statistics files in the temporary data directory.
TestCase {
    id: root

    name: "HomePage"
    when: windowShown

    StatisticsApi {
        id: store
    }

    Component {
        id: windowComponent

        AppWindow {
            id: hostWindow

            property alias stack: stackView
            property var navigations: []

            width: 640
            height: 900
            visible: true
            pageArea: stackView

            function navigateTo(destinationId: string) {
                navigations = navigations.concat([destinationId])
            }

            StackView {
                id: stackView

                anchors.fill: parent
                initialItem: HomePage {}
            }
        }
    }

    Component {
        id: bareHome

        HomePage {
            width: 640
            height: 900
        }
    }

    Component {
        id: coverPage

        Page {
            title: "Cover"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    // A statistics file whose lessons hold these results (a list of result
    // lists, one per lesson; best is the largest unless given).
    function statisticsJson(lessons) {
        const files = lessons.map((lesson, i) => ({
            type: "file",
            name: "lesson" + i + ".wav",
            avg_result: 0,
            best_result: lesson.best !== undefined ? lesson.best
                                                   : (lesson.results.length ? Math.max(...lesson.results) : 0),
            results: lesson.results,
            errors: lesson.results.map(() => null)
        }))
        const folder = name => items => ({ type: "folder", name: name, avg_result: 0, best_result: 0,
                                           completeness: 0, total_files: 0, processed_files: 0, items: items })
        return JSON.stringify({
            items: [folder("data")([folder("patterns")([folder("songs")(files)])])],
            history: []
        })
    }

    function useStatistics(lessons) {
        testData.removeAll("statistics.json")
        verify(testData.writeFile("statistics.json", statisticsJson(lessons)))
        store.reloadStatistics()
    }

    function useFreshLessons(count) {
        testData.removeAll("statistics.json")
        for (let i = 0; i < count; ++i)
            verify(testData.writeFile("data/patterns/scales/lesson" + i + ".wav", "RIFF"))
        store.reloadStatistics()
    }

    function openHome(width, fontScale) {
        const host = createTemporaryObject(windowComponent, root, { width: width || 640 })
        verify(host)
        // Texts are compared in English; the stored default is Russian.
        host.settingsApi.language = "en"
        host.settingsApi.fontSizeMultiplier = fontScale || 1.0
        // The page has the store read its file in the background.
        tryVerify(() => store.loaded, 5000, "the statistics are read")
        waitForRendering(host.contentItem)
        return host
    }

    function home(host) {
        return host.stack.get(0)
    }

    function named(host, name) {
        return findChild(home(host), name)
    }

    function tileValue(host, tile) {
        return findChild(named(host, tile), "valueLabel").text
    }

    function init() {
        testData.removeAll("settings.ini")
        testData.removeAll("data")
        testData.removeAll("statistics.json")
        store.reloadStatistics()
    }

    function cleanup() {
        AppScale.fontScale = 1.0
        AppScale.viewWidth = AppScale.designWidth
        AppScale.viewHeight = AppScale.designHeight
    }

    // A lesson is a WAV file whatever the case of its extension.
    function test_upperCaseExtensionCounts() {
        testData.removeAll("statistics.json")
        verify(testData.writeFile("data/patterns/scales/lower.wav", "RIFF"))
        verify(testData.writeFile("data/patterns/scales/UPPER.WAV", "RIFF"))
        verify(testData.writeFile("data/patterns/scales/notes.txt", "text"))
        store.reloadStatistics()
        const host = openHome()
        compare(tileValue(host, "exploredTile"), "0 / 2")
    }

    function test_freshLessonsShowZeroOfAll() {
        useFreshLessons(50)
        const host = openHome()
        compare(tileValue(host, "similarityTile"), "0%")
        compare(tileValue(host, "masteredTile"), "0")
        compare(tileValue(host, "exploredTile"), "0 / 50")
        compare(named(host, "overallProgressCircle").progress, 0)
        compare(named(host, "ringText").text, "0%")
        verify(!named(host, "unsavedWarning").visible)
        compare(home(host).title, "Practice studio")
    }

    function test_similarityRoundsHalfUp_data() {
        return [
            { tag: "87.5", results: [[85, 90]], shown: "88%" },
            { tag: "87.4", results: [[87.4]], shown: "87%" },
            { tag: "weighted by kept results", results: [[80, 80, 80], [100]], shown: "85%" },
            { tag: "none", results: [[], []], shown: "0%" }
        ]
    }

    function test_similarityRoundsHalfUp(data) {
        useStatistics(data.results.map(results => ({ results: results })))
        const host = openHome()
        compare(tileValue(host, "similarityTile"), data.shown)
    }

    function test_progressFigures() {
        useStatistics([{ results: [95] }, { results: [60, 70] }, { results: [] }])
        const host = openHome()
        compare(tileValue(host, "masteredTile"), "1")
        compare(tileValue(host, "exploredTile"), "2 / 3")
        fuzzyCompare(named(host, "overallProgressCircle").progress, 2 / 3, 1e-9)
        compare(named(host, "ringText").text, "67%")
    }

    function test_oneOfThreeIsAThirdOfTheRing() {
        useStatistics([{ results: [50] }, { results: [] }, { results: [] }])
        const host = openHome()
        const ring = named(host, "overallProgressCircle")
        fuzzyCompare(ring.progress, 1 / 3, 1e-9)
        tryCompare(ring, "animatedProgress", ring.progress, 2000)
        compare(named(host, "ringText").text, "33%")
    }

    function test_masteredNeedsResultsAndBestOf90_data() {
        return [
            { tag: "exactly 90", lesson: { results: [50], best: 90 }, mastered: "1" },
            { tag: "just below", lesson: { results: [89.99] }, mastered: "0" },
            { tag: "best without results", lesson: { results: [], best: 95 }, mastered: "0" }
        ]
    }

    function test_masteredNeedsResultsAndBestOf90(data) {
        useStatistics([data.lesson])
        const host = openHome()
        compare(tileValue(host, "masteredTile"), data.mastered)
    }

    function test_layoutBreakpoints_data() {
        return [
            { tag: "399", width: 399, compact: true, wide: false },
            { tag: "400", width: 400, compact: false, wide: false },
            { tag: "859", width: 859, compact: false, wide: false },
            { tag: "860", width: 860, compact: false, wide: true }
        ]
    }

    function test_layoutBreakpoints(data) {
        useFreshLessons(3)
        const host = openHome(data.width)
        const page = home(host)
        compare(AppScale.viewWidth, data.width)
        compare(page.compactHome, data.compact)
        compare(page.wideHome, data.wide)

        const heroLayout = named(host, "heroLayout")
        compare(heroLayout.anchors.leftMargin, data.compact ? 16 : 28)
        compare(named(host, "headline").font.pixelSize, data.compact ? 28 : 36)
        compare(named(host, "subHeadline").font.pixelSize, data.compact ? 15 : 17)
        compare(named(host, "heroStaff").height, data.compact ? 72 : 96)
        compare(named(host, "heroStaff").anchors.bottomMargin, data.compact ? 12 : 20)
        compare(named(host, "contentColumn").y, data.compact ? 4 : 8)
        compare(named(host, "tileGrid").rowSpacing, data.compact ? 8 : 12)
        compare(named(host, "tileGrid").columnSpacing, data.compact ? 8 : 12)
        compare(named(host, "overallProgressCircle").ringSize, data.compact ? 84 : (data.wide ? 132 : 100))
        compare(named(host, "pageGrid").columns, data.wide ? 2 : 1)
        compare(named(host, "progressLayout").columns, data.wide ? 1 : 2)
        compare(named(host, "progressTitle").horizontalAlignment, data.wide ? Text.AlignHCenter : Text.AlignLeft)

        // Hero, label, tiles and progress card from the top in one column;
        // hero and card side by side, 3 : 2, when wide.
        const hero = named(host, "hero")
        const card = named(host, "progressCard")
        const label = named(host, "sectionLabel")
        const tiles = named(host, "tileGrid")
        verify(hero.y < label.y && label.y < tiles.y)
        if (data.wide) {
            compare(card.y, hero.y)
            compare(card.height, hero.height)
            verify(card.x > hero.x + hero.width)
            fuzzyCompare(hero.width / card.width, 1.5, 0.02)
            compare(tiles.width, named(host, "pageGrid").width)
        } else {
            verify(card.y > tiles.y)
            compare(card.width, hero.width)
            compare(card.height, card.implicitHeight)
        }
        // Every row just as tall as its content asks, the chip included.
        verify(named(host, "languageChip").visible)
        const heroWants = named(host, "heroLayout").implicitHeight + (data.compact ? 40 : 56)
        if (data.wide)
            verify(hero.height >= heroWants)
        else
            compare(hero.height, heroWants)
        compare(named(host, "similarityTile").height, named(host, "similarityTile").implicitHeight)
        // Hero: its column centred, with the margin above it.
        fuzzyCompare(heroLayout.y, (hero.height - heroLayout.height) / 2, 0.5)
        verify(heroLayout.y >= (data.compact ? 20 : 28) - 0.5)
    }

    function test_tileColumns_data() {
        return [
            { tag: "narrow 1.6", width: 500, scale: 1.6, columns: 1 },
            { tag: "narrow 1.3", width: 500, scale: 1.3, columns: 3 },
            { tag: "compact 1.6", width: 360, scale: 1.6, columns: 1 },
            { tag: "wider 1.6", width: 520, scale: 1.6, columns: 3 }
        ]
    }

    function test_tileColumns(data) {
        useFreshLessons(3)
        const host = openHome(data.width, data.scale)
        compare(named(host, "tileGrid").columns, data.columns)
        const first = named(host, "similarityTile")
        const third = named(host, "exploredTile")
        if (data.columns === 1) {
            verify(third.y > first.y)
            compare(third.width, first.width)
        } else {
            compare(third.y, first.y)
            fuzzyCompare(first.width, third.width, 1)
            compare(third.height, first.height, "one row, one height")
        }
    }

    function test_ringFollowsFontScale_data() {
        return [
            { tag: "compact 1.0", width: 360, scale: 1.0, size: 84, line: 8, text: 18 },
            { tag: "normal 1.0", width: 640, scale: 1.0, size: 100, line: 9, text: 22 },
            { tag: "wide 1.0", width: 900, scale: 1.0, size: 132, line: 12, text: 29 },
            { tag: "normal 1.3", width: 640, scale: 1.3, size: 130, line: 12, text: 29 },
            { tag: "normal 1.6", width: 640, scale: 1.6, size: 130, line: 12, text: 29 },
            { tag: "wide 1.6", width: 900, scale: 1.6, size: 171.6, line: 15, text: 38 }
        ]
    }

    function test_ringFollowsFontScale(data) {
        useStatistics([{ results: [70] }])
        const host = openHome(data.width, data.scale)
        const ring = named(host, "overallProgressCircle")
        fuzzyCompare(ring.ringSize, data.size, 1e-9)
        fuzzyCompare(ring.width, data.size, 1e-6)
        compare(ring.lineWidth, data.line)
        const text = named(host, "ringText")
        compare(text.text, "100%")
        compare(text.font.pixelSize, data.text)
        // The widest figure stays inside the track, shrunk where it must.
        verify(text.contentWidth <= ring.width - 2 * ring.lineWidth, text.contentWidth + " in " + ring.width)
    }

    function test_figuresRefreshWhenShownAgain() {
        useStatistics([{ results: [] }, { results: [] }])
        const host = openHome()
        compare(tileValue(host, "exploredTile"), "0 / 2")

        host.stack.push(coverPage, {}, StackView.Immediate)
        tryCompare(home(host), "visible", false)
        // A take registered while the home page is covered.
        store.registerResult("data/patterns/songs/lesson1.wav", 92, 3)
        compare(tileValue(host, "exploredTile"), "0 / 2", "nothing refreshes a hidden page")

        host.stack.pop(StackView.Immediate)
        tryCompare(home(host), "visible", true)
        compare(tileValue(host, "exploredTile"), "1 / 2")
        compare(tileValue(host, "similarityTile"), "92%")
        compare(tileValue(host, "masteredTile"), "1")
        compare(named(host, "ringText").text, "50%")
    }

    function test_unreadableStatisticsFile() {
        useFreshLessons(3)
        // A folder where the file belongs: it can be neither read nor replaced.
        verify(testData.writeFile("statistics.json/keep.txt", "precious"))
        store.reloadStatistics()
        const host = openHome()
        compare(tileValue(host, "exploredTile"), "0 / 3", "the lessons on disk are listed")
        const warning = named(host, "unsavedWarning")
        verify(warning.visible)
        verify(warning.height > 0)
        compare(named(host, "unsavedWarningText").text,
                "Progress is not being saved: the statistics file cannot be read or written. New results will be lost when the app closes.")

        store.registerResult("data/patterns/scales/lesson0.wav", 80, 2)
        verify(testData.isDirectory("statistics.json"), "the folder is left in place")
        compare(testData.readFile("statistics.json/keep.txt"), "precious")
        compare(testData.entries("statistics.json"), ["keep.txt"])

        // The result lives on in memory and shows on the page's next refresh.
        home(host).updateStatistics()
        compare(tileValue(host, "exploredTile"), "1 / 3")
        verify(warning.visible)

        // Once the obstacle is gone and the store is read afresh, it is saved again.
        testData.removeAll("statistics.json")
        store.reloadStatistics()
        verify(!warning.visible)
    }

    function test_startAndProgressCardLeadToLibrary() {
        useFreshLessons(1)
        const host = openHome()
        mouseClick(named(host, "startButton"))
        compare(host.navigations, ["library"])
        mouseClick(named(host, "progressCard"))
        compare(host.navigations, ["library", "library"])
        mouseClick(named(host, "masteredTile"))
        compare(host.navigations.length, 2, "the tiles do not react")

        named(host, "progressCard").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(host.navigations.length, 3)
    }

    function test_tabReachesBothTargets() {
        const host = openHome()
        const button = named(host, "startButton")
        const card = named(host, "progressCard")
        button.forceActiveFocus(Qt.TabFocusReason)
        verify(button.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(card.activeFocus, "the card follows the button in the tab chain")
        keyClick(Qt.Key_Space)
        compare(host.navigations, ["library"])
    }

    function test_languageChipAndScrollBar() {
        const host = openHome()
        const chip = named(host, "languageChip")
        verify(chip.visible)
        // The chip names the interface language in that language, and
        // follows a change made while the page shows.
        const title = named(host, "languageTitle")
        host.settingsApi.language = "ru"
        compare(title.text, "Русский")
        host.settingsApi.language = "en"
        compare(title.text, "English")
        host.settingsApi.languageTitle = ""
        verify(!chip.visible)
        host.settingsApi.languageTitle = "Songs <b>of</b> home"
        verify(chip.visible)
        compare(named(host, "languageTitle").textFormat, Text.PlainText)

        // A bar only where the page can scroll.
        const bar = named(host, "scrollView").ScrollBar.vertical
        host.height = 2000
        tryCompare(host.contentItem, "height", 2000, 3000)
        compare(bar.policy, ScrollBar.AlwaysOff)
        host.height = 400
        tryCompare(host.contentItem, "height", 400, 3000)
        compare(bar.policy, ScrollBar.AlwaysOn)
        host.settingsApi.showNavigationMenu = true
        compare(bar.policy, ScrollBar.AsNeeded)
    }

    // Tiles side by side: their numbers share a baseline and one size, and
    // every caption stays inside its tile, in both languages.
    function test_tileRowAlignment_data() {
        return [
            { tag: "360 en", width: 360, language: "en" },
            { tag: "360 ru", width: 360, language: "ru" },
            { tag: "640 ru", width: 640, language: "ru" },
            { tag: "1280 en", width: 1280, language: "en" }
        ]
    }

    function test_tileRowAlignment(data) {
        useStatistics([{ results: [70] }, { results: [95] }, { results: [] }, { results: [] }, { results: [] },
                       { results: [] }, { results: [] }, { results: [] }, { results: [] }, { results: [] },
                       { results: [] }, { results: [] }])
        const host = openHome(data.width)
        host.settingsApi.language = data.language
        waitForRendering(host.contentItem)
        const page = home(host)
        const tiles = ["similarityTile", "masteredTile", "exploredTile"].map(name => named(host, name))
        const values = tiles.map(tile => findChild(tile, "valueLabel"))
        const baseline = value => value.mapToItem(page, 0, value.baselineOffset).y
        for (let i = 1; i < tiles.length; ++i) {
            fuzzyCompare(baseline(values[i]), baseline(values[0]), 0.5, tiles[i].objectName + " baseline")
            compare(values[i].font.pixelSize, values[0].font.pixelSize, tiles[i].objectName + " value size")
        }
        for (const tile of tiles) {
            const caption = findChild(tile, "titleLabel")
            verify(caption.contentWidth <= caption.width + 0.5, caption.text + " inside its tile")
            verify(!caption.truncated, caption.text + " whole")
            verify(!findChild(tile, "valueLabel").truncated, tile.objectName + " value whole")
        }
        // The ring's caption says what it counts, under the ring.
        const ring = named(host, "overallProgressCircle")
        const caption = named(host, "ringCaption")
        verify(caption.text.length > 0)
        verify(caption.mapToItem(page, 0, 0).y >= ring.mapToItem(page, 0, ring.height).y)
        // The arrow stays with its word.
        verify(named(host, "openLibraryLabel").text.endsWith("\u00a0\u00a0\u2192"))
    }

    // A large statistics file is read away from the interface thread: the
    // page is made and drawn with a dash for each figure, and the figures
    // follow once the file is in.
    function test_largeFileIsReadInTheBackground() {
        const lessons = []
        for (let i = 0; i < 4000; ++i)
            lessons.push({ results: [i % 100, 50, 60, 70, 80] })
        const history = []
        for (let i = 0; i < 40000; ++i)
            history.push({ userRecordPath: "data/records/take" + i + ".wav",
                           patternPath: "data/patterns/songs/lesson" + (i % 4000) + ".wav",
                           result: 50, date: "2026-01-01T10:00:00" })
        const json = JSON.parse(statisticsJson(lessons))
        json.history = history
        testData.removeAll("statistics.json")
        verify(testData.writeFile("statistics.json", JSON.stringify(json)))
        store.reloadStatistics()
        verify(!store.loaded)

        const host = createTemporaryObject(windowComponent, root, { width: 640 })
        host.settingsApi.language = "en"
        verify(!store.loaded, "nothing was read while the page was made")
        compare(tileValue(host, "exploredTile"), "–")
        compare(tileValue(host, "similarityTile"), "–")
        compare(named(host, "ringText").text, "–")
        waitForRendering(host.contentItem)
        tryVerify(() => store.loaded, 20000, "the statistics are read")
        compare(tileValue(host, "exploredTile"), "4000 / 4000")
        compare(named(host, "ringText").text, "100%")
    }

    // Whatever a damaged file holds, no figure reads "Infinity%".
    function test_hugeScoresNeverShowAsInfinity() {
        useStatistics([{ results: [1e308, 1e308, 1e308], best: 1e308 }, { results: [1e308] }])
        const host = openHome()
        compare(tileValue(host, "similarityTile"), "100%")
        compare(tileValue(host, "masteredTile"), "2")
        compare(named(host, "ringText").text, "100%")
    }

    function test_withoutWindow() {
        useFreshLessons(2)
        const page = createTemporaryObject(bareHome, root)
        tryVerify(() => store.loaded, 5000, "the statistics are read")
        compare(page.settingsApi, null)
        verify(!findChild(page, "languageChip").visible)
        const view = findChild(page, "scrollView")
        compare(view.ScrollBar.vertical.policy, view.contentHeight > view.availableHeight ? ScrollBar.AsNeeded
                                                                                          : ScrollBar.AlwaysOff)
        compare(findChild(findChild(page, "exploredTile"), "valueLabel").text, "0 / 2")
        page.startSinging() // nowhere to go: nothing happens
    }
}
