import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The settings screen's advanced view with both detectors' rows (a hybrid
// method) and a threshold with more decimals than the field shows.
Item {
    id: scene

    readonly property bool growToContent: true

    implicitHeight: page.implicitHeight

    SettingsApi {
        id: settings
    }

    SettingsPage {
        id: page

        anchors.fill: parent
        showAdvanced: true
    }

    // Later scenes start from the defaults again.
    Component.onDestruction: sceneData.removeAll("settings.ini")

    Component.onCompleted: {
        settings.language = sceneLanguage
        settings.vadMethod = 2
        settings.pitchSmoothing = SettingsApi.PitchSmoothingType.Gaussian
        settings.autoCorrThreshold = 0.3456
        ApplicationWindow.window.settingsApi = settings
    }
}
