pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// An icon-only button: one solid Font Awesome glyph on a circle, with a
// state layer for hover, keyboard focus and press, and a delayed tooltip.
ToolButton {
    id: root

    property string iconText: ""
    property string toolTipText: ""
    property color iconColor: Theme.onSurfaceVariant(Material.theme)
    property color containerColor: "transparent"
    property int iconPixelSize: AppScale.fs(18)
    property int buttonSize: 44

    // Press wins over hover and focus. `down` follows the press unless a
    // user holds the button down on purpose.
    readonly property real stateLayerOpacity: root.down ? 0.12 : ((root.hovered || root.visualFocus) ? 0.08 : 0)

    text: iconText
    hoverEnabled: true
    font.family: Icons.familySolid
    font.weight: Font.Black
    font.bold: true
    font.pixelSize: iconPixelSize

    Accessible.name: toolTipText
    // The toolkit answers Space; Enter and Return work like it.
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    ToolTip.text: toolTipText
    ToolTip.delay: 600
    ToolTip.visible: toolTipText.length > 0 && root.hovered && !AppScale.isMobile

    contentItem: Text {
        text: root.text
        font: root.font
        color: root.iconColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: root.buttonSize
        implicitHeight: root.buttonSize
        radius: width / 2
        color: root.containerColor

        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface(root.Material.theme)
            opacity: root.stateLayerOpacity
        }

        FocusRing {
            shown: root.visualFocus
            shapeRadius: parent.radius
        }
    }
}
