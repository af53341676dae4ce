pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The one typed road from a component that is not a page (a setting row, a
// dialog) to the settings object of the window that shows it:
//   property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)
// Null outside an AppWindow, which components read as "no settings".
// Besides, what the interface remembers for one run of the application.
QtObject {
    // Whether a calibration has told the user, in this run of the
    // application, that the microphone could not be opened; later automatic
    // calibrations then do not make the user wait for the message again.
    property bool missingMicrophoneReported: false

    function settingsOf(window: ApplicationWindow): SettingsApi {
        const host = window as AppWindow
        return host ? host.settingsApi : null
    }
}
