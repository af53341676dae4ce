import QtQuick
import QtQuick.Controls
import tarvik

// The analysis view opened from the recordings list for a take without a
// lesson: only the take's waveform and its play button.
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
        sceneData.writeTake("template/free take.wav", 0, 1)
        page = pageComponent.createObject(scene, { userFilePath: sceneData.path("template/free take.wav") })
    }
    Component.onDestruction: sceneData.removeAll("template")
}
