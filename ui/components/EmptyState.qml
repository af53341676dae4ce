pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// What a page shows where its list has nothing: an optional glyph in a
// circle above a centred message. The page decides when and what.
Item {
    id: root

    property bool showEmpty: true
    property string emptyMessage: qsTr("No items found")
    property string icon: ""

    visible: showEmpty

    Column {
        objectName: "column"
        anchors.centerIn: parent
        width: Math.min(root.width - 32, 360)
        spacing: 12

        Rectangle {
            objectName: "circle"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.icon !== ""
            width: 64
            height: 64
            radius: 32
            color: Theme.surfaceContainerHigh(root.Material.theme)

            Text {
                objectName: "glyph"
                anchors.centerIn: parent
                text: root.icon
                font.family: Icons.familySolid
                font.weight: Font.Black
                font.pixelSize: AppScale.fs(24)
                color: Theme.onSurfaceVariant(root.Material.theme)
            }
        }

        Text {
            objectName: "message"
            width: parent.width
            text: root.emptyMessage
            textFormat: Text.PlainText
            font.pixelSize: AppScale.fs(16)
            color: Theme.onSurfaceVariant(root.Material.theme)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
