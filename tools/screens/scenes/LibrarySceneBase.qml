import QtQuick
import QtQuick.Controls
import by.tarvik.statistics 1.0
import tarvik

// A page of the library or the recordings over a data directory laid out
// for one picture: lesson and take files, kept results and a history. The
// page is made once the store holds that data; a scene gives the page and
// may act on it once it is there (`prepare`).
Item {
    id: scene

    // Paths below the data directory.
    property var files: []
    // Lesson path below the data directory -> kept results.
    property var results: ({})
    property var history: []
    property url page
    property var pageProperties: ({})

    function prepare(item) {
    }

    // The first object below `item` with that object name, popups included.
    function find(item, name) {
        for (const child of Array.from(item.data || [])) {
            if (child.objectName === name)
                return child
            const found = find(child, name)
            if (found)
                return found
        }
        return null
    }

    StatisticsApi {
        id: store
    }

    function node(type, name, extra) {
        return Object.assign({ type: type, name: name, avg_result: 0, best_result: 0 }, extra)
    }

    // Every lesson is in the tree, as in the file of a store built from the
    // disk; those without results have none.
    function statisticsJson() {
        const top = { items: [] }
        const lessons = files.filter(path => path.startsWith("data/patterns/"))
        for (const path of lessons.concat(Object.keys(results).filter(path => lessons.indexOf(path) < 0))) {
            const parts = path.split("/")
            let folder = top
            for (const part of parts.slice(0, -1)) {
                let next = folder.items.find(item => item.name === part)
                if (!next) {
                    next = node("folder", part, { items: [], completeness: 0, total_files: 0, processed_files: 0 })
                    folder.items.push(next)
                }
                folder = next
            }
            const kept = results[path] || []
            folder.items.push(node("file", parts[parts.length - 1], {
                best_result: kept.length ? Math.max(...kept) : 0, results: kept, errors: kept.map(() => null)
            }))
        }
        return JSON.stringify({ items: top.items, history: history })
    }

    Component.onCompleted: {
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        for (const path of files)
            sceneData.writeFile(path, "RIFF")
        sceneData.writeFile("statistics.json", statisticsJson())
        store.reloadStatistics()
        pageLoader.setSource(page, pageProperties)
    }

    Component.onDestruction: {
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        store.reloadStatistics()
    }

    Loader {
        id: pageLoader

        anchors.fill: parent
        onLoaded: scene.prepare(item)
    }
}
