import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The settings screen's advanced view with both detectors' rows (a hybrid
// method) and a threshold with more decimals than the field shows.
Item {
    id: scene

    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)

    readonly property bool growToContent: true

    implicitHeight: page.implicitHeight

    SettingsPage {
        id: page

        anchors.fill: parent
        showAdvanced: true
    }

    Component.onCompleted: {
        scene.settings.vadMethod = 2
        scene.settings.pitchSmoothing = SettingsApi.PitchSmoothingType.Gaussian
        scene.settings.autoCorrThreshold = 0.3456
    }
}
