import QtQuick
import QtQuick.Controls
import QtTest
import by.tarvik.analysis 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The analysis view over a sung lesson and a generated take, in a window
// with a real settings object whose file lies in the runner's data directory.
TestCase {
    id: root

    name: "TemplatePage"
    when: windowShown

    property var window: null
    property var page: null

    Component {
        id: windowComponent

        AppWindow {
            width: 1000
            height: 900
            visible: true
        }
    }

    Component {
        id: pageComponent

        TemplatePage {
            anchors.fill: parent
        }
    }

    // The practice page's analysis of the same lesson and take, with its own
    // analysis objects.
    Component {
        id: practiceComponent

        Item {
            id: practice

            property var settingsObject: null
            readonly property alias lesson: lessonAnalysis
            readonly property alias take: takeAnalysis

            WavFileApi {
                id: practiceWav
            }

            AnalysisApi {
                id: practiceAnalysis
            }

            FeatureStreams {
                id: practiceStreams

                settings: practice.settingsObject
                api: practiceWav
            }

            LessonAnalysis {
                id: lessonAnalysis

                streams: practiceStreams
            }

            TakeAnalysis {
                id: takeAnalysis

                lesson: lessonAnalysis
                analysis: practiceAnalysis
            }
        }
    }

    function initTestCase() {
        verify(testData.writeLesson("data/patterns/lesson.wav"))
        verify(testData.writeTake("data/records/take.wav", 0, 1.1))
        verify(testData.writeLongTake("data/records/long.wav", 185))
        verify(testData.writeLongTake("data/records/ten minutes.wav", 610))
    }

    function init() {
        testData.removeAll("settings.ini")
        window = windowComponent.createObject(null)
        verify(window !== null)
        window.settingsApi.language = "en"
    }

    function cleanup() {
        if (page)
            page.destroy()
        page = null
        if (window)
            window.destroy()
        window = null
        wait(0)
    }

    function settings() {
        return window.settingsApi
    }

    // Opens the page with the given files after the given settings; a take
    // given as a string names a file of the records folder.
    function open(lesson, take, changes) {
        for (const key in changes)
            settings()[key] = changes[key]
        const takeName = typeof take === "string" ? take : "take.wav"
        page = pageComponent.createObject(window.contentItem, {
            referenceFilePath: lesson ? testData.path("data/patterns/lesson.wav") : "",
            userFilePath: take ? testData.path("data/records/" + takeName) : ""
        })
        verify(page !== null)
        window.pageArea = page
        // The page shows before it reads its files.
        tryVerify(() => page.initialized, 5000)
        waitForRendering(window.contentItem)
        return page
    }

    function named(name) {
        const found = findChild(page, name)
        verify(found !== null, "no item " + name)
        return found
    }

    // Points of the chart's first dataset, whether it holds one dataset or a list.
    function points(chart) {
        const data = named(chart).waveData
        if (!data || data.length === 0 || !data[0])
            return 0
        return data[0].x !== undefined ? data.length : data[0].length
    }

    function settle() {
        wait(0)
        wait(0)
    }

    // Which requests reach the analysis and which charts get data, for the
    // switches of each row (every other stream switch off).
    function test_gating_data() {
        const off = {
            showF0: false, showProcessedPitch: false, showLogPitch: false, showUMP: false, showAmplitude: false,
            showAmplitudeDerivative: false, showSpectrum: false, showCepstrum: false, dpUsePitch: true,
            dpUsePitchLog: false, dpUsePitchLogAsMask: false, dpUsePitchDerivative: false, dpUseSpectrum: false,
            dpUseCepstrum: false, dpUseAmplitude: false, dpUseAmplitudeDerivative: false
        }
        const row = (tag, on, requests, charts) => {
            const changes = Object.assign({}, off, on)
            return { tag: tag, changes: changes, requests: requests, charts: charts }
        }
        const always = ["ref.refPitch", "user.userPitch", "user.logPitch", "alignment"]
        return [
            row("every stream switch off", {}, always, ["refPitchProcessedWaveFormGraph", "userLogPitchWaveFormGraph"]),
            row("amplitude only for the alignment", { dpUseAmplitude: true },
                always.concat(["ref.amplitude", "user.amplitude"]),
                ["refAmplitudeWaveFormGraph", "userAmplitudeWaveFormGraph"]),
            row("amplitude derivative shown", { showAmplitudeDerivative: true },
                always.concat(["ref.amplitudeDeriv", "user.amplitudeDeriv"]),
                ["refAmplitudeDerivWaveFormGraph", "userAmplitudeDerivWaveFormGraph"]),
            row("log pitch only as the mask", { dpUsePitchLogAsMask: true }, always.concat(["ref.logPitch"]),
                ["refLogPitchWaveFormGraph"]),
            row("raw pitch shown", { showF0: true }, always.concat(["ref.rawPitch", "user.rawPitch"]),
                ["refPitchWaveFormGraph", "userPitchWaveFormGraph"]),
            row("pitch derivative aligned", { dpUsePitchDerivative: true },
                always.concat(["ref.pitchDeriv", "user.pitchDeriv"]), []),
            row("UMP shown", { showUMP: true }, always.concat(["ref.ump", "user.ump"]),
                ["refUmpWaveFormGraph", "userUmpWaveFormGraph"]),
            row("spectrum shown", { showSpectrum: true }, always.concat(["ref.spectrum", "user.spectrum"]), []),
            row("cepstrum aligned", { dpUseCepstrum: true }, always.concat(["ref.cepstrum", "user.cepstrum"]), [])
        ]
    }

    function test_gating(data) {
        open(true, true, data.changes)
        compare(page.requested.slice().sort(), data.requests.slice().sort())
        for (const chart of data.charts)
            verify(points(chart) > 10, chart + " has no data")
        // Streams not asked for leave their charts and kept lists empty.
        if (data.requests.indexOf("ref.amplitude") < 0) {
            compare(points("refAmplitudeWaveFormGraph"), 0)
            compare(page.referenceAmplitudeData.length, 0)
        }
        const spectra = data.requests.indexOf("ref.spectrum") >= 0
        compare(named("refSpectrumGraph").binCount, spectra ? 513 : 0)
        compare(named("userSpectrumGraph").binCount, spectra ? 513 : 0)
        // A spectrogram whose row is hidden gets its data when the row shows:
        // without a new request when the alignment had asked for it, else
        // with the two cepstra alone.
        compare(named("userCepstrogramGraph").binCount, 0)
        settings().showCepstrum = true
        settle()
        compare(named("userCepstrogramGraph").binCount, 26)
        compare(page.requested, data.requests.indexOf("user.cepstrum") >= 0 ? [] : ["ref.cepstrum", "user.cepstrum"])
    }

    // The lesson's pitch is cut to its nuclei when useOnlyN is on, the take's
    // never; the lesson's UMP is whole, the take's follows useOnlyN.
    function test_nucleiArguments_data() {
        return [{ tag: "useOnlyN on", useOnlyN: true }, { tag: "useOnlyN off", useOnlyN: false }]
    }

    function test_nucleiArguments(data) {
        open(true, true, { useOnlyN: data.useOnlyN, showUMP: true })
        const args = name => JSON.parse(page.answers[name].key)[1][0]
        compare(args("ref.refPitch").slice(-2), [true, data.useOnlyN])
        compare(args("user.userPitch").slice(-2), [true, false])
        compare(args("ref.ump").slice(-1), [false])
        compare(args("user.ump").slice(-1), [data.useOnlyN])
        compare(page.dpNucleiOnly, data.useOnlyN)
        compare(named("alignmentCaption").text,
                data.useOnlyN
                ? "Aligned to the lesson's pitch within its nuclei only; the practice page scores against the whole pitch."
                : "Aligned to the lesson's whole pitch, as the practice page scores.")
    }

    function test_alignmentAndOverlays() {
        open(true, true, { showF0: false, showProcessedPitch: true, dpUsePitch: true, dpUseAmplitude: true,
                           dpUsePitchLog: true, dpUseSpectrum: false, dpUseCepstrum: false,
                           dpUsePitchDerivative: false, dpUseAmplitudeDerivative: false })
        compare(page.title, "lesson.wav")
        verify(page.dpMinFinalCost > 0)
        compare(named("alignmentCost").text, "Best alignment cost: " + page.dpMinFinalCost.toFixed(6))
        // The legend names the streams the alignment drew, in its order.
        compare(page.dpStreamLabels, ["Log Pitch", "Pitch", "Amplitude"])
        compare(named("templateGraph").waveData.length, 3)
        compare(named("signalGraph").datasetLabels, ["Log Pitch", "Pitch", "Amplitude"])
        compare(named("signalGraph").datasetColors.length, 3)
        verify(points("dtwSignalStreamGraph") > 10)
        // Both lesson pitch charts carry the cues on pitch frames; on the take
        // side only the processed pitch chart does, raw pitch being hidden.
        const cues = page.referenceCuePoints
        const lessonOverlay = named("refPitchProcessedWaveFormGraph").cuePoints
        compare(lessonOverlay.length, cues.length)
        compare(named("refPitchWaveFormGraph").cuePoints.length, cues.length)
        const ratio = page.referencePitchData.length / page.referenceWaveData.length
        compare(lessonOverlay[1].position, Math.round(cues[1].position * ratio))
        compare(lessonOverlay[1].label, cues[1].label)
        compare(named("userPitchProcessedWaveFormGraph").cuePoints.length, cues.length)
        compare(named("userPitchWaveFormGraph").cuePoints.length, 0)
        // The take's waveform shows the lesson's cues carried onto its samples.
        const takeCues = named("userWaveFormGraph").cuePoints
        compare(takeCues.length, cues.length)
        verify(takeCues[cues.length - 1].position > takeCues[0].position)
        verify(takeCues[cues.length - 1].position < page.userWaveData.length)
    }

    // Same length and the same numbers, point by point.
    function sameContour(a, b) {
        if (a.length !== b.length)
            return false
        for (let i = 0; i < a.length; ++i) {
            if (a[i].x !== b[i].x || a[i].y !== b[i].y)
                return false
        }
        return true
    }

    // The view and the practice page build the alignment's streams alike:
    // the same streams, the same values, and so the very same alignment cost.
    // (The view cuts the lesson's pitch to its nuclei with useOnlyN, which
    // is off here so that both align the same pitch.)
    function test_sameStreamsAsThePracticePage_data() {
        const onlyAligned = {
            showF0: false, showLogPitch: false, showAmplitude: false, showAmplitudeDerivative: false,
            showSpectrum: false, showCepstrum: false, useOnlyN: false
        }
        const row = (tag, changes) => ({ tag: tag, changes: Object.assign({}, onlyAligned, changes) })
        return [
            row("default streams", {}),
            row("every stream, odd frame shift", {
                    frameShift: 40.7, dpUseSpectrum: true, dpUseAmplitude: true, dpUseAmplitudeDerivative: true,
                    dpUsePitchDerivative: true }),
            row("gaussian amplitude, log pitch only as the mask", {
                    amplitudeSmoothing: 3, amplitudeGaussianSmoothingSigma: 2.5, dpUseAmplitude: true,
                    dpUsePitchLog: false, dpUsePitchLogAsMask: true }),
            row("small cepstrum, other tracker", {
                    specFftLength: 512, cepstrNumOrder: 12, algorithm: "SWIPE", specF0Refinement: false })
        ]
    }

    function test_sameStreamsAsThePracticePage(data) {
        open(true, true, data.changes)
        const practice = practiceComponent.createObject(root, { settingsObject: settings() })
        verify(practice !== null)
        const lesson = practice.lesson
        lesson.filePath = testData.path("data/patterns/lesson.wav")
        lesson.run()
        for (const name of ["referencePitchData", "referenceLogPitchData", "referencePitchDerivData",
                            "referenceAmplitudeData", "referenceAmplitudeDerivData"])
            verify(sameContour(page[name], lesson[name]), name)
        compare(page.referenceSpecData.length, lesson.referenceSpecData.length)
        compare(page.referenceCepstrData.length, lesson.referenceCepstrData.length)

        practice.take.updateUserUMP(testData.path("data/records/take.wav"), false)
        verify(page.dpMinFinalCost > 0)
        compare(practice.take.lastAlignmentCost, page.dpMinFinalCost)
        practice.destroy()
    }

    // Every step says in the log what it extracts and how much came, by name.
    function test_namedLogLines() {
        const before = testLog.lines().length
        open(true, true, { showF0: true, showUMP: true, dpUsePitchDerivative: true, showSpectrum: true,
                           showCepstrum: true, showAmplitude: true, dpUsePitchLog: true })
        const lines = testLog.lines().slice(before)
        const expected = [
            "TemplatePage initialization started", "Opening reference WAV file: ", "Extracting cue points...",
            /Found [1-9]\d* cue points/, "Extracting wave data...", /Wave data length: [1-9]/,
            "Opening user WAV file: ", /User wave data length: [1-9]/,
            "Extracting reference amplitude", "Extracting reference raw pitch", /Raw pitch length: [1-9]/,
            "Extracting reference processed pitch", /Processed pitch length: [1-9]/,
            "Extracting reference log pitch", /Log pitch length: [1-9]/,
            "Extracting reference pitch derivative", /Pitch derivative length: [1-9]/,
            "Calculating reference UMP", /UMP cue points: [1-9]/,
            "Extracting reference spectrum (FFT: 1024)", /Spectrum frames: [1-9]/,
            "Extracting reference cepstrum (order: 25)", /Cepstrum frames: [1-9]/,
            "Extracting user amplitude", "Extracting user raw pitch", /User raw pitch length: [1-9]/,
            "Extracting user processed pitch", /User processed pitch length: [1-9]/,
            "Extracting user log pitch", /User log pitch length: [1-9]/,
            "Extracting user spectrum (FFT: 1024)", /User spectrum frames: [1-9]/,
            "Extracting user cepstrum (order: 25)", /User cepstrum frames: [1-9]/,
            "Extracting user pitch derivative", /User pitch derivative length: [1-9]/,
            "Calculating DP", /DP pitch length: [1-9]/, "Calculating user UMP", /User UMP cue points: [1-9]/,
            "TemplatePage initialization complete"
        ]
        // In this order, each once.
        let at = 0
        for (const line of expected) {
            const matches = text => typeof line === "string" ? text.indexOf("] \"" + line) >= 0 : line.test(text)
            let found = -1
            for (let i = at; i < lines.length && found < 0; ++i) {
                if (matches(lines[i]))
                    found = i
            }
            verify(found >= 0, "no line " + line + " after line " + at)
            at = found + 1
        }
        compare(lines.filter(text => text.indexOf("TemplatePage extracting") >= 0).length, 0)
    }

    // Why the take's charts stay empty: the analysis object's refusal, on
    // the view as on the practice page.
    function test_refusalsAreShown_data() {
        return [
            { tag: "too long for the lesson", take: "long.wav",
              message: "The take is too long to compare with this lesson (185\u00a0s; at most 46.8\u00a0s)." },
            { tag: "too long to analyse", take: "ten minutes.wav",
              message: "The recording is too long to analyse (610\u00a0s; at most 240\u00a0s)." }
        ]
    }

    function test_refusalsAreShown(data) {
        open(true, data.take, {})
        const notice = named("analysisNotice")
        verify(notice.text.indexOf(data.message) >= 0, notice.text)
        verify(notice.visible)
        compare(notice.textFormat, Text.PlainText)
        compare(page.requested.indexOf("user.userPitch"), -1)
        compare(points("userPitchProcessedWaveFormGraph"), 0)
        // It stays through an update that changes nothing of it...
        settings().showF0 = !settings().showF0
        settle()
        verify(notice.text.indexOf(data.message) >= 0, notice.text)
        // ...and a good pair shows none.
        page.destroy()
        open(true, true, {})
        compare(named("analysisNotice").text, "")
        verify(!named("analysisNotice").visible)
    }

    // A push answers at once: the page is there, titled and empty, before
    // it reads and analyses its files, which follow on their own.
    function test_showsBeforeItReadsItsFiles() {
        page = pageComponent.createObject(window.contentItem, {
            referenceFilePath: testData.path("data/patterns/lesson.wav"),
            userFilePath: testData.path("data/records/take.wav")
        })
        window.pageArea = page
        compare(page.title, "lesson.wav")
        compare(named("refWaveFormGraph").waveData.length, 0)
        compare(page.requested.length, 0)
        tryVerify(() => named("refWaveFormGraph").waveData.length > 1000, 5000)
        verify(page.requested.indexOf("alignment") >= 0)
        verify(page.dpMinFinalCost > 0)
    }

    function test_scaledCues_data() {
        return [
            { tag: "halves round up", cue: { position: 5, length: 3, label: "n1" }, a: 1, b: 2,
              expected: { position: 3, label: "n1", length: 2 } },
            { tag: "no length counts as 0", cue: { position: 100, label: "p" }, a: 3, b: 4,
              expected: { position: 75, label: "p", length: 0 } },
            { tag: "id and type are dropped", cue: { id: 7, type: 1, position: 8, length: 8, label: "n" }, a: 1, b: 1,
              expected: { position: 8, label: "n", length: 8 } }
        ]
    }

    function test_scaledCues(data) {
        open(false, false, {})
        compare(page.scaledCues([data.cue], data.a, data.b), [data.expected])
    }

    function test_noLesson() {
        open(false, true, {})
        compare(page.title, "")
        compare(named("referenceTitle").text, "Reference waveform - ")
        verify(!named("refPlayButton").visible)
        verify(named("userPlayButton").visible)
        compare(points("refWaveFormGraph"), 0)
        verify(named("userWaveFormGraph").waveData.length > 1000)
        compare(page.requested, [])
        compare(page.dpMinFinalCost, 0)
        compare(named("alignmentCost").text, "Best alignment cost: 0.000000")
        verify(!named("alignmentCaption").visible)
    }

    function test_noTake() {
        open(true, false, { showF0: true })
        compare(named("userTitle").text, "User waveform - ")
        verify(!named("userPlayButton").visible)
        verify(named("refWaveFormGraph").waveData.length > 1000)
        verify(points("refPitchWaveFormGraph") > 10)
        verify(points("refPitchProcessedWaveFormGraph") > 10)
        compare(points("userPitchProcessedWaveFormGraph"), 0)
        compare(points("userWaveFormGraph"), 0)
        verify(page.requested.indexOf("alignment") < 0)
    }

    function test_colorScheme_data() {
        return [
            { tag: "0", value: 0, scheme: "viridis" },
            { tag: "1", value: 1, scheme: "plasma" },
            { tag: "2", value: 2, scheme: "hot" },
            { tag: "3", value: 3, scheme: "cool" },
            { tag: "outside", value: 7, scheme: "viridis" }
        ]
    }

    // The scheme reaches all four spectrograms and extracts nothing again. The
    // settings object keeps a value outside its choices out, which leaves
    // the default scheme.
    function test_colorScheme(data) {
        open(true, true, { showSpectrum: true, showCepstrum: true })
        const updates = page.updateCount
        const requests = page.requestCount
        const before = settings().specColorScheme
        settings().specColorScheme = data.value
        const changed = settings().specColorScheme !== before
        settle()
        for (const chart of ["refSpectrumGraph", "userSpectrumGraph", "refCepstrogramGraph", "userCepstrogramGraph"])
            compare(named(chart).colorScheme, data.scheme, chart)
        compare(page.updateCount, updates + (changed ? 1 : 0))
        compare(page.requestCount, requests)
        verify(named("refSpectrumGraph").useLogScale)
        verify(!named("refCepstrogramGraph").useLogScale)
    }

    // A burst of changes in one turn of the event loop runs one update; a
    // change of an analysis setting extracts what depends on it again.
    function test_settingsBurst() {
        open(true, true, { showSpectrum: false, showCepstrum: false, dpUseSpectrum: false, dpUseCepstrum: false })
        const updates = page.updateCount
        settings().minF0 = 90
        settings().maxF0 = 700
        compare(page.updateCount, updates)
        settle()
        compare(page.updateCount, updates + 1)
        verify(page.requested.indexOf("ref.refPitch") >= 0)
        verify(page.requested.indexOf("alignment") >= 0)
        compare(JSON.parse(page.answers["ref.refPitch"].key)[1][0].slice(3, 5), [90, 700])
        // A second burst after the first: its own update.
        settings().showF0 = false
        settings().theme = "dark"
        settle()
        compare(page.updateCount, updates + 2)
        compare(page.requested, [])
    }

    // The energy detector's legend lists only the curves drawn, each in its
    // curve's colour; the correlation detector's likewise.
    function test_detectorLegends() {
        open(false, true, { showVadA: true, showVadU: true, showVadCorr: true })
        const series = [{ x: 0, y: 0.1 }, { x: 1, y: 0.4 }, { x: 2, y: 0.2 }]
        page.userVadA = []
        page.userVadU = series
        page.userVadCorrU = series
        const energy = named("userVadGraph")
        compare(energy.waveData.length, 1)
        compare(energy.datasetLabels, ["U(n)"])
        compare(energy.datasetColors, [Theme.chartPalette(0)[0]])
        verify(energy.showLegend)
        compare(energy.height, 250)
        compare(energy.thresholdValue, settings().vadThreshold)
        const correlation = named("userVadCorrGraph")
        compare(correlation.datasetLabels, ["U(n)"])
        compare(correlation.thresholdValue, settings().autoCorrThreshold)
    }

    function test_layout_data() {
        return [
            { tag: "wide, settings hidden", width: 1000, height: 900, settings: false, charts: true, divider: false },
            { tag: "wide, settings shown", width: 1000, height: 900, settings: true, charts: true, divider: true },
            { tag: "640 wide, settings shown", width: 640, height: 900, settings: true, charts: true, divider: true },
            { tag: "520 wide, settings shown", width: 520, height: 900, settings: true, charts: true, divider: true },
            { tag: "519 wide, settings shown", width: 519, height: 900, settings: true, charts: false,
              divider: false },
            { tag: "519 wide, settings hidden", width: 519, height: 900, settings: false, charts: true,
              divider: false },
            { tag: "short", width: 1000, height: 700, settings: false, charts: true, divider: false },
            { tag: "compact", width: 399, height: 900, settings: false, charts: true, divider: false }
        ]
    }

    function test_layout(data) {
        window.width = data.width
        window.height = data.height
        open(false, false, { showSpectrum: true, showVadA: true })
        const toggle = named("settingsToggle")
        compare(toggle.text, "Show Settings")
        if (data.settings)
            mouseClick(toggle)
        compare(toggle.text, data.settings ? "Hide Settings" : "Show Settings")
        waitForRendering(window.contentItem)
        const charts = named("chartsPane")
        const pane = named("settingsPane")
        compare(charts.visible, data.charts)
        compare(named("settingsDivider").visible, data.divider)
        compare(pane.visible, data.settings)
        if (data.settings && data.charts) {
            // 450 wide, but never more than leaves the charts half the page.
            compare(pane.width, Math.min(450, page.width - 1 - Math.round(page.width / 2)))
            compare(charts.width, page.width - 1 - pane.width)
            compare(named("settingsDivider").width, 1)
        } else if (data.settings) {
            compare(pane.width, page.width)
            verify(pane.width >= 200)
        }
        verify(pane.showAdvanced)
        verify(pane.hideAdvancedToggle)
        // Chart heights and the gutter follow the page area.
        const small = data.height < 720 || data.width < 400
        compare(page.mainGraphHeight, small ? 180 : 300)
        compare(named("refWaveFormGraph").height, page.mainGraphHeight)
        compare(named("refPitchProcessedWaveFormGraph").height, small ? 140 : 200)
        compare(named("refSpectrumGraph").height, small ? 220 : 400)
        compare(named("userVadGraph").height, 250)
        compare(page.graphGutter, data.width < 400 ? 8 : 16)
        if (data.charts) {
            const column = named("refWaveFormGraph").parent
            compare(named("refWaveFormGraph").width, column.width - page.graphGutter)
            compare(named("refSpectrumGraph").width, column.width)
        }
        // The toggle covers neither pane: not the first card's corner, not
        // the top of a scroll bar.
        for (const item of [charts, pane]) {
            if (!item.visible)
                continue
            const corner = item.mapToItem(page, 0, 0)
            verify(corner.y >= toggle.y + toggle.height, item.objectName + " starts under the toggle")
        }
        if (data.settings) {
            mouseClick(toggle)
            verify(charts.visible)
            verify(!pane.visible)
        }
    }

    function test_alignmentRowsFollowTheirSwitch() {
        open(false, false, {})
        verify(named("alignmentSection").visible)
        settings().showDtwAlignment = false
        verify(!named("alignmentSection").visible)
        verify(!named("templateGraph").parent.visible)
        verify(!named("signalGraph").parent.visible)
    }

    // The toggle is reached with Tab and works with Space.
    function test_toggleByKeyboard() {
        open(false, false, {})
        const toggle = named("settingsToggle")
        for (let i = 0; i < 6 && !toggle.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(toggle.activeFocus)
        keyClick(Qt.Key_Space)
        verify(page.showSettings)
    }
}
