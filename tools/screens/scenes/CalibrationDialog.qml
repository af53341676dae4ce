import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The voice-detector calibration while it measures (held at the start by a
// pending microphone permission), over a hybrid method's doubled time.
Item {
    id: scene

    SettingsApi {
        id: settings
    }

    VadCalibrationDialog {
        id: dialog
    }

    // Later scenes start from the defaults again.
    Component.onDestruction: sceneData.removeAll("settings.ini")

    Component.onCompleted: {
        settings.language = sceneLanguage
        settings.vadMethod = 2
        ApplicationWindow.window.settingsApi = settings
        fakes.lastAudio.fakePermissionAtOnce = false
        dialog.open()
    }
}
