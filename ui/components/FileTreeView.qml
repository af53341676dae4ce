pragma ComponentBehavior: Bound

import QtQuick
import tarvik

// A nested map of names drawn as indented rows: a key maps to a map (a
// folder, drawn with its own tree below it) or to nothing (a file). Every
// row is a FileTreeViewItem, which holds a FileTreeView for its subtree.
Column {
    id: root

    property var model
    property int indent: 0
    property string path: ""
    property bool canDelete: false

    signal fileClicked(string filePath)

    spacing: 5

    Repeater {
        model: root.model ? Object.keys(root.model) : []

        Loader {
            id: rowLoader

            required property string modelData

            source: "FileTreeViewItem.qml"

            // Assigned once, when the row is there; later changes of the
            // tree's own properties do not reach rows already made.
            onLoaded: {
                const row = item as FileTreeViewItem
                row.path = root.path !== "" ? root.path + "/" + modelData : modelData
                row.modelItem = modelData
                row.indent = root.indent
                // Before the model: a folder row builds its subtree when its
                // model arrives, and the subtree takes the flag then.
                row.canDelete = root.canDelete
                row.model = root.model[modelData]
                row.fileClicked.connect(filePath => {
                    console.debug("ui/components/FileTreeView.qml:fileClicked " + filePath)
                    root.fileClicked(filePath)
                })
            }
        }
    }
}
