pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The button that starts a voice detector's calibration.
Button {
    id: calibrateButton

    Layout.fillWidth: true
    text: qsTr("Calibrate")
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Measure background noise for 2 seconds to set optimal threshold")
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        implicitHeight: 40
        radius: 8
        opacity: calibrateButton.enabled ? 1.0 : 0.4
        gradient: Gradient {
            GradientStop {
                position: 0
                color: calibrateButton.hovered ? Qt.lighter(Theme.primary(calibrateButton.Material.theme), 1.1)
                                               : Theme.primary(calibrateButton.Material.theme)
            }
            GradientStop {
                position: 1
                color: calibrateButton.hovered ? Theme.primary(calibrateButton.Material.theme)
                                               : Qt.darker(Theme.primary(calibrateButton.Material.theme), 1.15)
            }
        }
    }

    FocusRing {
        shown: calibrateButton.visualFocus
        shape: calibrateButton.background
        shapeRadius: 8
    }

    contentItem: Text {
        text: calibrateButton.text
        color: Theme.onPrimary(calibrateButton.Material.theme)
        font.pixelSize: AppScale.fs(13)
        font.weight: 600
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
