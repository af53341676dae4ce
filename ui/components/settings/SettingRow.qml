pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// One row of a settings card: the label in the card's label column, then
// the row's controls filling the rest. Hiding the row hides both; `enabled`
// greys both, `controlEnabled` only the controls. The card sets
// `labelWidth` so that the controls of all its rows line up; a longer label
// wraps. On a narrow card (`stacked`) the label stands above its controls,
// which then take the whole width, except a lone switch, which stays at the
// end of its label's line. A row without a label gives its controls the
// control column alone. Placed by hand: a layout would squeeze the label
// column whenever a control asks for more room.
Item {
    id: row

    property alias text: label.text
    property alias label: label
    property real labelWidth: -1
    property bool controlEnabled: true
    property bool stacked: false
    readonly property real spacing: 20
    // The unwrapped width: a wrapped label's own implicit width shrinks with it.
    readonly property real labelNaturalWidth: text.length > 0 ? Math.ceil(metrics.advanceWidth) + label.leftPadding + label.rightPadding : 0
    // Set once the controls are in: a binding over the control list would
    // keep the card's layout from placing rows shown later.
    property bool switchOnly: false
    readonly property bool switchBeside: stacked && switchOnly
    readonly property bool labelAbove: stacked && !switchOnly
    readonly property real labelColumn: switchBeside ? Math.max(0, width - spacing - controlArea.implicitWidth)
                                                     : (labelWidth >= 0 ? labelWidth : labelNaturalWidth)
    readonly property real labelBlock: text.length > 0 ? label.height + 4 : 0
    default property alias controls: controlArea.data

    // The controls are named after the row for assistive technologies.
    function nameControls() {
        for (let i = 0; i < controlArea.children.length; ++i) {
            const control = controlArea.children[i]
            if (typeof control.accessibleLabel === "string")
                control.accessibleLabel = text
        }
    }

    onTextChanged: nameControls()
    Component.onCompleted: {
        nameControls()
        switchOnly = controlArea.children.length === 1 && (controlArea.children[0] as ToggleSwitch) !== null
    }

    Layout.fillWidth: true
    implicitWidth: stacked ? Math.max(labelNaturalWidth, controlArea.implicitWidth)
                           : labelColumn + spacing + controlArea.implicitWidth
    implicitHeight: labelAbove ? labelBlock + controlArea.implicitHeight
                               : Math.max(label.implicitHeight, controlArea.implicitHeight)

    TextMetrics {
        id: metrics

        font: label.font
        text: label.text
    }

    Label {
        id: label

        width: row.labelAbove ? row.width : row.labelColumn
        y: row.labelAbove ? 0 : (row.height - height) / 2
        visible: text.length > 0
        wrapMode: Text.Wrap
        font.pixelSize: AppScale.fs(14)
        color: {
            const ink = Theme.onSurface(row.Material.theme)
            return enabled ? ink : Qt.rgba(ink.r, ink.g, ink.b, 0.38)
        }
    }

    RowLayout {
        id: controlArea

        x: row.labelAbove ? 0 : row.labelColumn + row.spacing
        y: row.labelAbove ? row.labelBlock : (row.height - height) / 2
        // Wide pages leave the rest of the row empty rather than stretch boxes across it.
        width: Math.max(0, Math.min(row.width - x, 560))
        enabled: row.controlEnabled
        spacing: 12
    }
}
