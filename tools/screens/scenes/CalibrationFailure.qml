import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The calibration dialog after the microphone could not be opened.
Item {
    id: scene

    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)

    VadCalibrationDialog {
        id: dialog

        failureDisplayMs: 600000
    }

    Component.onCompleted: {
        scene.settings.vadMethod = 0
        fakes.lastAudio.fakeMicrophoneMissing = true
        dialog.open()
    }
}
