pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import by.tarvik.file
import tarvik

// A round trash-can button that deletes its file at once, without asking,
// and announces the path once the file is gone. Hidden while it has no path.
RoundFileButton {
    id: root

    // Only after a deletion that removed the file: the recordings list drops
    // the take's history on it, which must not happen for a file still there.
    signal fileDeleted(string filePath)

    Accessible.name: qsTr("Delete")

    onClicked: {
        const path = root.file
        if (fileApi.deleteFile(path))
            root.fileDeleted(path)
        else
            Logger.warning("File not deleted, its entry stays: " + path)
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
