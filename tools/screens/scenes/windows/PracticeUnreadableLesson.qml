import QtQuick
import QtQuick.Controls
import tarvik

// The practice page over a lesson whose file is empty: the page says that
// it cannot be read and offers nothing to record.
Main {
    id: mainWindow

    property bool settled: false
    readonly property string lessonPath: "data/patterns/Songs/Empty lesson.wav"

    Component {
        id: practicePage

        TrainingPage {}
    }

    Timer {
        interval: 200
        running: true
        onTriggered: {
            sceneData.removeAll("data")
            sceneData.writeFile(mainWindow.lessonPath, "")
            const stack = mainWindow.pageArea as StackView
            stack.push(practicePage, { "referenceFilePath": sceneData.path(mainWindow.lessonPath) },
                       StackView.Immediate)
            settleTimer.start()
        }
    }

    Timer {
        id: settleTimer

        interval: 600
        onTriggered: mainWindow.settled = true
    }

    Component.onDestruction: sceneData.removeAll("data")
}
