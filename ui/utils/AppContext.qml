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
QtObject {
    function settingsOf(window: ApplicationWindow): SettingsApi {
        const host = window as AppWindow
        return host ? host.settingsApi : null
    }
}
