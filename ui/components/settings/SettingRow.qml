import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// One row of a settings card: the label in the card's label column, then
// the row's controls filling the rest. Hiding the row hides both; `enabled`
// greys both, `controlEnabled` only the controls. The card sets
// `labelWidth` so that the controls of all its rows line up.
RowLayout {
    id: row

    property alias text: label.text
    property alias label: label
    property real labelWidth: -1
    property bool controlEnabled: true
    readonly property real labelNaturalWidth: label.implicitWidth
    default property alias controls: controlArea.data

    Layout.fillWidth: true
    spacing: 20

    Label {
        id: label

        Layout.preferredWidth: row.labelWidth >= 0 ? row.labelWidth : implicitWidth
        Layout.alignment: Qt.AlignVCenter
        wrapMode: Text.Wrap
        color: {
            const ink = Theme.onSurface(row.Material.theme)
            return enabled ? ink : Qt.rgba(ink.r, ink.g, ink.b, 0.38)
        }
    }

    RowLayout {
        id: controlArea

        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        enabled: row.controlEnabled
        spacing: 12
    }
}
