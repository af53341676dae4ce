pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import by.tarvik.settings 1.0
import tarvik

// The calibration dialog over the fake audio object, whose calibrations
// report inside the call as the real one's do.
TestCase {
    id: root

    name: "VadCalibrationDialog"
    when: windowShown

    property var window: null
    property var writes: []

    Component {
        id: windowComponent

        AppWindow {
            id: appWindow

            property alias dialog: dialog

            width: 640
            height: 700
            visible: true

            Connections {
                target: appWindow.settingsApi

                function onVadThresholdChanged() { root.writes.push("vadThreshold") }
                function onAutoCorrEnergyThresholdChanged() { root.writes.push("autoCorrEnergyThreshold") }
                function onAutoCorrThresholdChanged() { root.writes.push("autoCorrThreshold") }
            }

            VadCalibrationDialog {
                id: dialog
            }
        }
    }

    Component {
        id: bareWindowComponent

        // Outside the application's kind of window: no settings object.
        ApplicationWindow {
            property alias dialog: bareDialog

            width: 640
            height: 700
            visible: true

            VadCalibrationDialog {
                id: bareDialog
            }
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function init() {
        testData.removeAll("settings.ini")
        window = windowComponent.createObject(null)
        verify(window !== null)
        window.settingsApi.language = "en"
        writes = []
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        AppContext.missingMicrophoneReported = false
        if (window) {
            window.destroy()
            window = null
        }
        wait(0)
    }

    property var closedAtDone: null
    function recordClosed() { closedAtDone = !window.dialog.opened }

    function audio() { return fakes.lastAudio }
    function doneSpy(dialog) {
        return createTemporaryObject(spyComponent, root, { target: dialog, signalName: "calibrationDone" })
    }
    function named(name) { return findChild(window.dialog.contentItem, name) }

    function test_runsByMethod_data() {
        return [
            { tag: "0 energy", method: 0, calls: ["calibrateVadEnergy"], writes: ["vadThreshold"] },
            { tag: "1 autocorrelation", method: 1, calls: ["calibrateVadAutocorrelation"],
              writes: ["autoCorrEnergyThreshold", "autoCorrThreshold"] },
            { tag: "2 hybrid and", method: 2, calls: ["calibrateVadEnergy", "calibrateVadAutocorrelation"],
              writes: ["vadThreshold", "autoCorrEnergyThreshold", "autoCorrThreshold"] },
            { tag: "3 hybrid or", method: 3, calls: ["calibrateVadEnergy", "calibrateVadAutocorrelation"],
              writes: ["vadThreshold", "autoCorrEnergyThreshold", "autoCorrThreshold"] },
            { tag: "-1 other", method: -1, calls: ["calibrateVadEnergy"], writes: ["vadThreshold"] }
        ]
    }

    function test_runsByMethod(data) {
        const dialog = window.dialog
        const fake = audio()
        fake.fakeEnergyThreshold = 2345
        fake.fakeEnergyGate = 0.07
        fake.fakeAutocorrelationThreshold = 0.45
        window.settingsApi.vadMethod = data.method
        writes = []
        fake.fakeClearCalls()
        const done = doneSpy(dialog)
        closedAtDone = null
        dialog.calibrationDone.connect(recordClosed)
        dialog.open()
        verify(dialog.visible)
        tryCompare(done, "count", 1, 3000)
        dialog.calibrationDone.disconnect(recordClosed)
        compare(closedAtDone, true, "closing before calibrationDone")
        tryCompare(dialog, "visible", false, 3000)
        compare(dialog.calibrationMethod, data.method)
        const calls = fake.calls.map(call => call.method)
        compare(calls, ["requestAudioPermission"].concat(data.calls))
        compare(writes, data.writes)
        if (data.writes.indexOf("vadThreshold") >= 0)
            compare(window.settingsApi.vadThreshold, 2345)
        else
            compare(window.settingsApi.vadThreshold, 20)
        if (data.writes.indexOf("autoCorrThreshold") >= 0) {
            compare(window.settingsApi.autoCorrEnergyThreshold, 0.07)
            compare(window.settingsApi.autoCorrThreshold, 0.45)
        }
        wait(50)
        compare(done.count, 1, "exactly once")
    }

    function test_secondsShown_data() {
        return [
            { tag: "2000 one", duration: 2000, method: 0, seconds: 2 },
            { tag: "2000 both", duration: 2000, method: 2, seconds: 4 },
            { tag: "2500 one", duration: 2500, method: 1, seconds: 3 },
            { tag: "2500 both", duration: 2500, method: 3, seconds: 5 }
        ]
    }

    function test_secondsShown(data) {
        window.settingsApi.vadCalibrationDurationMs = data.duration
        window.dialog.calibrationMethod = data.method
        compare(named("instructionLabel").text,
                "Please stay quiet for " + data.seconds + " seconds so the background noise level can be measured.")
    }

    // While it waits (here for the permission) neither Escape nor a press
    // outside closes it.
    function test_cannotBeDismissed() {
        const dialog = window.dialog
        const fake = audio()
        fake.fakePermissionAtOnce = false
        const done = doneSpy(dialog)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        keyClick(Qt.Key_Escape)
        mouseClick(window.contentItem, 5, 5)
        wait(100)
        verify(dialog.visible)
        compare(fake.callsOf("calibrateVadEnergy").length, 0)
        fake.permissionResultReceived(true)
        compare(fake.callsOf("calibrateVadEnergy").length, 1)
        tryCompare(dialog, "visible", false, 3000)
        compare(done.count, 1)
    }

    function test_permissionRefused() {
        const dialog = window.dialog
        const fake = audio()
        fake.fakePermissionAtOnce = false
        const done = doneSpy(dialog)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        fake.permissionResultReceived(false)
        tryCompare(dialog, "visible", false, 3000)
        compare(done.count, 0)
        verify(testLog.lastLineWith("Microphone permission denied — cannot calibrate") !== "")
        compare(writes, [])
    }

    // Nothing was measured: the dialog says so, writes nothing and closes on
    // OK (or after a while) with the one calibrationDone the caller waits for.
    function test_microphoneMissing_data() {
        return [
            { tag: "energy, OK", method: 0, byTimer: false },
            { tag: "autocorrelation, OK", method: 1, byTimer: false },
            { tag: "both, closes by itself", method: 2, byTimer: true }
        ]
    }

    function test_microphoneMissing(data) {
        const dialog = window.dialog
        const fake = audio()
        fake.fakeMicrophoneMissing = true
        fake.fakeEnergyThreshold = 777
        fake.fakeAutocorrelationThreshold = 0.5
        dialog.failureDisplayMs = data.byTimer ? 200 : 60000
        window.settingsApi.vadMethod = data.method
        writes = []
        fake.fakeClearCalls()
        const done = doneSpy(dialog)
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        wait(50)
        verify(dialog.visible, "stays to tell the user")
        verify(named("failureLabel").visible)
        verify(!named("instructionLabel").visible)
        compare(done.count, 0)
        compare(writes, [])
        compare(fake.calls.length, 2, "no second measurement without a microphone")
        if (!data.byTimer) {
            verify(named("okButton").activeFocus)
            keyClick(Qt.Key_Return)
        }
        tryCompare(dialog, "visible", false, 3000)
        compare(done.count, 1)
        compare(window.settingsApi.vadThreshold, 20)
        compare(window.settingsApi.autoCorrThreshold, 0.3)
        // The next run measures again and shows the instruction.
        fake.fakeMicrophoneMissing = false
        dialog.open()
        tryCompare(done, "count", 2, 3000)
        verify(!named("failureLabel").visible)
    }

    // A room louder than singing is said at the end of the run, which keeps
    // the measured thresholds and waits for OK before the caller goes on.
    function test_roomTooLoud_data() {
        return [
            { tag: "energy", method: 0, writes: ["vadThreshold"] },
            { tag: "both", method: 2, writes: ["vadThreshold", "autoCorrEnergyThreshold", "autoCorrThreshold"] }
        ]
    }

    function test_roomTooLoud(data) {
        const dialog = window.dialog
        const fake = audio()
        fake.fakeRoomTooLoud = true
        fake.fakeEnergyThreshold = 900
        fake.fakeEnergyGate = 0.07
        fake.fakeAutocorrelationThreshold = 0.41
        window.settingsApi.vadMethod = data.method
        writes = []
        const done = doneSpy(dialog)
        dialog.open()
        tryVerify(() => named("loudRoomLabel").visible, 3000)
        compare(writes, data.writes)
        compare(window.settingsApi.vadThreshold, 900)
        verify(!named("instructionLabel").visible)
        verify(!named("cancelButton").visible)
        wait(300)
        verify(dialog.visible, "waits for OK")
        compare(done.count, 0)
        verify(named("okButton").activeFocus)
        keyClick(Qt.Key_Space)
        tryCompare(dialog, "visible", false, 3000)
        compare(done.count, 1)
        // A quiet room closes as before.
        fake.fakeRoomTooLoud = false
        dialog.open()
        tryCompare(done, "count", 2, 3000)
        verify(!named("loudRoomLabel").visible)
    }

    // Runs action on the event loop of a calibration that waits in its own
    // nested loop, where the test's own code cannot run.
    function later(action) {
        Qt.callLater(action)
    }

    // Cancel, reached with Tab and pressed with Space, ends the run at once
    // wherever it is: no threshold written beyond what was already measured,
    // the measurement stopped, and the one calibrationDone the caller waits for.
    function test_cancelKeepsTheStoredThresholds_data() {
        return [
            { tag: "measuring energy", method: 0, measured: 0, calls: ["calibrateVadEnergy"], writes: [] },
            { tag: "measuring autocorrelation", method: 1, measured: 0, calls: ["calibrateVadAutocorrelation"],
              writes: [] },
            { tag: "measuring the second of two", method: 2, measured: 1,
              calls: ["calibrateVadEnergy", "calibrateVadAutocorrelation"], writes: ["vadThreshold"] },
            { tag: "waiting for permission", method: 0, measured: -1, calls: [], writes: [] }
        ]
    }

    function test_cancelKeepsTheStoredThresholds(data) {
        const dialog = window.dialog
        const fake = audio()
        fake.fakeCalibrationHolds = true
        fake.fakePermissionAtOnce = data.measured >= 0
        fake.fakeEnergyThreshold = 2345
        window.settingsApi.vadMethod = data.method
        writes = []
        fake.fakeClearCalls()
        const done = doneSpy(dialog)
        const cancelled = createTemporaryObject(spyComponent, root, { target: fake, signalName: "calibrationCancelled" })
        let held = 0
        const pressCancel = () => {
            verify(named("cancelButton").visible)
            keyClick(Qt.Key_Tab)
            verify(named("cancelButton").activeFocus, "Tab reaches Cancel")
            keyClick(Qt.Key_Space)
        }
        fake.fakeCalibratingChanged.connect(() => {
            if (!fake.fakeCalibrating)
                return
            ++held
            later(held > data.measured ? pressCancel : fake.fakeFinishCalibration)
        })
        dialog.open()
        if (data.measured < 0) {
            tryCompare(dialog, "opened", true, 3000)
            pressCancel()
        }
        tryCompare(done, "count", 1, 3000)
        tryCompare(dialog, "visible", false, 3000)
        compare(fake.calls.map(call => call.method).filter(m => m.startsWith("calibrate")), data.calls)
        compare(fake.callsOf("cancelCalibration").length, 1)
        compare(cancelled.count, data.measured >= 0 ? 1 : 0, "the measurement was stopped")
        compare(writes, data.writes)
        compare(window.settingsApi.autoCorrThreshold, 0.3)
        compare(window.settingsApi.autoCorrEnergyThreshold, 0.02)
        compare(window.settingsApi.vadThreshold, data.writes.length > 0 ? 2345 : 20)
        // A permission that arrives after the cancel starts nothing.
        fake.permissionResultReceived(true)
        wait(100)
        compare(done.count, 1, "exactly once")
        compare(fake.calls.map(call => call.method).filter(m => m.startsWith("calibrate")), data.calls)
    }

    // Before the library: the missing microphone is told once per run of the
    // application, closing by itself within 2.5 s; the next run closes at once.
    function test_missingMicrophoneIsToldOncePerRun() {
        const dialog = window.dialog
        const fake = audio()
        dialog.reportsMissingMicrophoneOnce = true
        compare(dialog.failureDisplayMs, 2500)
        fake.fakeMicrophoneMissing = true
        const done = doneSpy(dialog)
        let started = Date.now()
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        verify(named("failureLabel").visible)
        tryCompare(done, "count", 1, 4000)
        const firstWait = Date.now() - started
        verify(firstWait >= 2000 && firstWait <= 3500, "closed by itself after " + firstWait + " ms")
        verify(AppContext.missingMicrophoneReported)
        tryCompare(dialog, "visible", false, 3000)

        started = Date.now()
        dialog.open()
        tryCompare(done, "count", 2, 3000)
        verify(Date.now() - started < 1500, "no second wait: " + (Date.now() - started) + " ms")
        compare(window.settingsApi.vadThreshold, 20)

        // Without the once-per-run rule (the settings screen's buttons) the
        // message shows every time.
        tryCompare(dialog, "visible", false, 3000)
        dialog.reportsMissingMicrophoneOnce = false
        dialog.failureDisplayMs = 60000
        dialog.open()
        tryCompare(dialog, "opened", true, 3000)
        wait(100)
        verify(dialog.visible && named("failureLabel").visible)
        verify(named("okButton").activeFocus)
        keyClick(Qt.Key_Space)
        tryCompare(done, "count", 3, 3000)
    }

    function test_secondRunTakesTheNewMethod() {
        const dialog = window.dialog
        const fake = audio()
        const done = doneSpy(dialog)
        dialog.open()
        tryCompare(done, "count", 1, 3000)
        window.settingsApi.vadMethod = 1
        fake.fakeClearCalls()
        dialog.open()
        tryCompare(done, "count", 2, 3000)
        compare(dialog.calibrationMethod, 1)
        compare(fake.calls.map(call => call.method), ["requestAudioPermission", "calibrateVadAutocorrelation"])
    }

    function test_withoutSettingsObject() {
        const bare = bareWindowComponent.createObject(null)
        const dialog = bare.dialog
        const fake = audio()
        fake.fakeClearCalls()
        compare(findChild(dialog.contentItem, "instructionLabel").text,
                "Please stay quiet for 2 seconds so the background noise level can be measured.")
        const done = doneSpy(dialog)
        dialog.open()
        tryCompare(done, "count", 1, 3000)
        compare(fake.calls.map(call => call.method), ["requestAudioPermission", "calibrateVadEnergy"])
        bare.destroy()
    }
}
