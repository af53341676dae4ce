import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The calibration dialog after the microphone could not be opened.
Item {
    id: scene

    SettingsApi {
        id: settings
    }

    VadCalibrationDialog {
        id: dialog

        failureDisplayMs: 600000
    }

    // Later scenes start from the defaults again.
    Component.onDestruction: sceneData.removeAll("settings.ini")

    Component.onCompleted: {
        settings.language = sceneLanguage
        settings.vadMethod = 0
        ApplicationWindow.window.settingsApi = settings
        fakes.lastAudio.fakeMicrophoneMissing = true
        dialog.open()
    }
}
