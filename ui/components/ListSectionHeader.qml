pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// The caption a list puts above each group of its entries. An empty caption
// hides the header but keeps its height.
Item {
    id: root

    property string sectionText: ""

    width: ListView.view ? ListView.view.width : 0
    height: 40
    visible: sectionText !== ""

    Text {
        objectName: "caption"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.sectionText
        // Folder names come from the disk: never read as markup.
        textFormat: Text.PlainText
        font.pixelSize: AppScale.fs(16)
        font.weight: 700
        color: Theme.onSurfaceVariant(root.Material.theme)
        opacity: 0.7
    }
}
