pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import by.tarvik.settings 1.0
import tarvik

// A text field over one setting, of three kinds: "integer" (a whole number),
// "decimal" (read with NumberText.parseDecimal, shown in the shortest form
// or with `decimals` places, times `displayScale`) and "text" (stored as
// typed). It commits when editing finishes (Return, Enter, leaving the
// field), and only text the user changed: the field's own rounded display
// is never written back. Text without a number, or a number outside the
// setting's range (shown in the field's hint), stores nothing and the
// stored value shows again.
TextField {
    id: field

    property string key
    property string kind: "decimal"
    property int decimals: -1
    property real displayScale: 1
    property string fallbackText: ""
    // Only numbers above zero are taken; others put the stored value back.
    property bool positiveOnly: false
    // A field whose setting also changes by other roads leaves the text being
    // edited alone while it has focus.
    property bool followWhileFocused: true
    // The row's label, for assistive technologies (SettingRow sets it),
    // unless the field has a name of its own: a row whose label names
    // another of its controls.
    property string accessibleLabel: ""
    property string ownAccessibleName: ""
    property SettingsApi settings: AppContext.settingsOf(ApplicationWindow.window)
    readonly property var storedValue: settings ? settings[key] : undefined
    // What the field last showed of the stored value; a commit of this same
    // text is no edit.
    property string shownText: ""
    // The setting's sane range ({lowest, highest}): shown in the field's hint
    // and enforced on commit. Empty for text and settings without one.
    readonly property var range: settings && kind !== "text" ? settings.rangeOf(key) : ({})
    readonly property bool hasRange: range.lowest !== undefined
    readonly property string rangeHint: hasRange ? qsTr("From %1 to %2").arg(NumberText.shortest(range.lowest * displayScale))
                                                                         .arg(NumberText.shortest(range.highest * displayScale))
                                                 : ""
    readonly property bool hintShown: rangeHint !== "" && (hovered || activeFocus)

    function display(value) {
        if (!settings)
            return fallbackText
        if (kind === "text")
            return value === undefined || value === null ? "" : String(value)
        if (kind === "integer")
            return NumberText.fixed(value, 0)
        const scaled = value * displayScale
        return decimals < 0 ? NumberText.shortest(scaled) : NumberText.fixed(scaled, decimals)
    }

    function showStored() {
        shownText = display(storedValue)
        text = shownText
    }

    function parse(typed) {
        if (kind === "integer")
            return NumberText.parseInteger(typed)
        return NumberText.parseDecimal(typed)
    }

    function write() {
        if (!settings)
            return
        if (kind === "text") {
            settings[key] = text
            return
        }
        const value = parse(text)
        if (isNaN(value) || (positiveOnly && !(value > 0))) {
            showStored()
            return
        }
        const stored = kind === "integer" ? value : value / displayScale
        if (hasRange && (stored < range.lowest || stored > range.highest)) {
            showStored()
            return
        }
        settings[key] = stored
    }

    function commit() {
        if (text !== shownText)
            write()
        // Leaving the field shows what is stored, so a refused value leaves no stray text.
        if (!activeFocus)
            showStored()
    }

    objectName: key
    Layout.fillWidth: true
    // Bound, so that a new font size reaches the field at once.
    font.pixelSize: AppScale.fs(14)
    selectByMouse: true
    inputMethodHints: kind === "integer" ? Qt.ImhDigitsOnly : Qt.ImhNone
    Accessible.name: ownAccessibleName !== "" ? ownAccessibleName : accessibleLabel
    Component.onCompleted: showStored()
    onStoredValueChanged: {
        if (followWhileFocused || !activeFocus)
            showStored()
    }
    onSettingsChanged: showStored()
    onEditingFinished: commit()
    ToolTip.text: rangeHint
    ToolTip.visible: hintShown
    ToolTip.delay: activeFocus ? 0 : 500

    // A field shows the ring whenever it edits, however the focus came.
    FocusRing {
        shown: field.activeFocus
        shapeRadius: 4
    }
}
