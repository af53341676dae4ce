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
            font.pixelSize: AppScale.isCompact ? AppScale.fs(20) : AppScale.fs(24)
            color: Theme.onSurface(root.Material.theme)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            // Shrinks to fit first; the floor is a fixed 12 pixels, not a
            // font-scaled size, and below it the line is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
        }

        Label {
            objectName: "titleLabel"
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: AppScale.fs(12)
            color: Theme.onSurfaceVariant(root.Material.theme)
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
