import QtQuick
import QtTest
import by.tarvik.wavfile 1.0
import by.tarvik.analysis 1.0

// Every slot of the two analysis objects is callable from QML, with the value
// forms a page holds: handles in variables, contour lists and maps passed back.
TestCase {
    id: root
    name: "AnalysisObjects"

    WavFileApi {
        id: wav
    }

    AnalysisApi {
        id: analysis
    }

    function initTestCase() {
        verify(testData.writeLesson("data/patterns/lesson.wav"))
    }

    function test_lessonRoad() {
        const file = wav.openWavFile("data/patterns/lesson.wav")
        verify(file)
        const cues = wav.getCuePoints(file)
        compare(cues.length, 6)
        compare(cues[0].label, "p")
        compare(cues[1].type, 1)
        const samples = wav.getWaveData(file)
        verify(samples.length > 8000)
        compare(samples[10].x, 10)

        const pitch = wav.getScoringPitch(file)
        verify(pitch.length > 100)
        const pitchLog = wav.getPitch(file, "RAPT", 32, 8000, 80, 500, 0, "LOG_F0", "max", "Linear")
        compare(pitchLog.length, pitch.length)
        const derivative = wav.getPitchDerivative(file, "RAPT", 32, 8000, 80, 500, 0, "PITCH")
        compare(derivative.length, pitch.length)
        const amplitude = wav.getAmplitude(file, 256, 32)
        const amplitudeDerivative = wav.getAmplitudeDerivative(file, 256, 32, "Median", 8)
        verify(amplitude.length > 100)
        compare(amplitudeDerivative.length, amplitude.length)
        const spectrum = wav.getSpec(file, 1024, 32, 8000)
        compare(spectrum[0].length, 513)
        const cepstrum = wav.getCepstr(file, 1024, 32, 8000, 25)
        compare(cepstrum[0].length, 26)

        const aligned = wav.getDP(amplitude, amplitudeDerivative, pitch, pitchLog, derivative, spectrum, cepstrum,
                                  amplitude, amplitudeDerivative, pitch, pitchLog, derivative, spectrum, cepstrum,
                                  pitch, [])
        compare(aligned.pitch.length, pitch.length)
        compare(aligned.minFinalCost, 0)
        // The streams the default settings switch on: log pitch, pitch, cepstrum.
        compare(aligned.templateData.length, 3)
        // Frames kept on the native side pass through script as one object
        // each, and the alignment reads them like the frame lists.
        const keptSpectrum = wav.getSpecFrames(file, 1024, 32, 8000)
        const keptCepstrum = wav.getCepstrFrames(file, 1024, 32, 8000, 25)
        compare([keptSpectrum.length, keptCepstrum.length], [spectrum.length, cepstrum.length])
        const alignedKept = wav.getDP(amplitude, amplitudeDerivative, pitch, pitchLog, derivative, keptSpectrum,
                                      keptCepstrum, amplitude, amplitudeDerivative, pitch, pitchLog, derivative,
                                      keptSpectrum, keptCepstrum, pitch, [])
        compare(alignedKept.templateData.length, 3)
        compare(JSON.stringify(alignedKept.pitch), JSON.stringify(aligned.pitch))

        const reference = wav.getScoringUMP(pitch, cues, samples.length)
        compare(reference.ump.length, 50 + 4 * 100 + 50)
        const user = wav.getUMP(aligned.pitch, cues, 50, 100, 50, samples.length, "Linear")
        compare(user.ump.length, reference.ump.length)
        const result = analysis.compareUMP(reference.ump, user.ump, reference.cuePoints, user.cuePoints, 80, 500)
        verify(result.valid)
        fuzzyCompare(result.shapeSimilarity, 100, 1e-6)
        const nucleiOnly = analysis.compareUMP(reference.ump, user.ump, reference.cuePoints, user.cuePoints,
                                               80, 500, true)
        verify(nucleiOnly.valid)

        const warped = wav.getSpecDP(spectrum, spectrum, pitch, 20)
        compare(warped.length, 20)
    }

    function test_failedOpenHandleIsAccepted() {
        const missing = wav.openWavFile("missing.wav")
        // A page tests the handle it got.
        verify(!missing)
        verify(missing == null)
        compare(missing, undefined)
        for (const handle of [missing, null, undefined]) {
            compare(wav.getCuePoints(handle).length, 0)
            compare(wav.getWaveData(handle).length, 0)
            compare(wav.getScoringPitch(handle).length, 0)
            compare(wav.getPitch(handle, "RAPT", 32, 8000, 80, 500, 0, "PITCH", "max", "Linear").length, 0)
            compare(wav.getPitchDerivative(handle, "RAPT", 32, 8000, 80, 500, 0, "PITCH").length, 0)
            compare(wav.getAmplitude(handle, 256, 32).length, 0)
            compare(wav.getAmplitudeDerivative(handle, 256, 32).length, 0)
            compare(wav.getSpec(handle, 1024, 32, 8000).length, 0)
            compare(wav.getCepstr(handle, 1024, 32, 8000, 25).length, 0)
        }
        compare(Object.keys(wav.getDP([], [], [], [], [], [], [], [], [], [], [], [], [], [], [], [])).length, 0)
        compare(analysis.compareUMP([], [], [], [], 80, 500).valid, false)
    }
}
