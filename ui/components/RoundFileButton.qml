pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import tarvik

// The round 50-pixel button of one file that the play and delete buttons
// share: hidden while it has no file, a tint while hovered, a ring while it
// has keyboard focus, and Enter and Return working like the Space the
// toolkit answers. What it shows is declared inside it, over the circle.
RoundButton {
    id: root

    property string file: ""

    width: 50
    height: width
    radius: width / 2
    // The background fills the whole button; the style would inset it.
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    visible: file !== ""

    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        radius: root.radius
        color: root.hovered ? Theme.surfaceContainerLow(root.Material.theme) : "transparent"

        FocusRing {
            shown: root.visualFocus
            shapeRadius: parent.radius
        }
    }
}
