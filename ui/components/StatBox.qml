pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// A statistic tile: an icon at the top left and, at the bottom, a large
// value over a short caption. It shows what its owner gives it and takes no
// input; extra height goes between the icon and the value.
SurfaceCard {
    id: root

    property string title: ""
    property string value: ""
    property string icon: ""
    property string iconFamily: Icons.familySolid
    property color tileColor: Theme.primaryContainer(Material.theme)
    property color tileInk: Theme.onPrimaryContainer(Material.theme)
    // Set by a row of tiles: the caption height every tile of the row
    // reserves, so that their values share a baseline, and one value size
    // (at most each tile's own fitting size), so that they shrink together.
    property real captionHeight: 0
    property real valuePixelSize: -1
    readonly property real captionNaturalHeight: titleLabel.implicitHeight
    readonly property int baseValueSize: AppScale.isCompact ? AppScale.fs(20) : AppScale.fs(24)
    // The largest size up to the base at which the value fits the tile's
    // width; never below 12 pixels, where the line is cut instead.
    readonly property int fittingValueSize: {
        const room = Math.max(0, width - 32)
        const needed = valueMetrics.advanceWidth
        if (needed <= room || needed <= 0)
            return baseValueSize
        return Math.max(12, Math.floor(baseValueSize * room / needed))
    }

    TextMetrics {
        id: valueMetrics

        font.pixelSize: root.baseValueSize
        font.weight: Font.Bold
        text: root.value
    }

    implicitWidth: 120
    implicitHeight: statLayout.implicitHeight + 32

    Accessible.name: value + " " + title

    ColumnLayout {
        id: statLayout

        anchors.fill: parent
        anchors.margins: 16
        spacing: 6

        Rectangle {
            objectName: "iconTile"
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: Theme.shapeMedium
            color: root.tileColor

            Text {
                objectName: "iconGlyph"
                anchors.centerIn: parent
                text: root.icon
                font.family: root.iconFamily
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(16)
                color: root.tileInk
                Accessible.ignored: true
            }
        }

        Item {
            objectName: "spacer"
            Layout.fillHeight: true
        }

        Label {
            objectName: "valueLabel"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: root.value
            font.weight: Font.Bold
            font.pixelSize: root.valuePixelSize > 0 ? Math.min(root.valuePixelSize, root.fittingValueSize)
                                                    : root.fittingValueSize
            color: Theme.onSurface(root.Material.theme)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }

        WordFitLabel {
            id: titleLabel

            objectName: "titleLabel"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(implicitHeight, root.captionHeight)
            verticalAlignment: Text.AlignTop
            text: root.title
            fullPixelSize: AppScale.fs(12)
            color: Theme.onSurfaceVariant(root.Material.theme)
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
