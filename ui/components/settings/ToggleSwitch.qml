pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// A switch drawn without layer effects, so its handle shows on every scene
// graph backend (the style's handle needs one that draws effects), and
// that also toggles with Return and Enter. `userToggled` follows every
// toggle by the user.
Switch {
    id: control

    signal userToggled()

    Accessible.role: Accessible.CheckBox
    onToggled: userToggled()
    Keys.onReturnPressed: { toggle(); userToggled() }
    Keys.onEnterPressed: { toggle(); userToggled() }

    indicator: Item {
        implicitWidth: 44
        implicitHeight: 32
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2

        readonly property color ink: Theme.primary(control.Material.theme)
        readonly property color neutral: Theme.outline(control.Material.theme)
        readonly property color surface: Theme.surfaceContainerLowest(control.Material.theme)
        readonly property color disabledInk: Theme.onSurface(control.Material.theme)

        // Around the track and the handle's travel.
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.height / 2
        }

        Rectangle {
            width: parent.width
            height: 16
            radius: height / 2
            anchors.verticalCenter: parent.verticalCenter
            color: {
                if (!control.enabled)
                    return Qt.rgba(parent.disabledInk.r, parent.disabledInk.g, parent.disabledInk.b, 0.12)
                const base = control.checked ? parent.ink : parent.neutral
                return Qt.rgba(base.r, base.g, base.b, 0.45)
            }
        }

        Rectangle {
            width: 22
            height: 22
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width : 0
            border.width: control.checked ? 0 : 1
            border.color: control.enabled ? parent.neutral
                                          : Qt.rgba(parent.disabledInk.r, parent.disabledInk.g, parent.disabledInk.b, 0.24)
            color: {
                if (!control.enabled)
                    return control.checked ? Qt.rgba(parent.disabledInk.r, parent.disabledInk.g, parent.disabledInk.b, 0.38)
                                           : parent.surface
                return control.checked ? parent.ink : parent.surface
            }

            Behavior on x {
                NumberAnimation { duration: 120 }
            }

            // The hover halo, below the handle.
            Rectangle {
                z: -1
                width: 36
                height: 36
                radius: width / 2
                anchors.centerIn: parent
                visible: control.enabled && control.hovered
                color: {
                    const base = control.checked ? Theme.primary(control.Material.theme) : Theme.onSurface(control.Material.theme)
                    return Qt.rgba(base.r, base.g, base.b, 0.08)
                }
            }
        }
    }
}
