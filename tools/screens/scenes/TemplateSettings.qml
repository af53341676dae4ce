import QtQuick
import QtQuick.Controls
import tarvik

// The analysis view with its settings pane shown: beside the charts on a
// wide window, in their place on a narrow one.
Item {
    id: scene

    property TemplatePage page: null
    // The page reads its files after its first frame.
    readonly property bool settled: page !== null && page.initialized

    Component {
        id: pageComponent

        TemplatePage {
            anchors.fill: parent
            showSettings: true
        }
    }

    Component.onCompleted: {
        sceneData.writeLesson("template/Rising line.wav")
        sceneData.writeTake("template/take 12-05.wav", 40, 1.1)
        page = pageComponent.createObject(scene, {
            referenceFilePath: sceneData.path("template/Rising line.wav"),
            userFilePath: sceneData.path("template/take 12-05.wav")
        })
    }
    Component.onDestruction: sceneData.removeAll("template")
}
