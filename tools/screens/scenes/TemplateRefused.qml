import QtQuick
import QtQuick.Controls
import tarvik

// The analysis view over a lesson and a take far longer than the lesson
// allows: the lesson's charts, and the notice that says why the take's stay
// empty.
Item {
    id: scene

    property TemplatePage page: null
    // The page reads its files after its first frame.
    readonly property bool settled: page !== null && page.initialized

    Component {
        id: pageComponent

        TemplatePage {
            anchors.fill: parent
        }
    }

    Component.onCompleted: {
        sceneData.writeLesson("template/Rising line.wav")
        sceneData.writeLongTake("template/long take.wav", 185)
        page = pageComponent.createObject(scene, {
            referenceFilePath: sceneData.path("template/Rising line.wav"),
            userFilePath: sceneData.path("template/long take.wav")
        })
    }
    Component.onDestruction: sceneData.removeAll("template")
}
