import QtQuick
import QtQuick.Controls
import QtTest
import by.tarvik.analysis 1.0
import by.tarvik.statistics 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The practice page's analysis over a generated lesson and generated takes:
// its title and captions, the lesson's streams per the settings, the chart,
// a take scored and stored (or dropped by each rule), the stored history,
// and which settings changes re-analyse the lesson.
TestCase {
    id: root
    name: "TrainingPage"
    when: windowShown

    readonly property string lessonPath: "data/patterns/songs/(Rising line) 4 - Do, Re, Mi, Fa.wav"

    StatisticsApi {
        id: store
    }

    Component {
        id: windowComponent

        AppWindow {
            property alias stack: stackView

            width: 640
            height: 900
            visible: true
            pageArea: stackView

            StackView {
                id: stackView

                anchors.fill: parent
            }
        }
    }

    Component {
        id: mainComponent

        Main {}
    }

    Component {
        id: pageComponent

        TrainingPage {}
    }

    // The analysis parts alone, with an alignment and a comparison that a
    // test can replace.
    Component {
        id: partsComponent

        Item {
            id: parts

            property alias streams: streams
            property alias lesson: lesson
            property alias take: take
            property var alignmentAnswer: null
            property var comparisonAnswer: null

            WavFileApi {
                id: wav
            }

            AnalysisApi {
                id: analysis
            }

            FeatureStreams {
                id: realStreams

                api: wav
                settings: streams.settings
            }

            FeatureStreams {
                id: streams

                api: wav

                function align(lessonSide, takeSide, pitchToWarp, cues) {
                    return parts.alignmentAnswer !== null ? parts.alignmentAnswer
                                                           : realStreams.align(lessonSide, takeSide, pitchToWarp, cues)
                }
            }

            LessonAnalysis {
                id: lesson

                streams: streams
            }

            TakeAnalysis {
                id: take

                lesson: lesson
                analysis: analysis
                statistics: store

                function compare(reference, user) {
                    const s = streams.settings
                    return parts.comparisonAnswer !== null ? parts.comparisonAnswer
                        : analysis.compareUMP(reference.ump, user.ump, reference.cuePoints, user.cuePoints, s.minF0,
                                              s.maxF0, s.useOnlyN)
                }
            }
        }
    }

    property var host: null

    function init() {
        testData.removeAll("settings.ini")
        testData.removeAll("statistics.json")
        store.reloadStatistics()
        verify(testData.writeLesson(lessonPath))
        verify(testData.writeTake("data/records/faithful.wav", 0, 1.0))
        verify(testData.writeTake("data/test/faithful.wav", 0, 1.0))
        verify(testData.writeFile("data/records/noise.wav", "not a wave file"))
        host = createTemporaryObject(windowComponent, root)
        verify(host)
        host.settingsApi.language = "en"
        // No distance limit but where a test sets one.
        host.settingsApi.dtwDistanceLimit = 0
    }

    function openPage(path) {
        const page = host.stack.push(pageComponent, { "referenceFilePath": path === undefined
                                                      ? testData.path(lessonPath) : path })
        verify(page)
        return page
    }

    function graph(page) {
        return findChild(page, "umpGraph")
    }

    function loadCount() {
        return testLog.lines().filter(line => line.indexOf("Loading reference file: ") >= 0).length
    }

    function test_title_data() {
        return [
            { tag: "text in parentheses", name: "(Ode to Joy)  Mi, Mi, Fa.wav", title: "Ode to Joy" },
            { tag: "no parentheses", name: "Scale up.wav", title: "Scale up" },
            { tag: "empty parentheses", name: "() Scale.wav", title: "() Scale" },
            { tag: "upper-case extension", name: "Scale.WAV", title: "Scale.WAV" },
            { tag: "first .wav only", name: "a.wav.wav", title: "a.wav" },
            { tag: "markup stays text", name: "(<b>Bold<b>) x.wav", title: "<b>Bold<b>" },
        ]
    }

    function test_title(data) {
        const page = openPage("/nowhere/" + data.name)
        compare(page.title, data.title)
        compare(page.titleText, data.title)
    }

    // The window's top bar shows a title from a file name as it stands.
    function test_titleShownAsPlainText() {
        const main = createTemporaryObject(mainComponent, root)
        verify(main)
        const stack = main.pageArea
        stack.push(pageComponent, { "referenceFilePath": "/nowhere/(<i>Bold</i>) x.wav".replace("</i>", "<i>") })
        const label = findChild(main, "titleLabel")
        tryCompare(label, "text", "<i>Bold<i>")
        compare(label.textFormat, Text.PlainText)
        const plainWidth = label.contentWidth
        label.text = "Bold"
        verify(plainWidth > label.contentWidth)
    }

    function test_captions_data() {
        return [
            { tag: "parentheses and trailing comma", name: "(1 Staccato)  Do, Re, Mi, Fa, Sol, Fa, Mi, Re, Do,",
              captions: ["Do", "Re", "Mi", "Fa", "Sol", "Fa", "Mi", "Re", "Do", ""] },
            { tag: "number and dash", name: "12 - Do, Re (Warm-up)", captions: ["Do", "Re"] },
            { tag: "hyphen inside a word", name: "Intro-2 - A, B", captions: ["A", "B"] },
            { tag: "leading number", name: "3 Do, Mi, Sol", captions: ["Do", "Mi", "Sol"] },
            { tag: "nothing left", name: "(Only a title)", captions: [""] },
        ]
    }

    function test_captions(data) {
        const page = openPage("/nowhere/" + data.name + ".wav")
        compare(page.cueNLabels, data.captions)
        compare(graph(page).cueNLabels, data.captions)
    }

    function test_unusableLessonOffersNothingToRecord_data() {
        const unreadable = "This lesson cannot be read: its file is empty or damaged. Choose another lesson."
        return [
            { tag: "empty file", content: "", seconds: 0, message: unreadable },
            { tag: "cut inside its header", content: "RIFF", seconds: 0, message: unreadable },
            { tag: "longer than a take can be compared with", content: null, seconds: 47,
              message: "This lesson is too long to compare a take with (47\u00a0s; at most 46.8\u00a0s). Choose a shorter lesson." }
        ]
    }

    // The page says why and offers nothing to record, in automatic mode
    // (which would start at once) as in the others.
    function test_unusableLessonOffersNothingToRecord(data) {
        const path = "data/patterns/bad/lesson.wav"
        if (data.content !== null)
            verify(testData.writeFile(path, data.content))
        else
            verify(testData.writeLongTake(path, data.seconds))
        host.settingsApi.autoStopRecording = true
        const page = openPage(testData.path(path))
        wait(150)
        compare(findChild(page, "takeNotice").text, data.message)
        verify(findChild(page, "takeNotice").visible)
        verify(!findChild(page, "controlRow").visible)
        verify(!page.lessonUsable)
        verify(!page.canStartRecording())
        compare(page.referenceUMP.ump.length, 0)
        testData.removeAll(path)
    }

    function test_lessonOnTheChart() {
        const page = openPage()
        verify(page.referenceUMP.ump.length > 0)
        compare(graph(page).waveData, page.referenceUMP.ump)
        const cues = graph(page).cuePoints
        compare(cues.length, page.referenceUMP.cuePoints.length)
        // Its nucleus bands: the four sung notes.
        compare(Array.from(cues).filter(cue => cue.type === 1).length, 4)
        compare(page.referenceCuePoints.length, 6)
    }

    // Each switch off gives exactly its stream as []; the others stay.
    function test_streamsPerSwitch_data() {
        const all = ["referenceLogPitchData", "referencePitchDerivData", "referenceAmplitudeData",
                     "referenceAmplitudeDerivData", "referenceSpecData", "referenceCepstrData"]
        return [
            { tag: "all on", off: [], empty: [] },
            { tag: "log pitch", off: ["dpUsePitchLog", "dpUsePitchLogAsMask"], empty: ["referenceLogPitchData"] },
            { tag: "log pitch as mask only", off: ["dpUsePitchLog"], empty: [] },
            { tag: "pitch derivative", off: ["dpUsePitchDerivative"], empty: ["referencePitchDerivData"] },
            { tag: "amplitude", off: ["dpUseAmplitude"], empty: ["referenceAmplitudeData"] },
            { tag: "amplitude derivative", off: ["dpUseAmplitudeDerivative"], empty: ["referenceAmplitudeDerivData"] },
            { tag: "spectrum", off: ["dpUseSpectrum"], empty: ["referenceSpecData"] },
            { tag: "cepstrum", off: ["dpUseCepstrum"], empty: ["referenceCepstrData"] },
            { tag: "every switch", off: ["dpUsePitchLog", "dpUsePitchLogAsMask", "dpUsePitchDerivative",
                                         "dpUseAmplitude", "dpUseAmplitudeDerivative", "dpUseSpectrum",
                                         "dpUseCepstrum"], empty: all },
        ]
    }

    function test_streamsPerSwitch(data) {
        const names = ["dpUsePitchLog", "dpUsePitchLogAsMask", "dpUsePitchDerivative", "dpUseAmplitude",
                       "dpUseAmplitudeDerivative", "dpUseSpectrum", "dpUseCepstrum"]
        for (const name of names)
            host.settingsApi[name] = data.off.indexOf(name) < 0
        const page = openPage()
        const streams = findChild(page, "featureStreams")
        for (const stream of ["referenceLogPitchData", "referencePitchDerivData", "referenceAmplitudeData",
                              "referenceAmplitudeDerivData", "referenceSpecData", "referenceCepstrData"]) {
            const length = streams.lengthOf(page[stream])
            if (data.empty.indexOf(stream) >= 0)
                compare(length, 0, stream)
            else
                verify(length > 10, stream + " " + length)
        }
        verify(page.referencePitchData.length > 100)
        verify(page.referenceWaveData.length > 8000)
        verify(page.referenceUMP.ump.length > 0)
        // Switched back on, the next analysis extracts it again.
        for (const name of names)
            host.settingsApi[name] = true
        tryVerify(() => streams.lengthOf(page.referenceSpecData) > 0 && streams.lengthOf(page.referenceLogPitchData) > 0)
    }

    function test_faithfulTakeScored_data() {
        return [
            { tag: "microphone", path: "data/records/faithful.wav", microphone: true, history: 1 },
            { tag: "test file", path: "data/test/faithful.wav", microphone: false, history: 0 },
        ]
    }

    function test_faithfulTakeScored(data) {
        store.registerResult(testData.path(lessonPath), 40, 20)
        const page = openPage()
        compare(page.shapeSimilarity, 40)
        compare(page.previousShapeSimilarities, [])
        const historyBefore = store.getAllHistory().length
        page.updateUserUMP(testData.path(data.path), data.microphone)
        compare(page.userFilePath, testData.path(data.path))
        verify(page.hasSimilarityScore)
        verify(page.hasTonalError)
        verify(page.shapeSimilarity > 80, "similarity " + page.shapeSimilarity)
        verify(page.tonalErrorPercent >= 0)
        compare(graph(page).waveData.length, 2)
        compare(graph(page).waveData[0], page.referenceUMP.ump)
        compare(graph(page).waveData[1], page.userUMP.ump)
        compare(graph(page).cuePoints, page.userUMP.cuePoints)
        const results = store.getResultsForFile(testData.path(lessonPath))
        compare(results.length, 2)
        compare(results[1], page.shapeSimilarity)
        compare(store.getErrorsForFile(testData.path(lessonPath))[1], page.tonalErrorPercent)
        compare(store.getAllHistory().length, historyBefore + data.history)
        // The reload: the earlier result in the history, rounded.
        compare(page.previousShapeSimilarities, [40])
        compare(page.previousTonalErrors, [20])
        const resultColumn = findChild(page, "similarityMetric")
        compare(resultColumn.value, page.shapeSimilarity)
        verify(resultColumn.hasValue)
    }

    // Side by side, the two score figures stand on one line even when only
    // one caption wraps (a narrow window at a large font).
    function test_scoreFiguresShareALine_data() {
        return [
            { tag: "wide", width: 640, fontScale: 1.0 },
            { tag: "compact at 1.6", width: 360, fontScale: 1.6 }
        ]
    }

    function test_scoreFiguresShareALine(data) {
        store.registerResult(testData.path(lessonPath), 40, 20)
        host.width = data.width
        host.settingsApi.fontSizeMultiplier = data.fontScale
        const page = openPage()
        waitForRendering(page)
        const similarity = findChild(page, "similarityMetric")
        const error = findChild(page, "tonalErrorMetric")
        if (data.fontScale > 1)
            verify(similarity.captionImplicitHeight > error.captionImplicitHeight, "one caption wraps")
        const figureY = metric => {
            const figure = findChild(metric, "valueText")
            return figure.mapToItem(page, 0, figure.baselineOffset).y
        }
        fuzzyCompare(figureY(similarity), figureY(error), 0.5)
    }

    function test_storedResultsOnOpening() {
        const path = testData.path(lessonPath)
        for (const [result, error] of [[10.4, 5], [20, NaN], [30.5, 7.5], [40, 8], [50, 9], [61.2, NaN]])
            store.registerResult(path, result, error)
        const page = openPage()
        compare(page.shapeSimilarity, 61.2)
        verify(page.hasSimilarityScore)
        verify(!page.hasTonalError)
        compare(page.previousShapeSimilarities, [50, 40, 31, 20])
        compare(page.previousTonalErrors, [9, 8, 8, null])
    }

    function test_unreadableTakeDropped() {
        store.registerResult(testData.path(lessonPath), 40, 20)
        const page = openPage()
        page.updateUserUMP(testData.path("data/records/faithful.wav"), true)
        verify(page.hasSimilarityScore)
        page.updateUserUMP(testData.path("data/records/noise.wav"), true)
        verify(!page.hasSimilarityScore)
        verify(!page.hasTonalError)
        compare(page.userUMP, null)
        compare(page.userFilePath, testData.path("data/records/noise.wav"))
        compare(graph(page).waveData, page.referenceUMP.ump)
        compare(store.getResultsForFile(testData.path(lessonPath)).length, 2)
        compare(page.previousShapeSimilarities, [40])
    }

    // The distance limit of microphone takes: at the cost drops, just above
    // it scores; no limit at 0 or below; test files never.
    function test_distanceLimit_data() {
        return [
            { tag: "cost equals the limit", limit: cost => cost, microphone: true, scored: false },
            { tag: "cost just below", limit: cost => cost * (1 + 1e-9) + 1e-12, microphone: true, scored: true },
            { tag: "limit 0", limit: () => 0, microphone: true, scored: true },
            { tag: "negative limit", limit: () => -1, microphone: true, scored: true },
            { tag: "test file at the limit", limit: cost => cost, microphone: false, scored: true },
        ]
    }

    function test_distanceLimit(data) {
        const parts = createTemporaryObject(partsComponent, root)
        parts.streams.settings = host.settingsApi
        parts.lesson.filePath = testData.path(lessonPath)
        parts.lesson.run()
        const take = testData.path("data/records/faithful.wav")
        host.settingsApi.dtwDistanceLimit = 0
        parts.take.updateUserUMP(take, true)
        const cost = parts.take.lastAlignmentCost
        verify(cost > 0 && isFinite(cost), "cost " + cost)
        host.settingsApi.dtwDistanceLimit = data.limit(cost)
        parts.take.invalidateComparison()
        const before = store.getResultsForFile(testData.path(lessonPath)).length
        parts.take.updateUserUMP(take, data.microphone)
        compare(parts.take.hasSimilarityScore, data.scored)
        compare(store.getResultsForFile(testData.path(lessonPath)).length, before + (data.scored ? 1 : 0))
        if (!data.scored)
            verify(testLog.lastLineWith("Recording skipped: DTW distance (").indexOf(") >= limit (") > 0)
    }

    function test_droppedComparisons_data() {
        return [
            { tag: "no warped pitch", alignment: { "minFinalCost": 1 }, comparison: null },
            { tag: "empty warped pitch", alignment: { "pitch": [], "minFinalCost": 1 }, comparison: null },
            { tag: "invalid comparison", alignment: null, comparison: { "valid": false } },
            { tag: "non-finite similarity", alignment: null,
              comparison: { "valid": true, "shapeSimilarity": NaN, "meanTonalError": 0.1 } },
            { tag: "non-finite error", alignment: null,
              comparison: { "valid": true, "shapeSimilarity": 80, "meanTonalError": Infinity } },
        ]
    }

    function test_droppedComparisons(data) {
        const parts = createTemporaryObject(partsComponent, root)
        parts.streams.settings = host.settingsApi
        parts.lesson.filePath = testData.path(lessonPath)
        parts.lesson.run()
        parts.alignmentAnswer = data.alignment
        parts.comparisonAnswer = data.comparison
        parts.take.updateUserUMP(testData.path("data/records/faithful.wav"), true)
        verify(!parts.take.hasSimilarityScore)
        verify(!parts.take.hasTonalError)
        compare(parts.take.userUMP, null)
        compare(store.getResultsForFile(testData.path(lessonPath)).length, 0)
        compare(store.getAllHistory().length, 0)
    }

    // A take that is not scored says why in the notice row, in words; the
    // next scored take clears it.
    function test_droppedTakeIsToldOnThePage_data() {
        return [
            { tag: "scored", take: "data/records/faithful.wav", notice: "" },
            { tag: "silence from the microphone", take: "data/records/silence.wav",
              notice: "No singing was found in that take, so it was not scored \u2014 sing again." },
            { tag: "a silent test file", take: "data/test/silence.wav", microphone: false,
              notice: "No singing was found in that take, so it was not scored \u2014 sing again." },
            { tag: "unreadable", take: "data/records/noise.wav",
              notice: "That take could not be analysed, so it was not scored." },
            { tag: "over the distance limit", take: "data/records/faithful.wav", limit: 0.001,
              notice: "That take did not match the lesson closely enough to be scored \u2014 sing again." },
            { tag: "far too long for the lesson", take: "data/records/long.wav",
              notice: "The take is too long to compare with this lesson (63\u00a0s; at most 46.8\u00a0s)." },
            { tag: "lesson unreadable", lesson: "data/patterns/songs/missing.wav", take: "data/records/faithful.wav",
              notice: "The lesson could not be analysed, so the take was not scored." },
        ]
    }

    function test_droppedTakeIsToldOnThePage(data) {
        verify(testData.writeTake("data/records/long.wav", 0, 32.0))
        verify(testData.writeSilence("data/records/silence.wav", 1.5))
        verify(testData.writeSilence("data/test/silence.wav", 1.5))
        if (data.limit !== undefined)
            host.settingsApi.dtwDistanceLimit = data.limit
        const page = openPage(data.lesson === undefined ? undefined : testData.path(data.lesson))
        const notice = findChild(page, "takeNotice")
        page.updateUserUMP(testData.path(data.take), data.microphone !== false)
        compare(page.hasSimilarityScore, data.notice === "")
        compare(notice.text, data.notice)
        compare(notice.visible, data.notice !== "")
        if (data.lesson !== undefined || data.notice === "")
            return
        host.settingsApi.dtwDistanceLimit = 0
        page.updateUserUMP(testData.path("data/records/faithful.wav"), true)
        verify(page.hasSimilarityScore)
        compare(notice.text, "")
    }

    // Interface settings leave the take on the chart; a burst of analysis
    // settings re-analyses the lesson once.
    function test_settingsChangesReanalyseOnlyWhenNeeded() {
        const page = openPage()
        page.updateUserUMP(testData.path("data/records/faithful.wav"), true)
        compare(graph(page).waveData.length, 2)
        const loads = loadCount()
        host.settingsApi.theme = host.settingsApi.theme === "dark" ? "light" : "dark"
        host.settingsApi.save()
        host.settingsApi.fontSizeMultiplier = 1.3
        host.settingsApi.language = "ru"
        wait(50)
        compare(loadCount(), loads)
        compare(graph(page).waveData.length, 2)
        verify(page.hasSimilarityScore)

        host.settingsApi.minF0 = 90
        host.settingsApi.maxF0 = 900
        host.settingsApi.cepstrNumOrder = 20
        compare(loadCount(), loads)
        tryVerify(() => loadCount() === loads + 1)
        wait(50)
        compare(loadCount(), loads + 1)
        // The chart shows the lesson alone; the scores stay.
        compare(graph(page).waveData, page.referenceUMP.ump)
        verify(page.hasSimilarityScore)
    }
}
