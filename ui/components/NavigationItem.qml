pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// One destination of the window's navigation rail or bottom bar: a glyph on
// a pill above a one-line label. The owner decides what is selected and what
// a click does; the item only draws its state and reports the click.
AbstractButton {
    id: root

    property string iconText: ""
    property bool selected: false
    property bool compact: false
    // The label's width on one line at the full size: a rail grows to it.
    readonly property real labelNaturalWidth: Math.ceil(labelMetrics.advanceWidth)

    readonly property color pillColor: selected ? Theme.primaryContainer(Material.theme)
                                                : ((hovered || visualFocus) ? hoverColor : "transparent")
    readonly property color hoverColor: {
        const ink = Theme.onSurface(Material.theme)
        return Qt.rgba(ink.r, ink.g, ink.b, 0.08)
    }

    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    implicitWidth: 80
    implicitHeight: compact ? 60 : 68
    background: null

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    // The toolkit answers Space; Enter and Return work like it.
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    TextMetrics {
        id: labelMetrics

        font.pixelSize: AppScale.fs(12)
        font.weight: Font.Bold
        text: root.text
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 4

            Rectangle {
                objectName: "pill"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.compact ? 56 : 64
                height: 32
                radius: 16
                color: root.pillColor

                Behavior on color {
                    ColorAnimation { duration: 150 }
                }

                FocusRing {
                    shown: root.visualFocus
                    shapeRadius: parent.radius
                }

                Text {
                    objectName: "glyph"
                    anchors.centerIn: parent
                    text: root.iconText
                    font.family: Icons.familySolid
                    font.weight: Font.Black
                    font.pixelSize: AppScale.fs(18)
                    color: root.selected ? Theme.onPrimaryContainer(root.Material.theme)
                                         : Theme.onSurfaceVariant(root.Material.theme)
                    Accessible.ignored: true
                }
            }

            Text {
                objectName: "label"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(0, root.width - 4)
                text: root.text
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                // Where the owner cannot grow (the bottom bar's equal
                // shares) a long label shrinks before it is cut, at a large
                // font as far as the smallest size the normal font allows.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                font.pixelSize: AppScale.fs(12)
                font.weight: root.selected ? Font.Bold : Font.Medium
                color: root.selected ? Theme.onSurface(root.Material.theme)
                                     : Theme.onSurfaceVariant(root.Material.theme)
                Accessible.ignored: true
            }
        }
    }
}
