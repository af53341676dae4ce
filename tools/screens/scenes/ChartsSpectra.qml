pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import by.tarvik.wavfile 1.0
import tarvik

// The spectrogram chart with a real lesson's spectral envelope (log scale)
// and cepstrum (linear), as WavFileApi computes them, in every colour scheme;
// and the empty-data message.
Item {
    id: scene

    readonly property bool growToContent: true
    readonly property var schemes: ["viridis", "plasma", "hot", "cool"]
    property var spectrum: []
    property var cepstrum: []

    implicitHeight: column.implicitHeight + 2 * AppScale.pagePadding

    WavFileApi {
        id: wav
    }

    Component.onCompleted: {
        sceneData.writeLesson("charts/lesson.wav")
        const lesson = wav.openWavFile("charts/lesson.wav")
        spectrum = wav.getSpec(lesson, 512, 32, 8000)
        cepstrum = wav.getCepstr(lesson, 512, 32, 8000, 24)
        // Read in full when opened: the scenes after this one find no trace.
        sceneData.removeAll("charts")
    }

    Column {
        id: column

        x: AppScale.pagePadding
        y: AppScale.pagePadding
        width: scene.width - 2 * AppScale.pagePadding
        spacing: 10

        Repeater {
            model: scene.schemes

            Column {
                id: schemeRow

                required property string modelData

                width: column.width
                spacing: 6

                Text {
                    text: "Spectrum and cepstrum, " + schemeRow.modelData
                    font.pixelSize: AppScale.fs(16)
                    font.bold: true
                    color: Theme.onSurface(Material.theme)
                }

                Grid {
                    columns: AppScale.isCompact ? 1 : 2
                    spacing: 10

                    Spectrogram2DGraph {
                        width: AppScale.isCompact ? schemeRow.width : (schemeRow.width - 10) / 2
                        height: AppScale.isCompact ? 160 : 220
                        spectrumData: scene.spectrum
                        colorScheme: schemeRow.modelData
                    }

                    Spectrogram2DGraph {
                        width: AppScale.isCompact ? schemeRow.width : (schemeRow.width - 10) / 2
                        height: AppScale.isCompact ? 160 : 220
                        spectrumData: scene.cepstrum
                        useLogScale: false
                        colorScheme: schemeRow.modelData
                    }
                }
            }
        }

        Text {
            text: "No data"
            font.pixelSize: AppScale.fs(16)
            font.bold: true
            color: Theme.onSurface(Material.theme)
        }

        Spectrogram2DGraph {
            width: column.width
            height: 160
        }
    }
}
