pragma ComponentBehavior: Bound

import QtQuick
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0

// The one place where the feature streams' long argument lists are built from
// the settings, so that a lesson and its take (on the practice page and in the
// analysis view) are always extracted alike. Every function reads the
// settings at its call, so what it returns matches the settings of the moment.
//
//   FeatureStreams { id: streams; settings: page.settingsApi; api: wavFileApi }
//   const file = wavFileApi.openWavFile(path)
//   const log = streams.logPitch(file)
//
// Without a settings object or an analysis object every stream is an empty
// list and every switch is off.
QtObject {
    id: streams

    property SettingsApi settings: null
    property WavFileApi api: null

    readonly property bool ready: settings !== null && api !== null

    // Names of the methods the settings hold as indices, in the order of
    // their enumerations.
    readonly property var pitchInterpolationNames: ["None", "Linear", "Cubic", "Akima", "Monotone"]
    readonly property var pitchSmoothingNames: ["None", "MovingAverage", "Median", "Gaussian", "Spline"]
    readonly property var amplitudeSmoothingNames: ["None", "MovingAverage", "Median", "Gaussian"]

    readonly property string amplitudeSmoothingName: settings
        ? streams.nameAt(amplitudeSmoothingNames, settings.amplitudeSmoothing) : "None"
    readonly property string pitchInterpolationName: settings
        ? streams.nameAt(pitchInterpolationNames, settings.pitchInterpolationType) : "None"
    readonly property string pitchSmoothingName: settings
        ? streams.nameAt(pitchSmoothingNames, settings.pitchSmoothing) : "None"

    // Which streams the alignment asks for.
    readonly property bool alignsLogPitch: settings !== null && (settings.dpUsePitchLog || settings.dpUsePitchLogAsMask)
    readonly property bool alignsPitchDerivative: settings !== null && settings.dpUsePitchDerivative
    readonly property bool alignsAmplitude: settings !== null && settings.dpUseAmplitude
    readonly property bool alignsAmplitudeDerivative: settings !== null && settings.dpUseAmplitudeDerivative
    readonly property bool alignsSpectrum: settings !== null && settings.dpUseSpectrum
    readonly property bool alignsCepstrum: settings !== null && settings.dpUseCepstrum

    function nameAt(names: var, index: int): string {
        return index >= 0 && index < names.length ? names[index] : "None"
    }

    // Pitch [Hz] as the tracker gives it, scaled into 0..1, no gap filling
    // or smoothing (the empty normalisation name makes the analysis object
    // say so in the log).
    function rawPitch(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getPitch(file, s.algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold,
                            "PITCH", "", "None", "None")
    }

    // Pitch with the normalisation, gap filling and smoothing of the settings;
    // `normalized` and `useOnlyN` as the analysis object takes them.
    function processedPitch(file: var, normalized: bool, useOnlyN: bool): var {
        if (!ready)
            return []
        const s = settings
        return api.getPitch(file, s.algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold,
                            "PITCH", s.pitchNormalization, pitchInterpolationName, pitchSmoothingName,
                            s.pitchSmoothingWindowSize, s.pitchGaussianSmoothingSigma, s.pitchSplineSmoothingPenalty,
                            normalized, useOnlyN)
    }

    // Natural log of F0, unprocessed here (the analysis object smooths it
    // by its own settings).
    function logPitch(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getPitch(file, s.algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold,
                            "LOG_F0", "None", "None", "None", 0, 0, 0)
    }

    function pitchDerivative(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getPitchDerivative(file, s.algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                      s.voicingThreshold, "LOG_F0")
    }

    function amplitude(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getAmplitude(file, s.amplitudeWindow, s.amplitudeShift, amplitudeSmoothingName,
                                s.amplitudeSmoothingWindowSize, s.amplitudeGaussianSmoothingSigma)
    }

    function amplitudeDerivative(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getAmplitudeDerivative(file, s.amplitudeWindow, s.amplitudeShift, amplitudeSmoothingName,
                                          s.amplitudeSmoothingWindowSize, s.amplitudeGaussianSmoothingSigma)
    }

    // Frames of the spectral envelope (a list of lists, for drawing).
    function spectrum(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getSpec(file, s.specFftLength, Math.trunc(s.frameShift), s.sampleRate, s.algorithm, s.minF0,
                           s.maxF0, s.voicingThreshold, s.specF0Refinement)
    }

    function cepstrum(file: var): var {
        if (!ready)
            return []
        const s = settings
        return api.getCepstr(file, s.specFftLength, Math.trunc(s.frameShift), s.sampleRate, s.cepstrNumOrder,
                             s.algorithm, s.minF0, s.maxF0, s.voicingThreshold, s.specF0Refinement)
    }

    // The spectrum and the cepstrum for the alignment only: the same values
    // as spectrum() and cepstrum(), in a form that need not be read here.
    function alignmentSpectrum(file: var): var {
        if (!ready)
            return []
        const s = settings
        const frames = api.getSpecFrames(file, s.specFftLength, Math.trunc(s.frameShift), s.sampleRate, s.algorithm,
                                         s.minF0, s.maxF0, s.voicingThreshold, s.specF0Refinement)
        return frames ? frames : []
    }

    function alignmentCepstrum(file: var): var {
        if (!ready)
            return []
        const s = settings
        const frames = api.getCepstrFrames(file, s.specFftLength, Math.trunc(s.frameShift), s.sampleRate,
                                           s.cepstrNumOrder, s.algorithm, s.minF0, s.maxF0, s.voicingThreshold,
                                           s.specF0Refinement)
        return frames ? frames : []
    }

    // Number of frames or points of a stream this object returned.
    function lengthOf(stream: var): int {
        return stream ? stream.length : 0
    }

    // A copy of `cues` carried onto another axis by the ratio a / b: new maps
    // with "position", "label" and "length" (a missing length counts as 0),
    // rounded half up; neither "id" nor "type" is copied.
    function scaledCues(cues: var, a: real, b: real): var {
        const scaled = []
        if (!cues || b === 0)
            return scaled
        for (let i = 0; i < cues.length; ++i) {
            const cue = cues[i]
            const length = cue.length === undefined ? 0 : cue.length
            scaled.push({
                "position": Math.floor(cue.position * a / b + 0.5),
                "label": cue.label,
                "length": Math.floor(length * a / b + 0.5)
            })
        }
        return scaled
    }

    // The alignment of a take to its lesson. Both sides are objects with
    // the streams amplitude, amplitudeDerivative, pitch, logPitch,
    // pitchDerivative, spectrum and cepstrum (a missing one counts as []);
    // `pitchToWarp` is carried onto the lesson's pitch frames and `cues`
    // (on the lesson's pitch frames) onto the take's.
    function align(lesson: var, take: var, pitchToWarp: var, cues: var): var {
        if (!ready)
            return ({})
        const l = streams.orEmpty(lesson)
        const t = streams.orEmpty(take)
        return api.getDP(l.amplitude, l.amplitudeDerivative, l.pitch, l.logPitch, l.pitchDerivative, l.spectrum,
                         l.cepstrum, t.amplitude, t.amplitudeDerivative, t.pitch, t.logPitch, t.pitchDerivative,
                         t.spectrum, t.cepstrum, pitchToWarp, cues)
    }

    function orEmpty(side: var): var {
        const s = side ? side : {}
        const pick = value => value ? value : []
        return {
            "amplitude": pick(s.amplitude),
            "amplitudeDerivative": pick(s.amplitudeDerivative),
            "pitch": pick(s.pitch),
            "logPitch": pick(s.logPitch),
            "pitchDerivative": pick(s.pitchDerivative),
            "spectrum": pick(s.spectrum),
            "cepstrum": pick(s.cepstrum)
        }
    }
}
