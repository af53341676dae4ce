import QtQuick
import by.tarvik.statistics 1.0

// Lays out lessons, takes and a statistics file in the tests' data
// directory ("testData") and points the process-wide store at them.
QtObject {
    id: fixture

    readonly property StatisticsApi store: StatisticsApi {}

    function node(type, name, extra) {
        return Object.assign({ type: type, name: name, avg_result: 0, best_result: 0 }, extra)
    }

    // results: lesson path relative to the data directory -> kept results.
    // history: [{ userRecordPath, patternPath, result, date }].
    function statisticsJson(results, history) {
        const top = { items: [] }
        for (const path in results) {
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
            const kept = results[path]
            folder.items.push(node("file", parts[parts.length - 1], {
                best_result: kept.length ? Math.max(...kept) : 0, results: kept, errors: kept.map(() => null)
            }))
        }
        return JSON.stringify({ items: top.items, history: history || [] })
    }

    function reset() {
        testData.removeAll("data")
        testData.removeAll("statistics.json")
        testData.removeAll("settings.ini")
        store.reloadStatistics()
    }

    // Files with these paths (relative to the data directory) and the store
    // holding these results and history.
    function lay(files, results, history) {
        for (const path of files)
            testData.writeFile(path, "RIFF")
        testData.removeAll("statistics.json")
        testData.writeFile("statistics.json", statisticsJson(results || {}, history))
        store.reloadStatistics()
    }
}
