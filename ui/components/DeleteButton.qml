pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.file
import tarvik

// A round trash-can button that deletes its file at once, without asking,
// and reports every click with the path: the holder looks at what became of
// the file (deleted, already gone, or still there). Hidden while it has no
// path.
RoundFileButton {
    id: root

    signal fileDeleted(string filePath)

    Accessible.name: qsTr("Delete")

    onClicked: {
        const path = root.file
        if (!fileApi.deleteFile(path))
            Logger.warning("File not deleted: " + path)
        root.fileDeleted(path)
    }

    FileApi {
        id: fileApi
    }

    Label {
        objectName: "glyph"
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: Icons.faTrash
        color: Theme.onSurface(root.Material.theme)
        font.family: Icons.familySolid
        font.weight: Font.Black
        font.bold: true
        // The button's width, which fills the background, known from the
        // start: the background's own is set later and would animate. Never
        // 0, which a font refuses.
        font.pixelSize: Math.max(1, Math.floor(root.width / 2 + (root.hovered ? 4 : 0)))

        Behavior on font.pixelSize {
            NumberAnimation {
                duration: 100
            }
        }
    }
}
