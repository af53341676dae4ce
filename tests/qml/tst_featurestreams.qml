import QtQuick
import QtTest
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The feature streams built from the settings: each one is the analysis
// object's answer to exactly the settings' arguments, the method names
// follow the settings' indices, the cue copy rounds as the pages need, and
// without settings everything is empty.
TestCase {
    id: root
    name: "FeatureStreams"

    SettingsApi {
        id: settings
    }

    WavFileApi {
        id: wav
    }

    FeatureStreams {
        id: streams
        settings: settings
        api: wav
    }

    FeatureStreams {
        id: detached
    }

    property var lesson: null

    function initTestCase() {
        verify(testData.writeLesson("data/patterns/lesson.wav"))
        lesson = wav.openWavFile("data/patterns/lesson.wav")
        verify(lesson)
    }

    function cleanup() {
        settings.pitchInterpolationType = SettingsApi.PitchInterpolationType.Linear
        settings.pitchSmoothing = SettingsApi.PitchSmoothingType.Median
        settings.amplitudeSmoothing = SettingsApi.AmplitudeSmoothingType.Median
        settings.frameShift = 32
        settings.dpUseSpectrum = true
    }

    // Same length and the same numbers, point by point or frame by frame.
    function sameValues(a, b) {
        if (a.length !== b.length)
            return false
        for (let i = 0; i < a.length; ++i) {
            const x = a[i], y = b[i]
            if (x.length !== undefined) {
                if (!sameValues(x, y))
                    return false
            } else if (x !== y && (x.x !== y.x || x.y !== y.y)) {
                return false
            }
        }
        return true
    }

    function test_streamsUseTheSettings_data() {
        const s = settings
        return [
            { tag: "log pitch", got: () => streams.logPitch(lesson), want: () => wav.getPitch(lesson, s.algorithm,
                  s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold, "LOG_F0", "None", "None",
                  "None", 0, 0, 0) },
            { tag: "pitch derivative", got: () => streams.pitchDerivative(lesson), want: () =>
                  wav.getPitchDerivative(lesson, s.algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                         s.voicingThreshold, "LOG_F0") },
            { tag: "raw pitch", got: () => streams.rawPitch(lesson), want: () => wav.getPitch(lesson, s.algorithm,
                  s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold, "PITCH", "", "None", "None") },
            { tag: "processed pitch", got: () => streams.processedPitch(lesson, false), want: () =>
                  wav.getScoringPitch(lesson) },
            { tag: "amplitude", got: () => streams.amplitude(lesson), want: () => wav.getAmplitude(lesson,
                  s.amplitudeWindow, s.amplitudeShift, "Median", s.amplitudeSmoothingWindowSize,
                  s.amplitudeGaussianSmoothingSigma) },
            { tag: "amplitude derivative", got: () => streams.amplitudeDerivative(lesson), want: () =>
                  wav.getAmplitudeDerivative(lesson, s.amplitudeWindow, s.amplitudeShift, "Median",
                                             s.amplitudeSmoothingWindowSize, s.amplitudeGaussianSmoothingSigma) },
            // Frames kept natively: their values are compared through the
            // alignment (test_keptFramesAlignLikeTheLists).
            { tag: "spectrum", frames: true, got: () => streams.spectrum(lesson), want: () => wav.getSpec(lesson,
                  s.specFftLength, 32, s.sampleRate, s.algorithm, s.minF0, s.maxF0, s.voicingThreshold,
                  s.specF0Refinement) },
            { tag: "cepstrum", frames: true, got: () => streams.cepstrum(lesson), want: () => wav.getCepstr(lesson,
                  s.specFftLength, 32, s.sampleRate, s.cepstrNumOrder, s.algorithm, s.minF0, s.maxF0,
                  s.voicingThreshold, s.specF0Refinement) },
        ]
    }

    function test_streamsUseTheSettings(data) {
        const got = data.got()
        const want = data.want()
        verify(got.length > 10, "length " + got.length)
        compare(streams.lengthOf(got), want.length)
        if (!data.frames)
            verify(sameValues(got, want))
    }

    function test_keptFramesAlignLikeTheLists() {
        const lessonSide = {
            "pitch": wav.getScoringPitch(lesson),
            "logPitch": streams.logPitch(lesson),
            "spectrum": streams.spectrum(lesson),
            "cepstrum": streams.cepstrum(lesson)
        }
        compare(streams.lengthOf(lessonSide.spectrum), lessonSide.pitch.length)
        compare(streams.lengthOf(lessonSide.cepstrum), lessonSide.pitch.length)
        const cues = streams.scaledCues(wav.getCuePoints(lesson), lessonSide.pitch.length,
                                        wav.getWaveData(lesson).length)
        const aligned = streams.align(lessonSide, lessonSide, lessonSide.pitch, cues)
        const s = settings
        const spectrum = wav.getSpec(lesson, s.specFftLength, 32, s.sampleRate, s.algorithm, s.minF0, s.maxF0,
                                     s.voicingThreshold, s.specF0Refinement)
        const cepstrum = wav.getCepstr(lesson, s.specFftLength, 32, s.sampleRate, s.cepstrNumOrder, s.algorithm,
                                       s.minF0, s.maxF0, s.voicingThreshold, s.specF0Refinement)
        const direct = wav.getDP([], [], lessonSide.pitch, lessonSide.logPitch, [], spectrum, cepstrum, [], [],
                                 lessonSide.pitch, lessonSide.logPitch, [], spectrum, cepstrum, lessonSide.pitch,
                                 cues)
        compare(aligned.minFinalCost, direct.minFinalCost)
        verify(sameValues(aligned.pitch, direct.pitch))
        compare(aligned.cuePoints.length, cues.length)
    }

    function test_methodNamesFollowTheSettings_data() {
        return [
            { tag: "interpolation none", set: () => settings.pitchInterpolationType =
                  SettingsApi.PitchInterpolationType.None, name: () => streams.pitchInterpolationName, want: "None" },
            { tag: "interpolation akima", set: () => settings.pitchInterpolationType =
                  SettingsApi.PitchInterpolationType.Akima, name: () => streams.pitchInterpolationName, want: "Akima" },
            { tag: "smoothing spline", set: () => settings.pitchSmoothing = SettingsApi.PitchSmoothingType.Spline,
              name: () => streams.pitchSmoothingName, want: "Spline" },
            { tag: "amplitude moving average", set: () => settings.amplitudeSmoothing =
                  SettingsApi.AmplitudeSmoothingType.MovingAverage, name: () => streams.amplitudeSmoothingName,
              want: "MovingAverage" },
            { tag: "amplitude gaussian", set: () => settings.amplitudeSmoothing =
                  SettingsApi.AmplitudeSmoothingType.Gaussian, name: () => streams.amplitudeSmoothingName,
              want: "Gaussian" },
        ]
    }

    function test_methodNamesFollowTheSettings(data) {
        data.set()
        compare(data.name(), data.want)
    }

    function test_frameShiftReachesTheSpectrumWhole() {
        settings.frameShift = 40.7
        compare(streams.request("spectrum", false).args[1], 40)
        compare(streams.request("cepstrum", false).args[1], 40)
        const frames = shift => wav.getSpec(lesson, settings.specFftLength, shift, settings.sampleRate,
                                            settings.algorithm, settings.minF0, settings.maxF0,
                                            settings.voicingThreshold, settings.specF0Refinement).length
        verify(frames(40) !== frames(41))
        compare(streams.spectrum(lesson).length, frames(40))
    }

    function test_switchesFollowTheSettings() {
        verify(streams.alignsSpectrum)
        settings.dpUseSpectrum = false
        verify(!streams.alignsSpectrum)
        compare(streams.alignsLogPitch, settings.dpUsePitchLog || settings.dpUsePitchLogAsMask)
    }

    function test_scaledCues_data() {
        return [
            { tag: "half rounds up", cues: [{ id: 3, type: 1, label: "n1", position: 5, length: 3 }], a: 1, b: 2,
              want: [{ position: 3, label: "n1", length: 2 }] },
            { tag: "missing length is 0", cues: [{ position: 1000, label: "t" }], a: 3, b: 1000,
              want: [{ position: 3, label: "t", length: 0 }] },
            { tag: "order kept", cues: [{ position: 0, label: "p", length: 10 }, { position: 10, label: "n",
              length: 20 }], a: 1, b: 10, want: [{ position: 0, label: "p", length: 1 }, { position: 1, label: "n",
              length: 2 }] },
            { tag: "zero axis", cues: [{ position: 4, label: "n", length: 4 }], a: 1, b: 0, want: [] },
        ]
    }

    function test_scaledCues(data) {
        compare(streams.scaledCues(data.cues, data.a, data.b), data.want)
    }

    function test_withoutSettingsEverythingIsEmpty() {
        for (const stream of [detached.logPitch(lesson), detached.pitchDerivative(lesson), detached.rawPitch(lesson),
                              detached.processedPitch(lesson, false), detached.amplitude(lesson),
                              detached.amplitudeDerivative(lesson), detached.spectrum(lesson),
                              detached.cepstrum(lesson)])
            compare(stream.length, 0)
        verify(!detached.alignsLogPitch)
        compare(detached.amplitudeSmoothingName, "None")
        compare(detached.align({}, {}, [], []), {})
        compare(detached.request("logPitch", false), null)
        compare(streams.request("no such stream", false), null)
    }
}
