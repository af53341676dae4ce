pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// A round push button with one glyph, filled in the primary colour with a
// shadow or outlined on a light surface. With `showLabel` a caption follows
// the glyph and the button grows into a pill around both.
Button {
    id: root

    property string iconText: ""
    property bool primary: false
    property bool showLabel: false
    property string label: ""

    readonly property color inkColor: primary ? Theme.onPrimary(Material.theme) : Theme.onSurface(Material.theme)
    readonly property int glyphSize: AppScale.fs(hovered ? 28 : 24)

    readonly property bool captionShown: showLabel && label !== ""
    // Measured apart from the laid-out row, whose place follows the button's width.
    readonly property real contentNaturalWidth: glyphMetrics.advanceWidth + (captionShown ? 8 + captionMetrics.advanceWidth : 0)

    implicitWidth: Math.max(56, showLabel ? contentNaturalWidth + 40 : 56)
    implicitHeight: 56
    hoverEnabled: true
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0
    Accessible.name: showLabel ? label : iconText
    // The toolkit answers Space; Enter and Return work like it.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    state: hovered ? "hovered" : ""
    states: State {
        name: "hovered"
    }

    TextMetrics {
        id: glyphMetrics

        text: root.iconText
        font.family: Icons.familySolid
        font.weight: Font.Black
        font.pixelSize: AppScale.fs(28)
    }

    TextMetrics {
        id: captionMetrics

        text: root.label
        font.pixelSize: AppScale.fs(15)
        font.weight: Font.DemiBold
    }

    contentItem: Item {
        implicitWidth: root.contentNaturalWidth
        implicitHeight: 56

        Row {
            anchors.centerIn: parent
            spacing: 8

            Text {
                objectName: "glyph"
                anchors.verticalCenter: parent.verticalCenter
                text: root.iconText
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: root.glyphSize
                color: root.inkColor

                Behavior on font.pixelSize {
                    NumberAnimation {
                        duration: 100
                    }
                }
            }

            // The icon face draws letters as letter icons: the caption takes
            // the interface's own face.
            Text {
                objectName: "caption"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.captionShown
                text: root.label
                textFormat: Text.PlainText
                font.pixelSize: AppScale.fs(15)
                font.weight: Font.DemiBold
                color: root.inkColor
            }
        }
    }

    background: Item {
        implicitWidth: 56
        implicitHeight: 56

        SoftShadow {
            objectName: "shadow"
            anchors.fill: parent
            visible: root.primary
            radius: Math.min(width, height) / 2
            strength: 0.3
            offsetY: 4
            spread: 6
        }

        Rectangle {
            objectName: "fill"
            anchors.fill: parent
            radius: Math.min(width, height) / 2
            color: root.primary ? Theme.primary(root.Material.theme) : Theme.surfaceContainerLow(root.Material.theme)
            border.width: root.primary ? 0 : 1
            border.color: root.primary ? "transparent" : Theme.outline(root.Material.theme)

            Behavior on color {
                ColorAnimation {
                    duration: 150
                }
            }

            StateLayer {
                objectName: "hoverLayer"
                anchors.fill: parent
                radius: parent.radius
                color: root.inkColor
                opacity: root.hovered && !root.pressed ? 0.08 : 0
            }

            StateLayer {
                objectName: "pressLayer"
                anchors.fill: parent
                radius: parent.radius
                color: root.inkColor
                opacity: root.pressed ? 0.16 : 0
            }

            FocusRing {
                shown: root.visualFocus
                shapeRadius: parent.radius
            }
        }
    }
}
