pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import by.tarvik.settings 1.0
import tarvik

// The vertical scroll bar of a page's main list: always shown while the
// window has its settings and the bottom navigation is off (a desktop user
// scrolls with it), only while scrolling otherwise. `inset` is the room a
// list leaves for it at the right of its rows.
ScrollBar {
    id: bar

    readonly property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)
    // The style's bar is 16 wide where a pointer can drag it: rows kept
    // 12 narrower ran 4 pixels under it.
    readonly property int inset: policy === ScrollBar.AlwaysOn || size < 1.0 ? Math.max(12, Math.ceil(width)) : 0

    policy: settings && !settings.showNavigationMenu ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
}
