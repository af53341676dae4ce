pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import tarvik

// A framed panel for a chart: a rounded, bordered surface with an optional
// heading above a content area that takes whatever is declared inside.
Frame {
    id: root

    property string title: ""
    default property alias content: contentItem.data

    padding: 16
    // The Material frame brings its own vertical padding; the card keeps 16 all round.
    verticalPadding: 16
    Layout.fillWidth: true

    background: Rectangle {
        color: Theme.surfaceContainerLow(root.Material.theme)
        radius: 16
        border.width: 1
        border.color: Theme.outlineVariant(root.Material.theme)
    }

    // Arranged by hand rather than by a layout: a layout recomputes its
    // implicit size only at the next polish and stops shrinking its members
    // once it has no height left, while the card's size must follow its
    // title at once and its content area must shrink down to nothing.
    Item {
        id: column

        readonly property int spacing: 12

        anchors.fill: parent
        implicitWidth: heading.visible ? heading.implicitWidth : 0
        implicitHeight: contentItem.y + contentItem.implicitHeight

        Label {
            id: heading

            objectName: "heading"
            width: parent.width
            visible: root.title !== ""
            text: root.title
            font.pixelSize: AppScale.fs(18)
            font.weight: Font.Medium
            color: Theme.primary(root.Material.theme)
        }

        Item {
            id: contentItem

            objectName: "contentArea"
            y: heading.visible ? heading.height + column.spacing : 0
            width: parent.width
            height: Math.max(0, parent.height - y)
            implicitHeight: 300
        }
    }
}
