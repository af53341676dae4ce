pragma ComponentBehavior: Bound

import QtQuick
import by.tarvik.analysis 1.0
import by.tarvik.settings 1.0
import by.tarvik.statistics 1.0
import by.tarvik.wavfile 1.0
import tarvik

// Scores one take against the lesson that `lesson` analysed: the take's
// streams built exactly like the lesson's, the alignment, the take's UMP
// contour on the lesson's timeline, the comparison, both scores, what is
// stored, and the reload of the lesson's recent results. A take that cannot
// be compared is dropped: nothing is stored and both scores are hidden.
QtObject {
    id: take

    property LessonAnalysis lesson: null
    property AnalysisApi analysis: null
    property StatisticsApi statistics: null
    // The comparison chart (a WaveFormGraph), or null.
    property var chart: null

    readonly property FeatureStreams streams: lesson ? lesson.streams : null
    readonly property SettingsApi settings: streams ? streams.settings : null
    readonly property WavFileApi api: streams ? streams.api : null

    property string userFilePath: ""
    property var userUMP: null
    property real shapeSimilarity: 0
    property bool hasSimilarityScore: false
    property real tonalErrorPercent: 0
    property bool hasTonalError: false
    property var previousShapeSimilarities: []
    property var previousTonalErrors: []
    // The last alignment's cost ("minFinalCost"), NaN before one or without it.
    property real lastAlignmentCost: NaN
    // Why the last take was dropped, for the page to say; "" while a take
    // is analysed and after one that was scored.
    readonly property string dropLesson: "lesson"         // the lesson has no contour
    readonly property string dropNoPitch: "noPitch"       // no sung note in the take (silence, noise)
    readonly property string dropRefused: "refused"       // unreadable, or refused before analysis
    readonly property string dropDistance: "distance"     // the alignment cost reached the limit
    readonly property string dropNoContour: "noContour"   // nothing left to compare after the alignment
    property string dropReason: ""

    // Emitted as a take's analysis begins, once userFilePath names it, so
    // that the owner can pick up what belongs to the take (its detector
    // series) before anything else happens.
    signal takeStarted(bool isMicrophoneRecording)

    // Number in its shortest decimal form, an infinite one as "Infinity".
    function numberText(number: real): string {
        return String(number)
    }

    function roundedHalfUp(number: var): var {
        return number === null || number === undefined ? null : Math.floor(number + 0.5) + 0
    }

    function invalidateComparison() {
        userUMP = null
        hasSimilarityScore = false
        hasTonalError = false
        tonalErrorPercent = 0
        if (lesson)
            lesson.showLessonAlone()
    }

    function drop(reason: string) {
        invalidateComparison()
        dropReason = reason
    }

    function updateUserUMP(fileFullPath: string, isMicrophoneRecording: bool) {
        Logger.info("Updating user UMP for file: " + fileFullPath + " isMicrophone: " + isMicrophoneRecording)
        dropReason = ""
        userFilePath = fileFullPath
        takeStarted(isMicrophoneRecording)
        const file = api ? api.openWavFile(userFilePath) : null
        const reference = lesson ? lesson.referenceUMP : null
        if (!reference || !reference.ump || reference.ump.length === 0) {
            drop(dropLesson)
            return
        }
        // A take far longer than its lesson would freeze the window for
        // minutes; it is refused with a message before anything of it is
        // extracted.
        if (!api || !api.checkAnalysisBounds(api.openWavFile(lesson.filePath), file)) {
            drop(dropRefused)
            return
        }
        const pitch = api.getScoringPitch(file)
        Logger.debug("Pitch data frames: " + pitch.length)
        if (pitch.length === 0) {
            drop(file ? dropNoPitch : dropRefused)
            return
        }
        // Silence gives a contour too, all of it unvoiced; aligned, it
        // would still be given a score.
        if (!api.holdsSinging(file)) {
            drop(dropNoPitch)
            return
        }

        const side = take.extract(file)
        side.pitch = pitch
        const lessonSide = {
            "amplitude": lesson.referenceAmplitudeData,
            "amplitudeDerivative": lesson.referenceAmplitudeDerivData,
            "pitch": lesson.referencePitchData,
            "logPitch": lesson.referenceLogPitchData,
            "pitchDerivative": lesson.referencePitchDerivData,
            "spectrum": lesson.referenceSpecData,
            "cepstrum": lesson.referenceCepstrData
        }
        const cues = streams.scaledCues(lesson.referenceCuePoints, lesson.referencePitchData.length,
                                        lesson.referenceWaveData.length)

        Logger.debug("Calculating DP...")
        const aligned = streams.align(lessonSide, side, pitch, cues)
        lastAlignmentCost = aligned.minFinalCost !== undefined ? aligned.minFinalCost : NaN

        const limit = settings && settings.dtwDistanceLimit > 0 ? settings.dtwDistanceLimit : Infinity
        if (isMicrophoneRecording && aligned.minFinalCost !== undefined && aligned.minFinalCost >= limit) {
            Logger.info("Recording skipped: DTW distance (" + numberText(aligned.minFinalCost) + ") >= limit ("
                        + numberText(limit) + ")")
            drop(dropDistance)
            return
        }
        const warped = aligned.pitch
        if (!warped || warped.length === 0) {
            drop(dropNoContour)
            return
        }
        Logger.debug("DP result pitch length: " + warped.length)

        Logger.debug("Calculating UMP...")
        userUMP = api.getScoringUMP(warped, lesson.referenceCuePoints, lesson.referenceWaveData.length)
        Logger.debug("UMP calculated with " + userUMP.cuePoints.length + " cue points")
        if (chart) {
            chart.waveData = [reference.ump, userUMP.ump]
            chart.cuePoints = userUMP.cuePoints
        }

        const result = take.compare(reference, userUMP)
        if (!result.valid || !isFinite(result.shapeSimilarity) || !isFinite(result.meanTonalError)) {
            drop(dropNoContour)
            return
        }
        shapeSimilarity = result.shapeSimilarity
        hasSimilarityScore = true
        tonalErrorPercent = result.meanTonalError * 100
        hasTonalError = true

        if (statistics) {
            if (isMicrophoneRecording)
                statistics.registerTake(lesson.filePath, shapeSimilarity, tonalErrorPercent, userFilePath)
            else
                statistics.registerResult(lesson.filePath, shapeSimilarity, tonalErrorPercent)
        }
        loadPreviousResults()
    }

    // The comparison of two UMP results by the settings' range and nuclei.
    function compare(reference: var, user: var): var {
        if (!analysis || !settings)
            return ({})
        return analysis.compareUMP(reference.ump, user.ump, reference.cuePoints, user.cuePoints, settings.minF0,
                                   settings.maxF0, settings.useOnlyN)
    }

    // The take's optional streams, with the lesson's calls and switches.
    function extract(file: var): var {
        const side = {
            "logPitch": [], "amplitude": [], "amplitudeDerivative": [], "cepstrum": [], "spectrum": [],
            "pitchDerivative": []
        }
        if (streams.alignsLogPitch) {
            Logger.debug("Extracting user log pitch")
            side.logPitch = streams.logPitch(file)
            Logger.debug("Log pitch data frames: " + side.logPitch.length)
        }
        if (streams.alignsAmplitude) {
            Logger.debug("Extracting user amplitude")
            side.amplitude = streams.amplitude(file)
        }
        if (streams.alignsAmplitudeDerivative) {
            Logger.debug("Extracting user amplitude derivative")
            side.amplitudeDerivative = streams.amplitudeDerivative(file)
        }
        if (streams.alignsCepstrum) {
            Logger.debug("Extracting cepstrum with order: " + settings.cepstrNumOrder)
            side.cepstrum = streams.cepstrum(file)
            Logger.debug("Cepstrum data frames: " + streams.lengthOf(side.cepstrum))
        }
        if (streams.alignsSpectrum) {
            Logger.debug("Extracting spectrum with FFT length: " + settings.specFftLength)
            side.spectrum = streams.spectrum(file)
            Logger.debug("User spectrum data frames: " + streams.lengthOf(side.spectrum))
        }
        if (streams.alignsPitchDerivative) {
            Logger.debug("Extracting pitch derivative data for user")
            side.pitchDerivative = streams.pitchDerivative(file)
            Logger.debug("User pitch derivative data frames: " + side.pitchDerivative.length)
        }
        return side
    }

    function loadPreviousResults() {
        if (!statistics || !lesson)
            return
        const results = statistics.getResultsForFile(lesson.filePath)
        const errors = statistics.getErrorsForFile(lesson.filePath)
        if (results.length === 0)
            return
        previousShapeSimilarities = take.earlier(results)
        previousTonalErrors = take.earlier(errors)
        if (shapeSimilarity === 0) {
            shapeSimilarity = results[results.length - 1]
            hasSimilarityScore = true
            const lastError = errors[errors.length - 1]
            if (lastError !== null && lastError !== undefined) {
                tonalErrorPercent = lastError
                hasTonalError = true
            }
        }
    }

    // All but the latest, of those the last five, most recent first, rounded.
    function earlier(values: var): var {
        const list = []
        for (let i = values.length - 2; i >= 0 && list.length < 5; --i)
            list.push(roundedHalfUp(values[i]))
        return list
    }
}
