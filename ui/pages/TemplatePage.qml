pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

// The detailed analysis of a lesson and a take: both waveforms, every feature
// stream that its display switch shows, the voice-detector series handed in
// by the opener and the alignment of the take to the lesson, with the
// settings screen beside the charts (or in their place on a narrow window).
//
// A settings change redraws the page, but cheaply: a burst of changes (a
// settings load, a slider) runs one update on the next turn of the event
// loop, and every request remembers the arguments of its last answer, so an
// update asks the analysis only for what the change can alter. A colour
// scheme or a show switch of a stream already at hand re-extracts nothing.
AppPage {
    id: root

    property string referenceFilePath: ""
    property string userFilePath: ""
    property var userVadA: []
    property var userVadU: []
    property var userVadV: []
    property var userVadCorr: []
    property var userVadCorrU: []
    property bool showSettings: false

    property string pitchInterpolationName: "None"
    property string pitchSmoothingName: "None"
    property string amplitudeSmoothingName: "None"
    property string umpSmoothingName: "None"

    readonly property bool smallCharts: AppScale.isShort || AppScale.isCompact
    readonly property int mainGraphHeight: smallCharts ? 180 : 300
    readonly property int auxGraphHeight: smallCharts ? 140 : 200
    readonly property int specGraphHeight: smallCharts ? 220 : 400
    readonly property int graphGutter: AppScale.isCompact ? 8 : 16
    // The height that shows every row without scrolling.
    readonly property real chartsHeight: chartColumn.implicitHeight + 2 * AppScale.pagePadding

    property var referenceWavFileHandle: null
    property var userWavFileHandle: null
    property var referenceCuePoints: []
    property var referenceWaveData: []
    property var referenceAmplitudeData: []
    property var referenceAmplitudeDerivData: []
    property var referencePitchData: []
    property var referenceLogPitchData: []
    property var referencePitchDerivData: []
    // Frames kept on the native side (FeatureFrames), or [] while not requested.
    property var referenceSpecData: []
    property var referenceCepstrData: []
    property var userWaveData: []
    property var userLogPitchData: []
    property double dpMinFinalCost: 0.0
    property var dpSignalStreamDistances: []
    property var dpTemplateData: []
    property var dpSignalData: []
    // The legend of the alignment's stream charts: the streams it used, in its order.
    property var dpStreamLabels: []
    // Whether the lesson pitch of the alignment shown was cut to its nuclei.
    property bool dpNucleiOnly: false
    // Updates run and analysis requests answered afresh (not from memory).
    property int updateCount: 0
    // The files are opened and the first update has run.
    property bool initialized: false
    // Milliseconds the last update after a settings change took.
    property real lastUpdateMs: 0
    property int requestCount: 0
    // The requests the last update sent to the analysis, by memory name.
    property var requested: []

    // Why charts stay empty: the analysis object's refusals of the files
    // (too long, unreadable format, too large a spectrum), one a line.
    property string analysisMessage: ""
    // Refusals met while opening the files, and during the last update.
    property var openingRefusals: []
    property var updateRefusals: []

    // The last answer of every request, by request name: its arguments as
    // text, the answer and the refusal that came with it. A request with the
    // same arguments gets the same answer without asking the analysis.
    property var answers: ({})
    // The key of what each stream of the last update handed on ("" for []).
    property var givenKeys: ({})
    // What each chart was last given, by chart: an unchanged value is not
    // assigned again, so an update that alters nothing repaints nothing.
    property var shown: new Map()
    property var wrappedLists: new WeakMap()
    // Spectra not yet given to their hidden charts, by chart.
    property var pendingSpectra: new Map()
    property string spectrumScheme: "viridis"

    readonly property var chartPalette: Theme.chartPalette(Material.theme)
    readonly property bool showDtw: !settingsApi || settingsApi.showDtwAlignment

    function fileName(path) {
        return path.substring(path.lastIndexOf("/") + 1)
    }

    title: fileName(referenceFilePath)

    WavFileApi {
        id: wavFileApi
    }

    FeatureStreams {
        id: streams

        settings: root.settingsApi
        api: wavFileApi
    }

    function setting(name, fallback) {
        return settingsApi ? settingsApi[name] : fallback
    }

    // Every stream request of the page from the settings of this moment, as
    // the shared FeatureStreams builds it (the practice page builds its
    // streams there too, so both align alike), by memory name; null without
    // settings. `fileSettings` of a request belong to its memory key but
    // not to its arguments.
    function streamRequests() {
        const s = settingsApi
        if (!s)
            return null
        const request = name => streams.request(name, false)
        return {
            amplitude: request("amplitude"),
            amplitudeDeriv: request("amplitudeDerivative"),
            rawPitch: request("rawPitch"),
            // The lesson's pitch is cut to its nuclei with useOnlyN, the take's never.
            refPitch: streams.request("processedPitch", s.useOnlyN),
            userPitch: request("processedPitch"),
            logPitch: request("logPitch"),
            pitchDeriv: request("pitchDerivative"),
            spectrum: request("spectrum"),
            cepstrum: request("cepstrum"),
            refUmp: streams.umpArguments(referenceWaveData.length, false),
            userUmp: streams.umpArguments(referenceWaveData.length, s.useOnlyN),
            // What the alignment reads from the settings file.
            alignment: s.settingsKey(SettingsApi.Analysis.Alignment)
        }
    }

    // The answer of `slot`, which `compute()` calls, from memory under
    // `name` while its key is unchanged: `keyParts` are the settings it
    // depends on and the keys of the answers it is made from (keyOf), never
    // the data itself, which would be long to compare.
    function ask(name, slot, compute, keyParts) {
        const key = JSON.stringify([slot, keyParts])
        const kept = answers[name]
        if (kept && kept.key === key) {
            noteRefusal(kept.refusal)
            return kept.value
        }
        wavFileApi.clearAnalysisError()
        const answer = compute()
        // A spectral slot answers null for no frames.
        const value = answer ? answer : []
        const refusal = wavFileApi.analysisError
        noteRefusal(refusal)
        requestCount += 1
        requested.push(name)
        answers[name] = { key: key, value: value, refusal: refusal }
        return value
    }

    function noteRefusal(refusal) {
        if (refusal && updateRefusals.indexOf(refusal) < 0)
            updateRefusals.push(refusal)
    }

    function showRefusals() {
        const all = openingRefusals.slice()
        for (const refusal of updateRefusals) {
            if (all.indexOf(refusal) < 0)
                all.push(refusal)
        }
        analysisMessage = all.join("\n")
    }

    function keyOf(name) {
        const kept = answers[name]
        return kept ? kept.key : ""
    }

    // Gives a chart's property a value unless it holds that value already.
    function show(chart, property, value) {
        let given = shown.get(chart)
        if (!given) {
            given = {}
            shown.set(chart, given)
        }
        if (given[property] === value)
            return
        given[property] = value
        chart[property] = value
    }

    // One dataset as the line chart takes it, the same list for the same data.
    function datasets(data) {
        if (!wrappedLists.has(data))
            wrappedLists.set(data, [data])
        return wrappedLists.get(data)
    }

    // A spectrogram builds its whole image on a new matrix or scheme, so a
    // hidden one is left as it is and catches up when its row is shown.
    function showSpectrum(chart, frames) {
        pendingSpectra.set(chart, frames)
        refreshSpectrogram(chart)
    }

    function refreshSpectrogram(chart) {
        if (!chart.visible)
            return
        chart.colorScheme = spectrumScheme
        const frames = pendingSpectra.get(chart)
        if (!frames)
            return
        pendingSpectra.delete(chart)
        show(chart, "spectrumData", frames)
    }

    // A cue list with positions and lengths scaled by a / b, as another
    // stream's frames or samples place them.
    function scaledCues(cues, a, b) {
        return streams.scaledCues(cues, a, b)
    }

    function showCues(chart, cues) {
        const text = JSON.stringify(cues)
        const given = shown.get(chart)
        if (given && given.cueText === text)
            return
        show(chart, "cuePoints", cues)
        shown.get(chart).cueText = text
    }

    function updateColorScheme() {
        const schemes = ["viridis", "plasma", "hot", "cool"]
        const index = setting("specColorScheme", 0)
        spectrumScheme = index >= 0 && index < schemes.length ? schemes[index] : "viridis"
        for (const chart of [chartColumn.refSpectrumGraph, chartColumn.refCepstrogramGraph,
                             chartColumn.userSpectrumGraph, chartColumn.userCepstrogramGraph])
            refreshSpectrogram(chart)
    }

    function updateLogScale() {
        const on = setting("specUseLogScale", true)
        chartColumn.refSpectrumGraph.useLogScale = on
        chartColumn.userSpectrumGraph.useLogScale = on
        chartColumn.refCepstrogramGraph.useLogScale = false
        chartColumn.userCepstrogramGraph.useLogScale = false
    }

    function updateData() {
        pitchInterpolationName = streams.pitchInterpolationName
        pitchSmoothingName = streams.pitchSmoothingName
        amplitudeSmoothingName = streams.amplitudeSmoothingName
        umpSmoothingName = streams.umpSmoothingName
        requested = []
        updateRefusals = []
        updateRefData()
        updateUserData()
        showRefusals()
        updateCount += 1
    }

    // A stream of one side: asked when `wanted`, else forgotten (its chart
    // keeps what it shows). Gives the answer or [].
    // The answer stays in memory, so switching a stream off and on again
    // costs nothing while its arguments hold. The log tells what is
    // extracted (`intro`) and, after `countLabel`, how many frames came.
    function stream(side, name, wanted, requests, handle, intro, countLabel) {
        const memory = side + "." + name
        if (!wanted) {
            givenKeys[memory] = ""
            return []
        }
        if (intro)
            Logger.debug(intro)
        const request = requests[name]
        const answer = ask(memory, request.slot, () => streams.call(request, handle),
                           [request.args, request.fileSettings])
        givenKeys[memory] = keyOf(memory)
        if (countLabel)
            Logger.debug(countLabel + streams.lengthOf(answer))
        return answer
    }

    function updateRefData() {
        const s = settingsApi
        const requests = streamRequests()
        if (!referenceWavFileHandle || !requests)
            return
        const handle = referenceWavFileHandle

        referenceAmplitudeData = stream("ref", "amplitude", s.dpUseAmplitude || s.showAmplitude, requests, handle,
                                        "Extracting reference amplitude")
        if (referenceAmplitudeData.length > 0)
            show(chartColumn.refAmplitudeWaveFormGraph, "waveData", datasets(referenceAmplitudeData))
        referenceAmplitudeDerivData = stream("ref", "amplitudeDeriv",
                                             s.dpUseAmplitudeDerivative || s.showAmplitudeDerivative, requests, handle)
        if (referenceAmplitudeDerivData.length > 0)
            show(chartColumn.refAmplitudeDerivWaveFormGraph, "waveData",
                 datasets(referenceAmplitudeDerivData))
        const rawPitch = stream("ref", "rawPitch", s.showF0, requests, handle, "Extracting reference raw pitch",
                                "Raw pitch length: ")
        if (s.showF0)
            show(chartColumn.refPitchWaveFormGraph, "waveData", datasets(rawPitch))
        referencePitchData = stream("ref", "refPitch", true, requests, handle, "Extracting reference processed pitch",
                                    "Processed pitch length: ")
        show(chartColumn.refPitchProcessedWaveFormGraph, "waveData", datasets(referencePitchData))
        referenceLogPitchData = stream("ref", "logPitch", s.dpUsePitchLog || s.showLogPitch || s.dpUsePitchLogAsMask,
                                       requests, handle, "Extracting reference log pitch", "Log pitch length: ")
        if (referenceLogPitchData.length > 0)
            show(chartColumn.refLogPitchWaveFormGraph, "waveData", datasets(referenceLogPitchData))
        referencePitchDerivData = stream("ref", "pitchDeriv", s.dpUsePitchDerivative, requests, handle,
                                         "Extracting reference pitch derivative", "Pitch derivative length: ")

        if ((s.showF0 || s.showProcessedPitch) && referencePitchData.length > 0) {
            const cues = scaledCues(referenceCuePoints, referencePitchData.length, referenceWaveData.length)
            showCues(chartColumn.refPitchProcessedWaveFormGraph, cues)
            showCues(chartColumn.refPitchWaveFormGraph, cues)
        }
        if (s.showUMP && referencePitchData.length > 0) {
            Logger.debug("Calculating reference UMP")
            const ump = ask("ref.ump", "getUMP",
                            () => streams.umpOf(referencePitchData, referenceCuePoints, requests.refUmp),
                            [requests.refUmp, keyOf("ref.refPitch")])
            Logger.debug("UMP cue points: " + (ump.cuePoints ? ump.cuePoints.length : 0))
            show(chartColumn.refUmpWaveFormGraph, "waveData", ump.ump)
            show(chartColumn.refUmpWaveFormGraph, "cuePoints", ump.cuePoints)
        }

        referenceSpecData = stream("ref", "spectrum", s.dpUseSpectrum || s.showSpectrum, requests, handle,
                                   "Extracting reference spectrum (FFT: " + s.specFftLength + ")", "Spectrum frames: ")
        if (referenceSpecData.length > 0)
            showSpectrum(chartColumn.refSpectrumGraph, referenceSpecData)
        referenceCepstrData = stream("ref", "cepstrum", s.dpUseCepstrum || s.showCepstrum, requests, handle,
                                     "Extracting reference cepstrum (order: " + s.cepstrNumOrder + ")",
                                     "Cepstrum frames: ")
        if (referenceCepstrData.length > 0)
            showSpectrum(chartColumn.refCepstrogramGraph, referenceCepstrData)
    }

    function updateUserData() {
        const s = settingsApi
        const requests = streamRequests()
        if (!userWavFileHandle || !referenceWavFileHandle || !requests)
            return
        const handle = userWavFileHandle
        // A take far longer than its lesson is refused before anything of it
        // is extracted, as the practice page refuses it.
        if (!wavFileApi.checkAnalysisBounds(referenceWavFileHandle, handle)) {
            noteRefusal(wavFileApi.analysisError)
            return
        }

        const amplitude = stream("user", "amplitude", s.dpUseAmplitude || s.showAmplitude, requests, handle,
                                 "Extracting user amplitude")
        if (amplitude.length > 0)
            show(chartColumn.userAmplitudeWaveFormGraph, "waveData", datasets(amplitude))
        const amplitudeDeriv = stream("user", "amplitudeDeriv",
                                      s.dpUseAmplitudeDerivative || s.showAmplitudeDerivative, requests, handle)
        if (amplitudeDeriv.length > 0)
            show(chartColumn.userAmplitudeDerivWaveFormGraph, "waveData", datasets(amplitudeDeriv))
        const rawPitch = stream("user", "rawPitch", s.showF0, requests, handle, "Extracting user raw pitch",
                                "User raw pitch length: ")
        if (s.showF0)
            show(chartColumn.userPitchWaveFormGraph, "waveData", datasets(rawPitch))
        const pitch = stream("user", "userPitch", true, requests, handle, "Extracting user processed pitch",
                             "User processed pitch length: ")
        show(chartColumn.userPitchProcessedWaveFormGraph, "waveData", datasets(pitch))
        userLogPitchData = stream("user", "logPitch", true, requests, handle, "Extracting user log pitch",
                                  "User log pitch length: ")
        show(chartColumn.userLogPitchWaveFormGraph, "waveData", datasets(userLogPitchData))
        const spectrum = stream("user", "spectrum", s.dpUseSpectrum || s.showSpectrum, requests, handle,
                                "Extracting user spectrum (FFT: " + s.specFftLength + ")", "User spectrum frames: ")
        if (spectrum.length > 0)
            showSpectrum(chartColumn.userSpectrumGraph, spectrum)
        const cepstrum = stream("user", "cepstrum", s.dpUseCepstrum || s.showCepstrum, requests, handle,
                                "Extracting user cepstrum (order: " + s.cepstrNumOrder + ")", "User cepstrum frames: ")
        if (cepstrum.length > 0)
            showSpectrum(chartColumn.userCepstrogramGraph, cepstrum)
        const pitchDeriv = stream("user", "pitchDeriv", s.dpUsePitchDerivative, requests, handle,
                                  "Extracting user pitch derivative", "User pitch derivative length: ")

        // The alignment's key: its settings and the keys of the answers above
        // that it reads, by the switches that make it read a stream at all,
        // so a stream it ignores changes nothing. What the alignment reads:
        const reads = {
            amplitude: s.dpUseAmplitude, amplitudeDeriv: s.dpUseAmplitudeDerivative, refPitch: true,
            userPitch: true, logPitch: s.dpUsePitchLog || s.dpUsePitchLogAsMask, pitchDeriv: s.dpUsePitchDerivative,
            spectrum: s.dpUseSpectrum, cepstrum: s.dpUseCepstrum
        }
        const inputs = []
        for (const side of ["ref", "user"]) {
            for (const name of ["amplitude", "amplitudeDeriv", side + "Pitch", "logPitch", "pitchDeriv", "spectrum",
                                "cepstrum"])
                inputs.push(reads[name] ? givenKeys[side + "." + name] : "")
        }
        const referenceCues = scaledCues(referenceCuePoints, referencePitchData.length, referenceWaveData.length)
        Logger.debug("Calculating DP")
        const result = ask("alignment", "getDP",
                           () => wavFileApi.getDP(referenceAmplitudeData, referenceAmplitudeDerivData,
                                                  referencePitchData, referenceLogPitchData, referencePitchDerivData,
                                                  referenceSpecData, referenceCepstrData, amplitude, amplitudeDeriv,
                                                  pitch, userLogPitchData, pitchDeriv, spectrum, cepstrum, pitch,
                                                  referenceCues),
                           [requests.alignment, inputs, referenceCues])
        if (result.pitch === undefined) {
            Logger.debug("DP result is invalid — skipping DP post-processing.")
            return
        }
        Logger.debug("DP pitch length: " + result.pitch.length)
        dpMinFinalCost = result.minFinalCost
        dpSignalStreamDistances = result.signalStreamDistances
        dpTemplateData = result.templateData
        dpSignalData = result.signalData
        dpStreamLabels = alignmentLabels()
        dpNucleiOnly = s.useOnlyN
        if (s.showDtwAlignment) {
            show(chartColumn.dtwSignalStreamGraph, "waveData", datasets(dpSignalStreamDistances))
            show(chartColumn.templateGraph, "waveData", dpTemplateData)
            show(chartColumn.signalGraph, "waveData", dpSignalData)
        }

        if (s.showUMP && pitch.length > 0) {
            Logger.debug("Calculating user UMP")
            const ump = ask("user.ump", "getUMP", () => streams.umpOf(result.pitch, referenceCuePoints, requests.userUmp),
                            [requests.userUmp, keyOf("alignment")])
            Logger.debug("User UMP cue points: " + (ump.cuePoints ? ump.cuePoints.length : 0))
            show(chartColumn.userUmpWaveFormGraph, "waveData", ump.ump)
            show(chartColumn.userUmpWaveFormGraph, "cuePoints", ump.cuePoints)
        }
        showCues(chartColumn.userWaveFormGraph,
                 scaledCues(result.cuePoints, userWaveData.length, userLogPitchData.length))
        if (s.showProcessedPitch || s.showF0) {
            const cues = scaledCues(result.cuePoints, pitch.length, userLogPitchData.length)
            if (s.showF0)
                showCues(chartColumn.userPitchWaveFormGraph, cues)
            if (s.showProcessedPitch)
                showCues(chartColumn.userPitchProcessedWaveFormGraph, cues)
        }
    }

    // The streams the alignment used, in its order: those switched on whose
    // lesson side is not empty, as the alignment itself chooses them.
    function alignmentLabels() {
        const s = settingsApi
        const used = [
            [s.dpUsePitchLog, referenceLogPitchData.length, "Log Pitch"],
            [s.dpUsePitch, referencePitchData.length, "Pitch"],
            [s.dpUsePitchDerivative, referencePitchDerivData.length, "Pitch Deriv"],
            [s.dpUseSpectrum, referenceSpecData.length, "Spectrum"],
            [s.dpUseCepstrum, referenceCepstrData.length, "Cepstrum"],
            [s.dpUseAmplitude, referenceAmplitudeData.length, "Amplitude"],
            [s.dpUseAmplitudeDerivative, referenceAmplitudeDerivData.length, "Amp Deriv"]
        ]
        const labels = []
        for (const stream of used) {
            if (stream[0] && stream[1] > 0)
                labels.push(stream[2])
        }
        return labels
    }

    function refresh() {
        if (!initialized)
            return
        const started = Date.now()
        Logger.debug("TemplatePage onSettingsChanged: refreshing graphs")
        updateData()
        updateColorScheme()
        updateLogScale()
        lastUpdateMs = Date.now() - started
    }

    Connections {
        target: root.settingsApi

        // One update for a burst: a settings load or a moving slider emits
        // once per property within the same turn of the event loop.
        function onSettingsChanged() {
            refreshTimer.restart()
        }
    }

    // Fires on the next turn of the event loop, after the burst.
    Timer {
        id: refreshTimer

        interval: 0
        onTriggered: root.refresh()
    }

    // The page shows first (titles, buttons, empty panels) and reads and
    // analyses its files right after: on the first frame after the push,
    // or after a short wait when no frame comes (a window not shown), so a
    // click on "Advanced" answers at once rather than after the analysis.
    Connections {
        target: root.Window.window
        enabled: !root.initialized

        function onFrameSwapped() {
            startTimer.interval = 0
            startTimer.restart()
        }
    }

    Timer {
        id: startTimer

        interval: 100
        running: !root.initialized
        onTriggered: root.initialize()
    }

    function initialize() {
        if (initialized)
            return
        initialized = true
        Logger.info("TemplatePage initialization started")
        const refusals = []
        if (referenceFilePath.length > 0) {
            Logger.debug("Opening reference WAV file: " + referenceFilePath)
            referenceWavFileHandle = wavFileApi.openWavFile(referenceFilePath)
            Logger.debug("Extracting cue points...")
            referenceCuePoints = wavFileApi.getCuePoints(referenceWavFileHandle)
            Logger.debug("Found " + referenceCuePoints.length + " cue points")
            Logger.debug("Extracting wave data...")
            referenceWaveData = wavFileApi.getWaveData(referenceWavFileHandle)
            Logger.debug("Wave data length: " + referenceWaveData.length)
            if (wavFileApi.analysisError.length > 0)
                refusals.push(wavFileApi.analysisError)
            wavFileApi.clearAnalysisError()
            chartColumn.refWaveFormGraph.waveData = referenceWaveData
            chartColumn.refWaveFormGraph.cuePoints = referenceCuePoints
        }
        if (userFilePath.length > 0) {
            Logger.debug("Opening user WAV file: " + userFilePath)
            userWavFileHandle = wavFileApi.openWavFile(userFilePath)
            userWaveData = wavFileApi.getWaveData(userWavFileHandle)
            Logger.debug("User wave data length: " + userWaveData.length)
            if (wavFileApi.analysisError.length > 0 && refusals.indexOf(wavFileApi.analysisError) < 0)
                refusals.push(wavFileApi.analysisError)
            chartColumn.userWaveFormGraph.waveData = userWaveData
        }
        openingRefusals = refusals
        updateData()
        updateLogScale()
        updateColorScheme()
        Logger.info("TemplatePage initialization complete")
    }

    Button {
        id: settingsToggle

        objectName: "settingsToggle"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: AppScale.isCompact ? 8 : 12
        anchors.rightMargin: AppScale.isCompact ? 8 : 12
        z: 99
        text: root.showSettings ? qsTr("Hide Settings") : qsTr("Show Settings")
        onClicked: root.showSettings = !root.showSettings
    }

    // Below the settings toggle, which would otherwise cover the corner of
    // the first card and the top of the scroll bar of either pane.
    RowLayout {
        objectName: "paneRow"
        anchors.top: settingsToggle.bottom
        anchors.topMargin: AppScale.isCompact ? 4 : 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        Item {
            id: chartsPane

            objectName: "chartsPane"
            Layout.fillHeight: true
            Layout.fillWidth: true
            visible: !(AppScale.isNarrow && root.showSettings)

            ScrollView {
                id: scrollView

                anchors.fill: parent
                anchors.margins: AppScale.pagePadding
                contentWidth: availableWidth
                ScrollBar.vertical.policy: root.settingsApi && !root.settingsApi.showNavigationMenu
                                           ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

                AnalysisCharts {
                    id: chartColumn

                    width: scrollView.availableWidth
                    settings: root.settingsApi
                    referenceFilePath: root.referenceFilePath
                    userFilePath: root.userFilePath
                    analysisMessage: root.analysisMessage
                    mainGraphHeight: root.mainGraphHeight
                    userVadA: root.userVadA
                    userVadU: root.userVadU
                    userVadV: root.userVadV
                    userVadCorr: root.userVadCorr
                    userVadCorrU: root.userVadCorrU
                    chartPalette: root.chartPalette
                    dpMinFinalCost: root.dpMinFinalCost
                    dpStreamLabels: root.dpStreamLabels
                    dpNucleiOnly: root.dpNucleiOnly
                    bothFilesOpen: Boolean(root.referenceWavFileHandle && root.userWavFileHandle)
                    showDtw: root.showDtw
                    onSpectrogramShown: chart => root.refreshSpectrogram(chart)
                }
            }
        }

        Rectangle {
            objectName: "settingsDivider"
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Theme.outlineVariant(Material.theme)
            visible: root.showSettings && !AppScale.isNarrow
        }

        SettingsPage {
            id: settingsPane

            objectName: "settingsPane"
            Layout.fillHeight: true
            Layout.fillWidth: AppScale.isNarrow
            // Beside the charts 450 wide, but the charts keep half the page: on
            // a window a little wider than narrow the pane gives way rather
            // than squeezing the charts to a sliver.
            Layout.preferredWidth: AppScale.isNarrow ? (root.showSettings ? 1 : 0)
                                                     : Math.min(450, root.width - 1 - Math.round(root.width / 2))
            Layout.minimumWidth: AppScale.isNarrow ? 200 : 0
            visible: root.showSettings
            showAdvanced: true
            hideAdvancedToggle: true
            background: Rectangle {
                color: Theme.surface(Material.theme)
            }
        }
    }
}
