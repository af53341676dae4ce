import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The analysis view over a sung lesson and a take a little sharp and slow,
// with every row switched on and the voice detector's series handed in, as
// the practice page opens it; grown to show every row.
Item {
    id: scene

    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)
    readonly property bool growToContent: true
    property TemplatePage page: null
    // The page reads its files after its first frame.
    readonly property bool settled: page !== null && page.initialized

    implicitHeight: page ? page.chartsHeight : 0

    // A detector series rising over the sung stretch: x frames, y in 0 ... 1.
    function series(phase, scale) {
        const points = []
        for (let i = 0; i < 200; ++i)
            points.push({ x: i, y: scale * (0.5 + 0.5 * Math.sin(i / 12 + phase)) * (i > 20 && i < 180 ? 1 : 0.1) })
        return points
    }

    Component {
        id: pageComponent

        TemplatePage {
            anchors.fill: parent
        }
    }

    Component.onCompleted: {
        for (const key of ["showF0", "showProcessedPitch", "showLogPitch", "showUMP", "showAmplitude",
                           "showAmplitudeDerivative", "showSpectrum", "showCepstrum", "showVadA", "showVadU",
                           "showVadV", "showVadCorr", "showDtwAlignment"])
            scene.settings[key] = true
        sceneData.writeLesson("template/Rising line.wav")
        sceneData.writeTake("template/take 12-05.wav", 40, 1.1)
        page = pageComponent.createObject(scene, {
            referenceFilePath: sceneData.path("template/Rising line.wav"),
            userFilePath: sceneData.path("template/take 12-05.wav"),
            userVadA: series(0, 1), userVadU: series(1, 0.7), userVadV: series(2, 0.4),
            userVadCorr: series(0.5, 0.9), userVadCorrU: series(1.5, 0.6)
        })
    }
    Component.onDestruction: sceneData.removeAll("template")
}
