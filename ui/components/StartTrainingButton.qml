pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// The home screen's call to action: a large pill with a filled microphone
// disc and the caption beside it. It only draws its states and emits
// `clicked`; what a click does is the owner's business.
Button {
    id: root

    property color containerColor: Theme.surfaceContainerLowest(Material.theme)
    property color contentColor: Theme.primary(Material.theme)

    // Press wins over hover.
    readonly property real pillScale: root.down ? 0.97 : (root.hovered ? 1.02 : 1)
    readonly property real stateLayerOpacity: root.down ? 0.12 : (root.hovered ? 0.06 : 0)

    // Narrow, the caption gets more of the pill, so that it stays on one
    // line also at a large font.
    property bool compact: false

    hoverEnabled: true
    leftPadding: 12
    rightPadding: compact ? 20 : 28
    topPadding: 10
    bottomPadding: 10

    Accessible.name: text
    // The toolkit answers Space; Enter and Return work like it.
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    background: Rectangle {
        objectName: "pill"
        implicitHeight: 60
        radius: height / 2
        color: root.containerColor
        scale: root.pillScale

        Behavior on scale {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutQuad
            }
        }

        Rectangle {
            objectName: "stateLayer"
            anchors.fill: parent
            radius: parent.radius
            color: root.contentColor
            opacity: root.stateLayerOpacity
        }

        // The button sits on the hero: the ring takes the hero's ink.
        FocusRing {
            shown: root.visualFocus
            shapeRadius: parent.radius
            color: "transparent"
            border.color: Theme.onHero(root.Material.theme)
        }
    }

    contentItem: RowLayout {
        spacing: root.compact ? 10 : 14

        Rectangle {
            objectName: "microphoneDisc"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: root.contentColor

            Text {
                anchors.centerIn: parent
                text: Icons.faMicrophoneLines
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(18)
                color: root.containerColor
                Accessible.ignored: true
            }
        }

        Label {
            objectName: "caption"
            Layout.fillWidth: true
            text: root.text
            // A button held narrower than its caption breaks it onto a
            // second line rather than cut it.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.weight: Font.Bold
            font.pixelSize: AppScale.fs(17)
            color: root.contentColor
        }
    }
}
