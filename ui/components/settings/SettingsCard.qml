pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// A framed section of the settings screen: its title over its rows
// (SettingRow), whose labels share one column: the page's
// (`sharedLabelWidth`), or else as wide as the card's longest shown label;
// never so wide that a control has less than `minimumControlWidth`. Longer
// labels wrap.
Frame {
    id: card

    property alias title: titleLabel.text
    property bool advanced: false
    // Room for a control's text at the chosen font size; labels wrap first.
    property real minimumControlWidth: AppScale.fs(170)
    // Below this width labels stand above their controls.
    property real stackBelowWidth: 440
    property real sharedLabelWidth: -1
    readonly property bool stacked: rowColumn.width < stackBelowWidth
    default property alias rows: rowColumn.data
    readonly property real naturalLabelWidth: {
        let widest = 0
        for (let i = 0; i < rowColumn.children.length; ++i) {
            const row = rowColumn.children[i] as SettingRow
            if (row && row.visible)
                widest = Math.max(widest, row.labelNaturalWidth)
        }
        return widest
    }
    readonly property real labelColumnWidth: Math.ceil(Math.min(sharedLabelWidth >= 0 ? sharedLabelWidth : naturalLabelWidth,
                                                                Math.max(96, rowColumn.width - 20 - minimumControlWidth)))

    function shareLabelWidth() {
        for (let i = 0; i < rowColumn.children.length; ++i) {
            const row = rowColumn.children[i] as SettingRow
            if (row) {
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

    // Set after the layout's pass, not inside it: a label that wraps anew
    // changes its row's height, which would make the pass start over.
    onLabelColumnWidthChanged: shareTimer.restart()
    onStackedChanged: shareTimer.restart()
    Component.onCompleted: shareLabelWidth()

    Timer {
        id: shareTimer

        interval: 0
        onTriggered: card.shareLabelWidth()
    }

    background: Rectangle {
        color: Theme.surfaceContainerLow(card.Material.theme)
        radius: 16
    }

    ColumnLayout {
        width: card.availableWidth
        spacing: 10

        // Breaks between words; a word wider than the card shrinks the title
        // just enough to fit rather than break inside. (The toolkit's own fit
        // drops a title that wraps straight to its least size.)
        FontMetrics {
            id: titleMetrics

            font: Qt.font({ family: card.font.family, bold: true, pixelSize: AppScale.fs(20) })
        }

        Label {
            id: titleLabel

            readonly property real widestWord: Math.max(1, ...text.split(/\s+/).map(word => titleMetrics.advanceWidth(word)))

            objectName: "cardTitle"
            Layout.fillWidth: true
            font.bold: true
            font.pixelSize: Math.max(AppScale.fs(14), Math.min(titleMetrics.font.pixelSize,
                                                               Math.floor(titleMetrics.font.pixelSize
                                                                          * card.availableWidth / widestWord)))
            wrapMode: Text.WordWrap
            color: Theme.primary(card.Material.theme)
        }

        ColumnLayout {
            id: rowColumn

            Layout.fillWidth: true
            spacing: 10
        }
    }
}
