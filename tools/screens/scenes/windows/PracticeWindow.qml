import QtQuick
import QtQuick.Controls
import by.tarvik.statistics 1.0
import tarvik

// The practice page over a generated lesson with two earlier results, after
// no take, a good take or a poor one (`take`: "", "good", "poor").
Main {
    id: mainWindow

    property string take: ""
    property bool settled: false
    readonly property string lessonPath: "data/patterns/Songs/(Rising line) 1 - Do, Re, Mi, Fa.wav"

    StatisticsApi {
        id: store
    }

    Component {
        id: practicePage

        TrainingPage {}
    }

    Timer {
        interval: 200
        running: true
        onTriggered: {
            sceneData.removeAll("data")
            sceneData.removeAll("statistics.json")
            sceneData.writeLesson(mainWindow.lessonPath)
            store.reloadStatistics()
            store.registerResult(sceneData.path(mainWindow.lessonPath), 62.4, 14.2)
            store.registerResult(sceneData.path(mainWindow.lessonPath), 71.3, 11.6)
            const stack = mainWindow.pageArea as StackView
            const page = stack.push(practicePage, { "referenceFilePath": sceneData.path(mainWindow.lessonPath) },
                                    StackView.Immediate) as TrainingPage
            if (mainWindow.take === "good") {
                sceneData.writeTake("data/records/good.wav", 10, 1.0)
                page.updateUserUMP(sceneData.path("data/records/good.wav"), true)
            } else if (mainWindow.take === "poor") {
                sceneData.writeTake("data/records/poor.wav", 250, 1.1)
                page.updateUserUMP(sceneData.path("data/records/poor.wav"), true)
            }
            settleTimer.start()
        }
    }

    // The score columns' pulse ends before the picture.
    Timer {
        id: settleTimer

        interval: 600
        onTriggered: mainWindow.settled = true
    }

    Component.onDestruction: {
        sceneData.removeAll("data")
        sceneData.removeAll("statistics.json")
        store.reloadStatistics()
    }
}
