pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The "Pause" / "Continue" row under the practice page's controls, shown in
// automatic mode: one button that keeps its width when its label flips.
RowLayout {
    id: row

    // Automatic mode is held: the button offers "Continue".
    property bool paused: false
    // The widest the button may grow (the page's width).
    property real availableWidth: 100000
    // The button's height, for the page's share of its height.
    readonly property real buttonHeight: pauseVadButton.Layout.preferredHeight

    signal toggled

    spacing: AppScale.isCompact ? 8 : 12

    Button {
        id: pauseVadButton

        objectName: "pauseVadButton"
        // As wide as the longer of its two labels, so that it
        // keeps its size when it flips, and no wider than the page.
        Layout.preferredWidth: Math.max(AppScale.isCompact ? 140 : 160,
                                        Math.ceil(Math.max(labelMetrics.advanceWidth(qsTr("Pause")),
                                                           labelMetrics.advanceWidth(qsTr("Continue"))))
                                        + leftPadding + rightPadding)
        Layout.maximumWidth: row.availableWidth
        Layout.preferredHeight: Math.max(48, implicitHeight)
        flat: false
        text: row.paused ? qsTr("Continue") : qsTr("Pause")
        font.pixelSize: AppScale.fs(16)
        font.weight: Font.DemiBold
        onClicked: row.toggled()

        // One measure of the label's font for both words.
        FontMetrics {
            id: labelMetrics

            font: pauseVadButton.font
        }

        contentItem: Text {
            text: pauseVadButton.text
            elide: Text.ElideRight
            font: pauseVadButton.font
            color: Theme.onSecondaryContainer(row.Material.theme)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            radius: height / 2
            color: Theme.secondaryContainer(row.Material.theme)
            border.width: pauseVadButton.visualFocus ? 2 : 0
            border.color: Theme.primary(row.Material.theme)
            scale: pauseVadButton.pressed ? 0.97 : 1.0

            Behavior on scale {
                NumberAnimation {
                    duration: 100
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.onSecondaryContainer(row.Material.theme)
                opacity: pauseVadButton.pressed ? 0.12 : pauseVadButton.hovered ? 0.08 : 0
            }
        }
    }
}
