import QtQuick
import QtQuick.Controls.Material
import by.tarvik.wavfile 1.0
import tarvik

// The line chart with a real lesson's and take's streams: a synthetic sung
// lesson and a take of it (lower and slower), analysed by the native
// WavFileApi as the practice page and the analysis view analyse them. The
// lesson's pitch alone with its cues, the two UMP contours with the gap
// shaded, and the take's amplitude with a threshold and a legend.
Item {
    id: scene

    readonly property bool growToContent: true
    readonly property var captions: ["do", "mi", "sol", "do"]
    property var lessonPitch: []
    property var lessonCues: []
    property var lessonUmp: []
    property var umpCues: []
    property var takeUmp: []
    property var takeAmplitude: []

    implicitHeight: column.implicitHeight + 2 * AppScale.pagePadding

    WavFileApi {
        id: wav
    }

    // Cue maps carried onto another axis (a of b), as the pages carry them.
    function scaledCues(cues, a, b) {
        const out = []
        for (let i = 0; i < cues.length; ++i)
            out.push({
                label: cues[i].label,
                position: Math.round(cues[i].position * a / b),
                length: Math.round((cues[i].length || 0) * a / b)
            })
        return out
    }

    Component.onCompleted: {
        sceneData.writeLesson("charts/lesson.wav")
        sceneData.writeTake("charts/take.wav", -150, 1.15)
        const lesson = wav.openWavFile("charts/lesson.wav")
        const take = wav.openWavFile("charts/take.wav")
        const lessonSamples = wav.getWaveData(lesson).length
        const takeSamples = wav.getWaveData(take).length
        const cues = wav.getCuePoints(lesson)
        const pitch = wav.getScoringPitch(lesson)
        lessonCues = scaledCues(cues, pitch.length, lessonSamples)
        lessonPitch = pitch
        const lessonResult = wav.getScoringUMP(pitch, cues, lessonSamples)
        const takeResult = wav.getScoringUMP(wav.getScoringPitch(take), wav.getCuePoints(take), takeSamples)
        umpCues = lessonResult.cuePoints
        lessonUmp = lessonResult.ump
        takeUmp = takeResult.ump
        takeAmplitude = wav.getAmplitude(take, 256, 32)
        // Read in full when opened: the scenes after this one find no trace.
        sceneData.removeAll("charts")
    }

    Column {
        id: column

        x: AppScale.pagePadding
        y: AppScale.pagePadding
        width: scene.width - 2 * AppScale.pagePadding
        spacing: 10

        Text {
            text: "Lesson pitch with its cues"
            font.pixelSize: AppScale.fs(16)
            font.bold: true
            color: Theme.onSurface(Material.theme)
        }

        WaveFormGraph {
            width: parent.width
            height: AppScale.isCompact ? 180 : 240
            waveData: scene.lessonPitch
            cuePoints: scene.lessonCues
            cueNLabels: scene.captions
            datasetColors: ["#4B2A83"]
        }

        Text {
            text: "Lesson and take, gap shaded"
            font.pixelSize: AppScale.fs(16)
            font.bold: true
            color: Theme.onSurface(Material.theme)
        }

        WaveFormGraph {
            width: parent.width
            height: AppScale.isCompact ? 200 : 280
            waveData: [scene.lessonUmp, scene.takeUmp]
            cuePoints: scene.umpCues
            cueNLabels: scene.captions
            showCueLabels: false
            datasetColors: ["#4B2A83", "#D55E00"]
            lineWidth: AppScale.isCompact ? 3 : 4
            fillBetween: true
            showLegend: true
            datasetLabels: ["Lesson", "Take"]
        }

        Text {
            text: "Take amplitude with a threshold"
            font.pixelSize: AppScale.fs(16)
            font.bold: true
            color: Theme.onSurface(Material.theme)
        }

        WaveFormGraph {
            width: parent.width
            height: AppScale.isCompact ? 140 : 180
            waveData: scene.takeAmplitude
            thresholdValue: 0.3
            showLegend: true
            datasetLabels: ["A(n)"]
            datasetColors: [Theme.chartPalette(Material.theme)[0]]
        }
    }
}
