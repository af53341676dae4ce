pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The settings page's card of the automatic recording: guided practice, the
// automatic stop and the voice detectors with their calibration. The page
// says which rows apply (`showAdvanced`, the method flags) and opens the
// calibration when asked.
SettingsCard {
    id: card

    property bool showAdvanced: false
    property bool guidedOn: false
    property bool autoStopOn: false
    // The detectors the chosen method uses.
    property bool energyMethod: true
    property bool autocorrelationMethod: true
    // The autocorrelation detector alone (or no settings object).
    property bool autocorrelationOnly: true

    // A Calibrate button was pressed.
    signal calibrationRequested()

    objectName: "vadCard"
    title: qsTr("Automated Recording (VAD)")

    SettingRow {
        text: qsTr("Enable \"Guided\" training mode")
        SettingSwitch {
            id: guidedModeSwitch

            key: "guidedModeEnabled"
            fallback: true
            // Guided practice needs the automatic stop.
            onSettingToggled: (on) => {
                if (on && settings)
                    settings.autoStopRecording = true
            }
        }
    }
    SettingRow {
        visible: card.showAdvanced
        enabled: card.guidedOn
        text: qsTr("Listen Window Timeout (ms)")
        SettingTextField {
            key: "guidedListenTimeoutMs"
            kind: "integer"
            fallbackText: "4000"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        enabled: card.guidedOn
        text: qsTr("Post-Playback Delay (ms)")
        SettingTextField {
            key: "guidedPrePlayListenDelayMs"
            kind: "integer"
            fallbackText: "150"
        }
    }
    SettingRow {
        text: qsTr("Auto Stop Recording")
        SettingSwitch {
            key: "autoStopRecording"
            fallback: true
            onSettingToggled: (on) => {
                if (!on && settings)
                    settings.guidedModeEnabled = false
            }
        }
    }
    SettingRow {
        enabled: card.autoStopOn
        text: qsTr("Autocalibrate before recording")
        SettingSwitch {
            key: "autoCalibrate"
            fallback: true
        }
    }
    SettingRow {
        visible: card.showAdvanced
        enabled: card.autoStopOn
        text: qsTr("VAD Method")
        SettingComboBox {
            key: "vadMethod"
            kind: "index"
            model: [qsTr("Energy"), qsTr("Autocorrelation"), qsTr("Hybrid AND"), qsTr("Hybrid OR")]
        }
    }
    SettingRow {
        visible: card.showAdvanced
        controlEnabled: card.autoStopOn
        text: qsTr("Calibration Duration (ms)")
        SettingTextField {
            id: vadCalibrationDurationField

            key: "vadCalibrationDurationMs"
            kind: "integer"
            fallbackText: "2000"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        controlEnabled: card.autoStopOn
        text: qsTr("Silence Duration (ms)")
        SettingTextField {
            id: silenceDurationField

            key: "autoStopSilenceDuration"
            kind: "integer"
            fallbackText: "2000"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        enabled: card.autoStopOn
        text: qsTr("Minimum Record Length (%)")
        SettingTextField {
            id: minimumRecordLengthField

            key: "minimumRecordLengthPercent"
            decimals: 0
            displayScale: 100
            fallbackText: "50"
            inputMethodHints: Qt.ImhDigitsOnly
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.energyMethod
        enabled: card.autoStopOn
        text: qsTr("Energy Threshold (Pe)")
        SettingTextField {
            id: vadThresholdField

            key: "vadThreshold"
            decimals: 1
            fallbackText: "20.0"
            followWhileFocused: false
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.energyMethod
        CalibrateButton {
            id: calibrateBtn

            objectName: "calibrateBtn"
            enabled: card.autoStopOn
            onClicked: card.calibrationRequested()
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.autocorrelationMethod
        enabled: card.autoStopOn
        text: qsTr("Autocorr. Threshold")
        SettingTextField {
            id: autoCorrThresholdField

            key: "autoCorrThreshold"
            decimals: 2
            fallbackText: "0.3"
            followWhileFocused: false
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.autocorrelationMethod
        text: qsTr("Autocorr. Threshold K:")
        SettingTextField {
            id: autoCorrThresholdKField

            key: "autoCorrThresholdK"
            decimals: 2
            fallbackText: "1.00"
            followWhileFocused: false
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.autocorrelationMethod
        enabled: card.autoStopOn
        text: qsTr("Autocorr Min F0 (Hz)")
        SettingTextField {
            id: autoCorrMinF0Field

            key: "autoCorrMinF0"
            decimals: 0
            fallbackText: "80"
            followWhileFocused: false
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.autocorrelationMethod
        enabled: card.autoStopOn
        text: qsTr("Autocorr Max F0 (Hz)")
        SettingTextField {
            id: autoCorrMaxF0Field

            key: "autoCorrMaxF0"
            decimals: 0
            fallbackText: "300"
            followWhileFocused: false
        }
    }
    SettingRow {
        visible: card.showAdvanced && card.autocorrelationOnly
        CalibrateButton {
            id: calibrateAutoCorrBtn

            objectName: "calibrateAutoCorrBtn"
            enabled: card.autoStopOn
            onClicked: card.calibrationRequested()
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Show A(n)")
        SettingSwitch { key: "showVadA" }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Show U(n)")
        SettingSwitch { key: "showVadU" }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Show V(n)")
        SettingSwitch { key: "showVadV" }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Show Corr.")
        SettingSwitch { key: "showVadCorr" }
    }
    SettingRow {
        text: qsTr("Play a beep to start recording")
        SettingSwitch {
            key: "playSignalBeforeRecording"
            fallback: true
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Before freq (Hz)")
        SettingTextField {
            key: "beepBeforeFreq"
            decimals: 0
            fallbackText: "660"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Before duration (ms)")
        SettingTextField {
            key: "beepBeforeDuration"
            kind: "integer"
            fallbackText: "80"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("Before amplitude")
        SettingTextField {
            key: "beepBeforeAmplitude"
            decimals: 2
            fallbackText: "0.4"
        }
    }
    SettingRow {
        text: qsTr("Play the ready beep signal")
        SettingSwitch {
            key: "playSignalAfterRecording"
            fallback: true
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("After freq 1 (Hz)")
        SettingTextField {
            key: "beepAfterDoubleFreq1"
            decimals: 0
            fallbackText: "880"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("After dur 1 (ms)")
        SettingTextField {
            key: "beepAfterDoubleDur1"
            kind: "integer"
            fallbackText: "60"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("After freq 2 (Hz)")
        SettingTextField {
            key: "beepAfterDoubleFreq2"
            decimals: 0
            fallbackText: "660"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("After dur 2 (ms)")
        SettingTextField {
            key: "beepAfterDoubleDur2"
            kind: "integer"
            fallbackText: "120"
        }
    }
    SettingRow {
        visible: card.showAdvanced
        text: qsTr("After amplitude")
        SettingTextField {
            key: "beepAfterDoubleAmplitude"
            decimals: 2
            fallbackText: "0.5"
        }
    }
}
