pragma ComponentBehavior: Bound

import QtQuick
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The practice page's analysis of its lesson: cue points, samples, scoring
// pitch, the further streams the alignment asks for, and the lesson's UMP
// contour, which it puts on the comparison chart alone. Everything is null
// until run() has run once; a stream the settings switch off is [].
QtObject {
    id: lesson

    property string filePath: ""
    property FeatureStreams streams: null
    // The comparison chart (a WaveFormGraph), or null.
    property var chart: null

    readonly property SettingsApi settings: streams ? streams.settings : null
    readonly property WavFileApi api: streams ? streams.api : null

    property var referenceCuePoints: null
    property var referenceWaveData: null
    property var referencePitchData: null
    property var referenceLogPitchData: null
    property var referencePitchDerivData: null
    property var referenceAmplitudeData: null
    property var referenceAmplitudeDerivData: null
    property var referenceSpecData: null
    property var referenceCepstrData: null
    property var referenceUMP: null
    // False when the lesson cannot be compared with (its file is empty,
    // damaged or too long): the analysis object's message says why, and
    // nothing of the lesson is extracted.
    property bool usable: true

    // The settings of the last run, as the settings object sums up those
    // that the analysis of a file reads (here and in the analysis object,
    // which reads the pitch and UMP settings from the file itself); "" before
    // the first run.
    property string analysedWith: ""

    function settingsKey(): string {
        return settings ? settings.settingsKey(SettingsApi.Analysis.Extraction) : "-"
    }

    // True when the settings changed since the last run in a way that can
    // change what it computed.
    function isStale(): bool {
        return analysedWith !== settingsKey()
    }

    // Shows the lesson's contour alone (an empty chart before the analysis).
    function showLessonAlone() {
        if (!chart)
            return
        chart.waveData = referenceUMP ? referenceUMP.ump : []
        chart.cuePoints = referenceUMP ? referenceUMP.cuePoints : []
    }

    function clear() {
        referenceCuePoints = []
        referenceWaveData = []
        referencePitchData = []
        referenceLogPitchData = []
        referencePitchDerivData = []
        referenceAmplitudeData = []
        referenceAmplitudeDerivData = []
        referenceSpecData = []
        referenceCepstrData = []
        referenceUMP = { "ump": [], "cuePoints": [] }
        showLessonAlone()
    }

    function run() {
        Logger.info("Loading reference file: " + filePath)
        analysedWith = settingsKey()
        // The handle is not kept: the analysis object keeps it (and what was
        // extracted from it) for the object's life.
        const file = api ? api.openWavFile(filePath) : null
        usable = api !== null && api.checkLessonBounds(file)
        if (!usable) {
            Logger.warning("Lesson cannot be compared with: " + filePath)
            clear()
            return
        }
        referenceCuePoints = api ? api.getCuePoints(file) : []
        referenceWaveData = api ? api.getWaveData(file) : []
        referencePitchData = api ? api.getScoringPitch(file) : []
        Logger.debug("Reference pitch frames: " + referencePitchData.length)

        if (streams && streams.alignsLogPitch) {
            Logger.debug("Extracting reference log pitch")
            referenceLogPitchData = streams.logPitch(file)
            Logger.debug("Reference log pitch frames: " + referenceLogPitchData.length)
        } else {
            referenceLogPitchData = []
        }
        if (streams && streams.alignsPitchDerivative) {
            Logger.debug("Extracting reference pitch derivative")
            referencePitchDerivData = streams.pitchDerivative(file)
            Logger.debug("Reference pitch derivative frames: " + referencePitchDerivData.length)
        } else {
            referencePitchDerivData = []
        }
        referenceAmplitudeData = streams && streams.alignsAmplitude ? streams.amplitude(file) : []
        referenceAmplitudeDerivData = streams && streams.alignsAmplitudeDerivative
            ? streams.amplitudeDerivative(file) : []

        referenceUMP = api ? api.getScoringUMP(referencePitchData, referenceCuePoints, referenceWaveData.length)
                           : ({ "ump": [], "cuePoints": [] })
        showLessonAlone()

        if (streams && streams.alignsCepstrum) {
            Logger.debug("Extracting cepstrum (order: " + settings.cepstrNumOrder + ")")
            referenceCepstrData = streams.cepstrum(file)
            Logger.debug("Cepstrum frames: " + streams.lengthOf(referenceCepstrData))
        } else {
            referenceCepstrData = []
        }
        if (streams && streams.alignsSpectrum) {
            Logger.debug("Extracting spectrum (FFT: " + settings.specFftLength + ")")
            referenceSpecData = streams.spectrum(file)
            Logger.debug("Reference spectrum frames: " + streams.lengthOf(referenceSpecData))
        } else {
            referenceSpecData = []
        }
    }
}
