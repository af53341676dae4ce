import QtQuick
import QtTest
import by.tarvik.file 1.0
import by.tarvik.statistics 1.0

TestCase {
    id: root

    name: "StatisticsAndFiles"

    readonly property string lessonPath: "data/patterns/qml/lesson.wav"

    FileApi {
        id: files
    }

    StatisticsApi {
        id: stats
    }

    StatisticsApi {
        id: otherStats
    }

    SignalSpy {
        id: registeredSpy

        target: stats
        signalName: "resultRegistered"
    }

    SignalSpy {
        id: updatedSpy

        target: stats
        signalName: "statisticsUpdated"
    }

    function init() {
        testData.removeAll("data")
        testData.writeFile(lessonPath, "RIFF")
        testData.writeFile("data/patterns/qml/other.wav", "RIFF")
        testData.writeFile("data/records/take.wav", "RIFF")
        stats.clearAllStatistics()
        registeredSpy.clear()
        updatedSpy.clear()
    }

    function test_registerAndReadResults() {
        const absolute = files.getApplicationDirPath() + "/" + lessonPath
        stats.registerResult(absolute, 80)
        stats.registerResult(lessonPath, 60, 12.5)

        compare(registeredSpy.count, 2)
        compare(registeredSpy.signalArguments[0][0], absolute)
        compare(registeredSpy.signalArguments[0][1], 80)
        compare(updatedSpy.count, 2)

        compare(stats.getResultsForFile(absolute), [80, 60])
        const errors = stats.getErrorsForFile(lessonPath)
        compare(errors.length, 2)
        verify(errors[0] === undefined, "a take without error has no number")
        compare(errors[1], 12.5)
        compare(otherStats.getAvgResultForFile(lessonPath), 70, "instances share one store")
        compare(stats.getBestResultForFile(lessonPath), 80)

        const folder = stats.getAvgResultForFolder("data/patterns/qml")
        compare(folder.totalFiles, 2)
        compare(folder.processedFiles, 1)
        compare(folder.completeness, 50)
        compare(folder.avgBestResult, 80)

        const overall = stats.getOverallStatistics()
        compare(overall.totalFiles, 2)
        compare(overall.totalResults, 2)
        compare(overall.wellTrainedFiles, 0)
    }

    function test_history() {
        stats.registerHistoryEntry(files.getApplicationDirPath() + "/data/records/take.wav", lessonPath, 55)
        const history = stats.getAllHistory()
        compare(history.length, 1)
        compare(history[0].userRecordPath, "data/records/take.wav")
        compare(history[0].patternPath, lessonPath)
        compare(history[0].result, 55)
        verify(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/.test(history[0].date), history[0].date)

        stats.removeHistoryEntry("data/records/take.wav")
        compare(stats.getAllHistory().length, 0)
        compare(updatedSpy.count, 2)
    }

    function test_listingAndDeletion() {
        compare(files.getFolders("data/patterns"), ["qml"])
        const lessons = files.getFilesList("data/patterns/qml", ["*.wav"])
        compare(lessons.length, 2)
        compare(lessons[0].fileName, "lesson.wav")
        compare(lessons[0].directory, "")
        compare(Object.keys(files.getFiles("data", ["*.wav"])).sort(), ["patterns", "records"])
        verify(files.directoryExists("data/records"))
        verify(!files.directoryExists(lessonPath))

        verify(!files.deleteFile(lessonPath), "lessons are never deleted")
        verify(testData.exists(lessonPath))
        verify(files.deleteFile(files.getApplicationDirPath() + "/data/records/take.wav"))
        compare(files.getFilesList("data/records", ["*.wav"]).length, 0)
    }

    function test_urlsAndResources() {
        compare(files.getPathFromUrl(files.getUrlFromPath("/tmp/a b.wav")), "/tmp/a b.wav")
        compare(files.getPathFromUrl("https://example.org/a.wav"), "")
        compare(files.readTextResource("https://example.org/guide.md"), "")
        verify(files.readTextResource(Qt.resolvedUrl("qrc:/qt/qml/tarvik/ui/AppWindow.qml")).indexOf("ApplicationWindow") >= 0)
    }
}
