pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.audio 1.0
import by.tarvik.settings 1.0
import tarvik

// Measures the room's background noise and sets the voice detectors'
// thresholds from it, for the method chosen in the settings: energy,
// autocorrelation, or both one after the other. It starts by itself once
// opened, stores the results in the window's settings object, closes and
// emits `calibrationDone` once per run. Cancel ends the run at once with the
// stored thresholds kept (and `calibrationDone`, so a caller goes on); Escape
// and presses outside do not close it. When the microphone cannot be opened
// nothing is measured: the dialog says so, keeps the stored thresholds and
// closes after a moment (or on OK). With `reportsMissingMicrophoneOnce` the
// message shows once per run of the application, and a later run without a
// microphone closes at once.
Dialog {
    id: root

    property int calibrationMethod: SettingsApi.VadMethod.Energy
    // Both detectors, one after the other.
    readonly property bool hybridMethod: calibrationMethod === SettingsApi.VadMethod.HybridAnd
                                         || calibrationMethod === SettingsApi.VadMethod.HybridOr
    property bool microphoneFailed: false
    // The energy measurement found the room louder than singing: said at
    // the end of the run, which then waits for OK.
    property bool roomTooLoud: false
    property bool _loudRoomMeasured: false
    readonly property bool measuring: !microphoneFailed && !roomTooLoud
    // How long the microphone failure shows before the dialog closes by itself.
    property int failureDisplayMs: 2500
    property bool reportsMissingMicrophoneOnce: false
    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)
    readonly property int durationMs: settings ? settings.vadCalibrationDurationMs : 2000
    readonly property int secondsShown: Math.ceil(durationMs * (hybridMethod ? 2 : 1) / 1000)
    // Guards the one `calibrationDone` of a run.
    property bool running: false

    signal calibrationDone()

    function begin() {
        if (running)
            return
        calibrationMethod = settings ? settings.vadMethod : SettingsApi.VadMethod.Energy
        microphoneFailed = false
        roomTooLoud = false
        _loudRoomMeasured = false
        running = true
        if (!_calibrationAudioApi.requestAudioPermission())
            return
        startCalibration()
    }

    function startCalibration() {
        if (calibrationMethod === SettingsApi.VadMethod.Autocorrelation)
            _calibrationAudioApi.calibrateVadAutocorrelation()
        else
            _calibrationAudioApi.calibrateVadEnergy()
    }

    // Started from the event loop, not from inside the first result's handler.
    function calibrateSecondDetector() {
        if (running)
            _calibrationAudioApi.calibrateVadAutocorrelation()
    }

    function finishCalibration() {
        if (microphoneFailed && !(reportsMissingMicrophoneOnce && AppContext.missingMicrophoneReported)) {
            if (reportsMissingMicrophoneOnce)
                AppContext.missingMicrophoneReported = true
            // Closing waits until the user could read why nothing changed.
            failureTimer.restart()
            okButton.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        if (_loudRoomMeasured) {
            roomTooLoud = true
            okButton.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        endRun()
    }

    // Ends the run without a result: whatever is measuring stops, and the
    // stored thresholds stay.
    function cancel() {
        if (!running)
            return
        Logger.debug("Calibration cancelled by the user")
        _calibrationAudioApi.cancelCalibration()
        endRun()
    }

    function endRun() {
        if (!running)
            return
        running = false
        failureTimer.stop()
        close()
        calibrationDone()
    }

    // One of the three dots: up and down in 800 ms, then its own pause, so
    // the dots start in step and drift apart.
    component PulseDot: Rectangle {
        id: dot

        property int pauseMs: 0
        property color ink
        property bool pulsing: false

        width: 14
        height: 14
        radius: 7
        color: ink

        SequentialAnimation on opacity {
            running: dot.pulsing
            loops: Animation.Infinite
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            PauseAnimation { duration: dot.pauseMs }
        }
    }

    title: qsTr("VAD Calibration")
    modal: true
    Overlay.modal: Scrim {}
    // 380 wide, or what a narrower window leaves.
    width: parent ? Math.min(380, parent.width - 24) : 380
    contentHeight: content.implicitHeight
    anchors.centerIn: parent
    closePolicy: Popup.NoAutoClose
    // Tab then reaches Cancel (and OK) from the keyboard.
    focus: true
    onOpened: begin()

    // Drawn plainly: the style's dialog surface needs a scene graph backend
    // that draws effects, and stays invisible without one.
    background: Rectangle {
        color: Theme.surfaceContainerHigh(root.Material.theme)
        radius: 16
    }

    header: Label {
        text: root.title
        padding: 24
        bottomPadding: 0
        elide: Text.ElideRight
        font.bold: true
        font.pixelSize: AppScale.fs(18)
        color: Theme.onSurface(root.Material.theme)
    }

    AudioApi {
        id: _calibrationAudioApi

        onCalibrationMicrophoneUnavailable: root.microphoneFailed = true
        onCalibrationRoomTooLoud: root._loudRoomMeasured = true
        onCalibrationFinishedEnergy: (threshold) => {
            if (!root.running)
                return
            if (root.microphoneFailed) {
                root.finishCalibration()
                return
            }
            if (root.settings)
                root.settings.vadThreshold = threshold
            if (root.hybridMethod)
                Qt.callLater(root.calibrateSecondDetector)
            else
                root.finishCalibration()
        }
        onCalibrationEnergyGateChanged: (threshold) => {
            if (root.running && root.settings && !root.microphoneFailed)
                root.settings.autoCorrEnergyThreshold = threshold
        }
        onCalibrationFinishedAutocorrelation: (threshold) => {
            if (!root.running)
                return
            if (root.settings && !root.microphoneFailed)
                root.settings.autoCorrThreshold = threshold
            root.finishCalibration()
        }
        onPermissionResultReceived: (granted) => {
            if (!root.running)
                return
            if (granted) {
                root.startCalibration()
                return
            }
            Logger.warning("Microphone permission denied — cannot calibrate")
            root.running = false
            root.close()
        }
    }

    Timer {
        id: failureTimer

        interval: root.failureDisplayMs
        onTriggered: root.endRun()
    }

    ColumnLayout {
        id: content

        width: root.availableWidth
        spacing: 16

        Label {
            objectName: "instructionLabel"
            Layout.fillWidth: true
            visible: root.measuring
            wrapMode: Text.WordWrap
            font.pixelSize: AppScale.fs(15)
            color: Theme.onSurface(root.Material.theme)
            text: qsTr("Please stay quiet for %1 seconds so the background noise level can be measured.").arg(root.secondsShown)
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            visible: root.measuring
            spacing: 8

            PulseDot {
                pauseMs: 0
                ink: Theme.primary(root.Material.theme)
                pulsing: root.visible && root.measuring
            }
            PulseDot {
                pauseMs: 200
                ink: Theme.primary(root.Material.theme)
                pulsing: root.visible && root.measuring
            }
            PulseDot {
                pauseMs: 400
                ink: Theme.primary(root.Material.theme)
                pulsing: root.visible && root.measuring
            }
        }

        Label {
            objectName: "failureLabel"
            Layout.fillWidth: true
            visible: root.microphoneFailed
            wrapMode: Text.WordWrap
            font.pixelSize: AppScale.fs(15)
            color: Theme.onSurface(root.Material.theme)
            text: qsTr("The microphone could not be opened, so nothing was measured. The thresholds stay as they were.")
        }

        Label {
            objectName: "loudRoomLabel"
            Layout.fillWidth: true
            visible: root.roomTooLoud
            wrapMode: Text.WordWrap
            font.pixelSize: AppScale.fs(15)
            color: Theme.onSurface(root.Material.theme)
            text: qsTr("The room is too loud for the voice detector to hear singing, so recordings may not stop by themselves. Find a quieter place and calibrate again, or use manual mode.")
        }

        Button {
            id: cancelButton

            objectName: "cancelButton"
            Layout.alignment: Qt.AlignRight
            visible: root.measuring
            text: qsTr("Cancel")
            flat: true
            onClicked: root.cancel()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            FocusRing {
                shown: cancelButton.visualFocus
                shape: cancelButton.background
                shapeRadius: 2
            }
        }

        Button {
            id: okButton

            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            visible: !root.measuring
            text: qsTr("OK")
            font.pixelSize: AppScale.fs(14)
            flat: true
            onClicked: root.endRun()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            FocusRing {
                shown: okButton.visualFocus
                shape: okButton.background
                shapeRadius: 2
            }
        }
    }
}
