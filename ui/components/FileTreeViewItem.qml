pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import tarvik

// One row of a FileTreeView: delete and play buttons and the title, with
// the row's own subtree below. A folder row is bold, cannot be played and
// does not react to the pointer; a file row reports clicks on its title.
Column {
    id: root

    property var model
    property var modelItem: ""
    property int indent: 0
    property string path: ""
    property bool canDelete: false
    readonly property bool isFolder: !!model
    // The row's own parts; names inside it repeat in every row of its subtree.
    readonly property alias line: line
    readonly property alias titleLabel: title
    readonly property alias titleBox: titleBox
    readonly property alias playButton: playButton
    readonly property alias deleteButton: deleteButton
    readonly property alias subtree: subtree

    signal fileClicked(string filePath)

    spacing: 6

    onModelItemChanged: title.text = String(modelItem).replace(".wav", "")
    onIndentChanged: leftPadding = indent * 10
    onPathChanged: {
        playButton.file = path
        deleteButton.file = path
    }

    Row {
        id: line

        objectName: "line"
        spacing: 6

        DeleteButton {
            id: deleteButton

            objectName: "deleteButton"
            width: titleBox.height
            visible: root.canDelete && file !== ""
            onFileDeleted: line.visible = false
        }

        PlayButton {
            id: playButton

            objectName: "playButton"
            width: titleBox.height
            visible: !root.isFolder && file !== ""
        }

        Rectangle {
            id: titleBox

            objectName: "titleBox"
            width: title.implicitWidth
            height: title.implicitHeight
            color: mouseArea.containsMouse ? Theme.surfaceContainerLow(root.Material.theme) : "transparent"

            Text {
                id: title

                objectName: "title"
                // Names come from the disk: never read as markup.
                textFormat: Text.PlainText
                // Fixed sizes: the tree does not follow the text setting.
                font.pointSize: root.isFolder ? 16 : 15
                font.bold: root.isFolder
                color: Theme.onSurface(root.Material.theme)
            }

            MouseArea {
                id: mouseArea

                anchors.fill: parent
                hoverEnabled: !root.isFolder
                onClicked: {
                    if (root.isFolder)
                        return
                    console.debug("ui/components/FileTreeViewItem.qml:onClicked " + root.path)
                    root.fileClicked(root.path)
                }
            }
        }
    }

    FileTreeView {
        id: subtree

        objectName: "subtree"
        path: root.path
        canDelete: root.canDelete
        indent: root.indent + 1
        // Last: the rows are made when the model arrives and take the rest then.
        model: root.model
        onFileClicked: filePath => root.fileClicked(filePath)
    }
}
