pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// One entry of the window's drawer: a glyph and a label on a pill that is
// filled while the entry is highlighted. Tab reaches it (a click does not
// give it focus); Space, Return and Enter activate it.
ItemDelegate {
    id: drawerItem

    property string iconText: ""

    focusPolicy: Qt.TabFocus
    // Above its neighbours while focused, so that they do not cover the ring.
    z: visualFocus ? 1 : 0
    Layout.fillWidth: true
    // Two lines where a large font needs them, rather than a cut label.
    Layout.preferredHeight: Math.max(52, implicitContentHeight + 24)
    Accessible.name: text
    Keys.onReturnPressed: drawerItem.clicked()
    Keys.onEnterPressed: drawerItem.clicked()

    contentItem: RowLayout {
        spacing: 16

        Text {
            Layout.leftMargin: 4
            Layout.preferredWidth: 24
            horizontalAlignment: Text.AlignHCenter
            text: drawerItem.iconText
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.pixelSize: AppScale.fs(18)
            color: drawerItem.highlighted ? Theme.onSecondaryContainer(drawerItem.Material.theme)
                                          : Theme.onSurfaceVariant(drawerItem.Material.theme)
            Accessible.ignored: true
        }

        WordFitLabel {
            objectName: "drawerItemLabel"
            Layout.fillWidth: true
            text: drawerItem.text
            maximumLineCount: 2
            elide: Text.ElideRight
            fullPixelSize: AppScale.fs(14)
            font.weight: drawerItem.highlighted ? Font.Bold : Font.Medium
            color: drawerItem.highlighted ? Theme.onSecondaryContainer(drawerItem.Material.theme)
                                          : Theme.onSurface(drawerItem.Material.theme)
        }
    }

    background: Rectangle {
        objectName: "drawerItemBackground"
        radius: Math.min(height / 2, 26)
        color: {
            if (drawerItem.highlighted)
                return Theme.secondaryContainer(drawerItem.Material.theme)
            if (drawerItem.hovered || drawerItem.visualFocus) {
                const ink = Theme.onSurface(drawerItem.Material.theme)
                return Qt.rgba(ink.r, ink.g, ink.b, 0.08)
            }
            return "transparent"
        }

        FocusRing {
            shown: drawerItem.visualFocus
            shapeRadius: parent.radius
        }
    }
}
