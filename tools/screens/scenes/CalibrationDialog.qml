import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The voice-detector calibration while it measures (held at the start by a
// pending microphone permission), over a hybrid method's doubled time.
Item {
    id: scene

    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)

    VadCalibrationDialog {
        id: dialog
    }

    Component.onCompleted: {
        scene.settings.vadMethod = 2
        fakes.lastAudio.fakePermissionAtOnce = false
        dialog.open()
    }
}
