pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.settings 1.0
import tarvik

// A switch over one boolean setting of the window's settings object. Only
// the user's toggle writes; afterwards `settingToggled` lets a row couple a
// second setting. Without a settings object it shows `fallback`.
ToggleSwitch {
    id: control

    property string key
    property bool fallback: false
    // The row's label, for assistive technologies (SettingRow sets it).
    property string accessibleLabel: ""
    property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)

    signal settingToggled(bool on)

    function storedState() {
        return settings ? settings[key] === true : fallback
    }

    function apply() {
        const on = checked
        if (settings)
            settings[key] = on
        // The toggle set `checked` itself; the switch goes on showing what is stored.
        checked = Qt.binding(storedState)
        settingToggled(on)
    }

    objectName: key
    // The track starts where the column's boxes and fields start.
    leftPadding: 0
    Accessible.name: accessibleLabel
    checked: storedState()
    onUserToggled: apply()
}
