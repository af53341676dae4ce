pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// A selectable filter chip: an optional glyph (a check mark while selected),
// a label and an optional delete cross. It shows `selected` as its holder
// sets it and only reports clicks.
Rectangle {
    id: root

    property string text: ""
    property string icon: ""
    property bool selected: false
    property bool deletable: false
    // Declared in place of the item's own flag: it governs the chip's click
    // area, state layer and cursor only, so a disabled chip is not dimmed
    // and its cross keeps working.
    property bool enabled: true

    signal clicked
    signal deleted

    implicitWidth: content.implicitWidth + 24
    implicitHeight: 34
    radius: Theme.shapeSmall
    color: selected ? Theme.secondaryContainer(Material.theme) : "transparent"
    border.width: selected ? 0 : 1
    border.color: selected ? "transparent" : Theme.outlineVariant(Material.theme)

    readonly property color inkColor: selected ? Theme.onSecondaryContainer(Material.theme) : Theme.onSurface(Material.theme)

    // Tab reaches an enabled chip; Space, Enter and Return click it.
    activeFocusOnTab: root.enabled
    Keys.onPressed: event => {
        if (!root.enabled)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.clicked()
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    StateLayer {
        objectName: "stateLayer"
        anchors.fill: parent
        radius: root.radius
        color: Theme.onSurface(root.Material.theme)
        opacity: !root.enabled ? 0 : (mainArea.pressed ? 0.12 : (mainArea.containsMouse ? 0.08 : 0))
    }

    FocusRing {
        shown: root.activeFocus
        shapeRadius: root.radius
    }

    MouseArea {
        id: mainArea

        objectName: "mainArea"
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: root.enabled
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Text {
            objectName: "glyph"
            visible: root.icon !== "" || root.selected
            text: root.selected ? Icons.faCheck : root.icon
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.pixelSize: AppScale.fs(14)
            color: root.inkColor
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            objectName: "label"
            text: root.text
            textFormat: Text.PlainText
            font.pixelSize: AppScale.fs(13)
            font.weight: Font.Medium
            elide: Text.ElideRight
            color: root.inkColor
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }

        Text {
            objectName: "cross"
            visible: root.deletable
            text: Icons.faXmark
            font.family: Icons.familySolid
            font.weight: Font.Black
            font.pixelSize: AppScale.fs(14)
            color: root.inkColor
            Layout.alignment: Qt.AlignVCenter

            // Above the chip's own click area, so a click here is the cross's alone.
            MouseArea {
                objectName: "crossArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.deleted()
            }
        }
    }
}
