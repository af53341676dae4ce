pragma ComponentBehavior: Bound

import QtQuick
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The one place where the feature streams' long argument lists are built from
// the settings (request()), so that a lesson and its take, on the practice
// page and in the analysis view, are always extracted alike. Every function
// reads the settings at its call, so what it returns matches the settings of
// the moment.
//
//   FeatureStreams { id: streams; settings: page.settingsApi; api: wavFileApi }
//   const file = wavFileApi.openWavFile(path)
//   const log = streams.logPitch(file)
//   const req = streams.request("logPitch", false)   // { slot, args, fileSettings }
//
// Without a settings object or an analysis object every stream is an empty
// list and every switch is off.
QtObject {
    id: streams

    property SettingsApi settings: null
    property WavFileApi api: null

    readonly property bool ready: settings !== null && api !== null

    // The names of the methods the settings hold as indices, as the
    // analysis takes them.
    readonly property string amplitudeSmoothingName: streams.methodName("amplitudeSmoothing")
    readonly property string pitchInterpolationName: streams.methodName("pitchInterpolationType")
    readonly property string pitchSmoothingName: streams.methodName("pitchSmoothing")
    readonly property string umpSmoothingName: streams.methodName("umpSmoothing")

    // Which streams the alignment asks for.
    readonly property bool alignsLogPitch: settings !== null && (settings.dpUsePitchLog || settings.dpUsePitchLogAsMask)
    readonly property bool alignsPitchDerivative: settings !== null && settings.dpUsePitchDerivative
    readonly property bool alignsAmplitude: settings !== null && settings.dpUseAmplitude
    readonly property bool alignsAmplitudeDerivative: settings !== null && settings.dpUseAmplitudeDerivative
    readonly property bool alignsSpectrum: settings !== null && settings.dpUseSpectrum
    readonly property bool alignsCepstrum: settings !== null && settings.dpUseCepstrum

    function methodName(setting: string): string {
        if (!settings)
            return "None"
        const names = settings.methodNames(setting)
        const index = settings[setting]
        return index >= 0 && index < names.length ? names[index] : "None"
    }

    // The request of one stream: the analysis object's slot, the arguments
    // after the file handle (every argument the slot takes, none left to its
    // default), `fetch(file, args)`, the typed call of that slot, and in
    // `fileSettings` the settings that the analysis reads from the settings
    // file itself for it (they shape the answer without being arguments).
    // The one place that knows these argument lists; null without settings.
    // Streams:
    //   rawPitch             pitch [Hz] as the tracker gives it, scaled into
    //                        0..1, no gap filling or smoothing (the empty
    //                        normalisation name makes the analysis say so)
    //   processedPitch       pitch with the settings' normalisation, gap
    //                        filling and smoothing, normalised; cut to the
    //                        nuclei when `useOnlyN`
    //   logPitch             natural log of F0, unprocessed here (the
    //                        analysis smooths it by its own settings)
    //   pitchDerivative, amplitude, amplitudeDerivative
    //   spectrum, cepstrum   frames kept on the native side (FeatureFrames):
    //                        the alignment and the spectrogram take them as
    //                        they are, nothing crosses into script per value
    function request(stream: string, useOnlyN: bool): var {
        if (!settings)
            return null
        const s = settings
        const tracker = [s.algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold]
        const amplitudeArgs = [s.amplitudeWindow, s.amplitudeShift, amplitudeSmoothingName,
                               s.amplitudeSmoothingWindowSize, s.amplitudeGaussianSmoothingSigma, true]
        const spectral = [s.algorithm, s.minF0, s.maxF0, s.voicingThreshold, s.specF0Refinement, true]
        // The spectral slots take the shift as a whole number of samples.
        const shift = Math.trunc(s.frameShift)
        // Smoothing "None" reads neither the window nor the sigma nor the penalty.
        const unsmoothed = ["None", 0, 0, 0]
        const made = (slot, fetch, args, fileSettings) => ({ slot: slot, fetch: fetch, args: args,
                                                             fileSettings: fileSettings || [] })
        switch (stream) {
        case "rawPitch":
            return made("getPitch", streams.pitchOf, [...tracker, "PITCH", "", "None", ...unsmoothed, true, false])
        case "processedPitch":
            return made("getPitch", streams.pitchOf,
                        [...tracker, "PITCH", s.pitchNormalization, pitchInterpolationName, pitchSmoothingName,
                         s.pitchSmoothingWindowSize, s.pitchGaussianSmoothingSigma, s.pitchSplineSmoothingPenalty,
                         true, useOnlyN])
        case "logPitch":
            return made("getPitch", streams.pitchOf, [...tracker, "LOG_F0", "None", "None", ...unsmoothed, true, false],
                        [s.settingsKey(SettingsApi.Analysis.LogPitch)])
        case "pitchDerivative":
            return made("getPitchDerivative", streams.pitchDerivativeOf, [...tracker, "LOG_F0", true])
        case "amplitude":
            return made("getAmplitude", streams.amplitudeOf, amplitudeArgs)
        case "amplitudeDerivative":
            return made("getAmplitudeDerivative", streams.amplitudeDerivativeOf, amplitudeArgs)
        case "spectrum":
            return made("getSpecFrames", streams.spectrumOf, [s.specFftLength, shift, s.sampleRate, ...spectral])
        case "cepstrum":
            return made("getCepstrFrames", streams.cepstrumOf,
                        [s.specFftLength, shift, s.sampleRate, s.cepstrNumOrder, ...spectral])
        }
        Logger.warning("FeatureStreams: no stream named " + stream)
        return null
    }

    // The slots of the streams, each called by its name with every argument
    // it takes (`a`, a request's argument list), so that the lint checks
    // them; an answer of null (no frames) is [].
    function pitchOf(file: var, a: var): var {
        return api.getPitch(file, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                            a[13], a[14]) ?? []
    }

    function pitchDerivativeOf(file: var, a: var): var {
        return api.getPitchDerivative(file, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]) ?? []
    }

    function amplitudeOf(file: var, a: var): var {
        return api.getAmplitude(file, a[0], a[1], a[2], a[3], a[4], a[5]) ?? []
    }

    function amplitudeDerivativeOf(file: var, a: var): var {
        return api.getAmplitudeDerivative(file, a[0], a[1], a[2], a[3], a[4], a[5]) ?? []
    }

    function spectrumOf(file: var, a: var): var {
        return api.getSpecFrames(file, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]) ?? []
    }

    function cepstrumOf(file: var, a: var): var {
        return api.getCepstrFrames(file, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]) ?? []
    }

    // The arguments of `getUMP` after the pitch and the cue points, for a
    // recording of `waveDataSize` samples; the whole contour unless `useOnlyN`.
    function umpArguments(waveDataSize: int, useOnlyN: bool): var {
        if (!settings)
            return null
        const s = settings
        return [50, 100, 50, waveDataSize, pitchInterpolationName, umpSmoothingName, s.umpSmoothingWindowSize,
                s.umpGaussianSmoothingSigma, s.umpSplineSmoothingPenalty, true, useOnlyN]
    }

    // The UMP contour of `pitch` with its cue points over umpArguments()'s `a`.
    function umpOf(pitch: var, cues: var, a: var): var {
        return api.getUMP(pitch, cues, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10])
    }

    // The answer of the analysis object to `req` (from request()) for a file;
    // [] for no answer.
    function call(req: var, file: var): var {
        if (!req || !api)
            return []
        return req.fetch(file, req.args)
    }

    // One stream of a file, as request() describes it.
    function fetch(stream: string, file: var): var {
        return call(request(stream, false), file)
    }

    function rawPitch(file: var): var {
        return fetch("rawPitch", file)
    }

    function processedPitch(file: var, useOnlyN: bool): var {
        return call(request("processedPitch", useOnlyN), file)
    }

    function logPitch(file: var): var {
        return fetch("logPitch", file)
    }

    function pitchDerivative(file: var): var {
        return fetch("pitchDerivative", file)
    }

    function amplitude(file: var): var {
        return fetch("amplitude", file)
    }

    function amplitudeDerivative(file: var): var {
        return fetch("amplitudeDerivative", file)
    }

    function spectrum(file: var): var {
        return fetch("spectrum", file)
    }

    function cepstrum(file: var): var {
        return fetch("cepstrum", file)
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

    // The alignment of a take to its lesson for scoring ("pitch",
    // "cuePoints", "minFinalCost"). Both sides are objects with
    // the streams amplitude, amplitudeDerivative, pitch, logPitch,
    // pitchDerivative, spectrum and cepstrum (a missing one counts as []);
    // `pitchToWarp` is carried onto the lesson's pitch frames and `cues`
    // (on the lesson's pitch frames) onto the take's.
    function align(lesson: var, take: var, pitchToWarp: var, cues: var): var {
        if (!ready)
            return ({})
        return api.getScoringDP(streams.orEmpty(lesson), streams.orEmpty(take), pitchToWarp, cues)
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
