import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The calibration dialog after measuring a room too loud for singing to be heard.
Item {
    id: scene

    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)

    VadCalibrationDialog {
        id: dialog
    }

    Component.onCompleted: {
        scene.settings.vadMethod = 0
        fakes.lastAudio.fakeRoomTooLoud = true
        dialog.open()
    }
}
