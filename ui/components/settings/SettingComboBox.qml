pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.settings 1.0
import tarvik

// A combo box over one setting, of three kinds:
//  "text":  the entries are the stored values themselves (strings or
//           numbers); a stored value not among them selects nothing.
//  "index": the entries are captions and the stored value is the position.
//  "entry": each entry is { name, value }; the first entry whose value
//           matches (within `tolerance` for numbers) is shown, else the first.
// Only the user's choice writes.
ComboBox {
    id: control

    property string key
    property string kind: "text"
    property real tolerance: 0
    // The row's label, for assistive technologies (SettingRow sets it).
    property string accessibleLabel: ""
    property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)
    readonly property var entries: Array.isArray(model) ? model : []

    function matches(entryValue, stored) {
        if (tolerance > 0 && typeof stored === "number")
            return Math.abs(entryValue - stored) < tolerance
        return entryValue === stored
    }

    function storedIndex() {
        if (!settings)
            return 0
        const stored = settings[key]
        if (kind === "index")
            return Number.isInteger(stored) && stored >= 0 && stored < entries.length ? stored : -1
        if (kind === "entry") {
            const found = entries.findIndex(entry => matches(entry.value, stored))
            return found >= 0 ? found : 0
        }
        return entries.findIndex(entry => entry === stored)
    }

    function valueAt(index) {
        if (kind === "index")
            return index
        if (kind === "entry")
            return entries[index].value
        return entries[index]
    }

    objectName: key
    Layout.fillWidth: true
    // Bound, so that a new font size reaches the box and its list at once.
    font.pixelSize: AppScale.fs(14)
    textRole: kind === "entry" ? "name" : ""
    currentIndex: storedIndex()
    Accessible.name: accessibleLabel
    Accessible.description: displayText

    onActivated: (index) => {
        if (settings && index >= 0 && index < entries.length)
            settings[key] = valueAt(index)
        currentIndex = Qt.binding(storedIndex)
    }
    // Return and Enter open the list as Space does; the box's own release
    // handling would close it again at once.
    property bool openedByKey: false
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
            openedByKey = true
            popup.open()
            event.accepted = true
        }
    }
    FocusRing {
        shown: control.visualFocus
        shape: control.background
        shapeRadius: 4
    }

    Keys.onReleased: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && openedByKey) {
            openedByKey = false
            event.accepted = true
        }
    }
}
