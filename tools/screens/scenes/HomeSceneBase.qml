import QtQuick
import QtQuick.Controls
import by.tarvik.statistics 1.0
import tarvik

// The home page over a data directory laid out for one picture: the lesson
// files, and a statistics file (or something unreadable in its place). The
// page is made only once the store has been pointed at that data. Not
// bound: the scenes that derive from it create its page component.
Item {
    id: scene

    // Lesson paths below data/patterns.
    property var lessons: []
    // Kept results per lesson path; lessons not named have none.
    property var results: ({})
    // A folder in the statistics file's place: the store cannot save.
    property bool unreadable: false

    readonly property bool growToContent: true
    // The page reads the statistics in the background: the picture waits.
    readonly property bool settled: store.loaded

    implicitHeight: pageLoader.item ? pageLoader.item.implicitHeight : 0

    StatisticsApi {
        id: store
    }

    function node(type, name, extra) {
        return Object.assign({ type: type, name: name, avg_result: 0, best_result: 0 }, extra)
    }

    // A tree as the store writes it, with the figures of every lesson.
    function statisticsJson() {
        const root = node("folder", "data", { items: [] })
        const patterns = node("folder", "patterns", { items: [] })
        root.items.push(patterns)
        for (const path of lessons) {
            const parts = path.split("/")
            let folder = patterns
            for (const part of parts.slice(0, -1)) {
                let next = folder.items.find(item => item.name === part)
                if (!next) {
                    next = node("folder", part, { items: [], completeness: 0, total_files: 0, processed_files: 0 })
                    folder.items.push(next)
                }
                folder = next
            }
            const kept = results[path] || []
            const mean = kept.length ? kept.reduce((a, b) => a + b, 0) / kept.length : 0
            folder.items.push(node("file", parts[parts.length - 1], {
                avg_result: mean, best_result: kept.length ? Math.max(...kept) : 0,
                results: kept, errors: kept.map(() => null)
            }))
        }
        return JSON.stringify({ items: [root], history: [] })
    }

    Component.onCompleted: {
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        for (const path of lessons)
            sceneData.writeFile("data/patterns/" + path, "RIFF")
        if (unreadable)
            sceneData.writeFile("statistics.json/keep.txt", "kept")
        else if (Object.keys(results).length > 0)
            sceneData.writeFile("statistics.json", statisticsJson())
        store.reloadStatistics()
        pageLoader.active = true
    }

    // The data directory and the store are shared by every scene of a run:
    // the next scene starts from nothing, not from this one's files.
    Component.onDestruction: {
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        store.reloadStatistics()
    }

    Loader {
        id: pageLoader

        anchors.fill: parent
        active: false
        sourceComponent: HomePage {}
    }
}
