pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// A framed section of the settings screen: its title over its rows
// (SettingRow), whose labels share one column as wide as the longest
// shown label, but never so wide that a control has less than
// `minimumControlWidth`; longer labels wrap.
Frame {
    id: card

    property alias title: titleLabel.text
    property bool advanced: false
    property real minimumControlWidth: 120
    // Below this width labels stand above their controls.
    property real stackBelowWidth: 440
    readonly property bool stacked: rowColumn.width < stackBelowWidth
    default property alias rows: rowColumn.data
    readonly property real naturalLabelWidth: {
        let widest = 0
        for (let i = 0; i < rowColumn.children.length; ++i) {
            const row = rowColumn.children[i]
            if (row.visible && typeof row.labelNaturalWidth === "number")
                widest = Math.max(widest, row.labelNaturalWidth)
        }
        return widest
    }
    readonly property real labelColumnWidth: Math.ceil(Math.min(naturalLabelWidth,
                                                                Math.max(96, rowColumn.width - 20 - minimumControlWidth)))

    function shareLabelWidth() {
        for (let i = 0; i < rowColumn.children.length; ++i) {
            const row = rowColumn.children[i]
            if (typeof row.labelWidth === "number") {
                row.labelWidth = labelColumnWidth
                row.stacked = stacked
            }
        }
    }

    Layout.fillWidth: true
    Layout.leftMargin: AppScale.pagePadding
    Layout.rightMargin: AppScale.pagePadding
    Layout.topMargin: advanced ? 0 : AppScale.pagePadding
    Layout.bottomMargin: advanced ? 20 : AppScale.pagePadding

    onLabelColumnWidthChanged: shareLabelWidth()
    onStackedChanged: shareLabelWidth()
    Component.onCompleted: shareLabelWidth()

    background: Rectangle {
        color: Theme.surfaceContainerLow(card.Material.theme)
        radius: 16
    }

    ColumnLayout {
        width: card.availableWidth
        spacing: 10

        Label {
            id: titleLabel

            Layout.fillWidth: true
            font.bold: true
            font.pixelSize: AppScale.fs(20)
            wrapMode: Text.Wrap
            color: Theme.primary(card.Material.theme)
        }

        ColumnLayout {
            id: rowColumn

            Layout.fillWidth: true
            spacing: 10
        }
    }
}
